#pragma once
// The look of the framework's templates as data: sprite ids, colours, sizes and positions in
// reference units (1080 x 1920, origin at the centre, y up). The builders read it; a sprite that
// the scene does not have is drawn as a plain rectangle of its fallback colour.

#include <string>

#include "engine/math/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

struct UISpriteLook {
    std::string id;
    engine::Color tint = engine::Color::White();
    engine::Color fallback = engine::Color::White();  // drawn when the sprite is missing
    bool sliced = false;
    bool keepAspect = false;  // icons: drawn at the sprite's proportions inside the rectangle
};

struct UITextLook {
    float size = 44;
    engine::Color color{0.36f, 0.25f, 0.22f, 1};
    bool bold = false;
};

struct UIButtonLook {
    UISpriteLook background;
    UISpriteLook icon;
    engine::Vec2 size{300, 140};
    engine::Vec2 iconSize{84, 84};
};

struct UILook {
    std::string font = "DejaVuSans";
    std::string boldFont = "DejaVuSans-Bold";

    // Every popup: a dimmed full-screen shadow and a body.
    UISpriteLook shadow{"white", {0, 0, 0, 0.6f}, {0, 0, 0, 0.6f}, false};
    UISpriteLook popupBody{"popup_background", engine::Color::White(), {1, 0.97f, 0.88f, 1}, true};
    UISpriteLook warningHeader{"header_ribbon", engine::Color::White(), {0.9f, 0.22f, 0.21f, 1}, true};
    UISpriteLook informHeader{"panel_blue", engine::Color::White(), {0.51f, 0.83f, 0.98f, 1}, true};
    engine::Vec2 headerSize{660, 120};
    UITextLook headerTitle{54, engine::Color::White(), true};
    UITextLook informTitle{54, {0.05f, 0.28f, 0.63f, 1}, true};
    UITextLook message{46, {0.36f, 0.25f, 0.22f, 1}, false};
    UIButtonLook confirmButton{{"button_green", engine::Color::White(), {0.26f, 0.63f, 0.28f, 1}, true},
                               {"icon_check", engine::Color::White(), engine::Color::White(), false, true}};
    UIButtonLook cancelButton{{"button_grey", engine::Color::White(), {0.62f, 0.62f, 0.62f, 1}, true},
                              {"icon_close", engine::Color::White(), {0.9f, 0.22f, 0.21f, 1}, false, true}};
    UISpriteLook closeIcon{"icon_close", engine::Color::White(), {0.9f, 0.22f, 0.21f, 1}, false, true};
    float closeIconSize = 104;

    // The message popup.
    engine::Vec2 informBodySize{900, 700};
    engine::Vec2 messageSize{780, 340};
    float buttonsSpacing = 70;

    // The wait popup.
    engine::Vec2 waitBodySize{900, 760};
    std::string waitTitleKey = "starts_in_label";
    UISpriteLook timerIcon{"icon_timer", engine::Color::White(), {0.26f, 0.26f, 0.26f, 1}, false, true};
    UITextLook timer{120, {0.36f, 0.25f, 0.22f, 1}, true};
    UIButtonLook buyButton{{"button_green", engine::Color::White(), {0.26f, 0.63f, 0.28f, 1}, true},
                           {"icon_soft", engine::Color::White(), {1, 0.76f, 0.03f, 1}, false, true},
                           {700, 170},
                           {84, 84}};
    UITextLook buyLabel{46, engine::Color::White(), true};

    // The connection popup.
    engine::Vec2 connectionBodySize{900, 640};
    std::string connectionTitleKey = "warning";
    std::string connectionMessageKey = "no_connection_description";

    // The information bubble.
    UISpriteLook bubble{"panel_light", engine::Color::White(), engine::Color::White(), true};
    UISpriteLook bubbleTail{"white", engine::Color::White(), engine::Color::White(), false};
    UITextLook bubbleText{40, {0.26f, 0.2f, 0.18f, 1}, false};
    UITextLook bubbleLink{36, {0.12f, 0.53f, 0.9f, 1}, false};
    float bubbleTextWidth = 620;
    float bubbleOffsetX = 150;  // room for the close button inside the corner
    float bubbleOffsetY = 70;
    float bubbleLift = 80;
    float bubbleCloseSize = 60;
    std::string bubbleLinkAddress;

    // The floating text and the income badge.
    UISpriteLook floatingBackground{"panel_dark", {1, 1, 1, 0.94f}, {0.36f, 0.25f, 0.22f, 0.94f}, true};
    UITextLook floatingText{46, engine::Color::White(), false};
    float floatingY = 200;
    UISpriteLook incomeBackground{"panel_dark", {1, 1, 1, 0.94f}, {0.36f, 0.25f, 0.22f, 0.94f}, true};
    UITextLook incomeValue{64, engine::Color::White(), true};
    engine::Vec2 incomeIconSize{96, 96};
    float incomeY = 320;

    // The loading curtain's graphics (part names follow the curtain's animation).
    UISpriteLook curtainPanel{"curtain_panel", engine::Color::White(), {0.22f, 0.29f, 0.67f, 1}, true};
    engine::Vec2 curtainPanelSize{560, 2400};
    float curtainClosedX = 270;
    UISpriteLook logo{"logo", engine::Color::White(), {1, 0.97f, 0.88f, 1}, false, true};
    float logoSize = 300;
    UITextLook curtainLabel{52, engine::Color::White(), true};
    float curtainLabelY = -640;

    static const UILook& Default() {
        static const UILook look;
        return look;
    }
};

// Building nodes from a look, shared by the interface's template builders.
namespace UILookBuild {
// The scene's sprite of that id, or null (the empty id, no scene, or no such sprite).
engine::SpritePtr FindSprite(engine::Node& node, const std::string& id);
// An image of the look's sprite (sliced when the look asks and the sprite has borders), or of the
// look's fallback colour when the sprite is missing.
engine::Image& AddImage(engine::Node& node, const UISpriteLook& look, bool raycast = true);
}  // namespace UILookBuild
