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

// The interface's named colours. Text and tints use them as they are; most are also the fallback
// a template draws where the scene has no sprite, so they follow the generated art's colours.
namespace UIPalette {
inline constexpr engine::Color BROWN{0.36f, 0.25f, 0.22f, 1};       // text on light panels; the dark plates
inline constexpr engine::Color SOFT_BROWN{0.55f, 0.42f, 0.36f, 1};  // secondary text
inline constexpr engine::Color CREAM{1, 0.97f, 0.88f, 1};           // popup bodies, the logo
inline constexpr engine::Color GOLD{1, 0.76f, 0.03f, 1};            // coins
inline constexpr engine::Color MEDAL_GOLD{1, 0.8f, 0.2f, 1};   // medals and the star bar, warmer than coins
inline constexpr engine::Color STAR{1, 0.84f, 0.25f, 1};       // stars
inline constexpr engine::Color GREEN{0.26f, 0.63f, 0.28f, 1};  // confirm and play buttons
inline constexpr engine::Color RED{0.9f, 0.22f, 0.21f, 1};     // close crosses, warnings
inline constexpr engine::Color GREY{0.62f, 0.62f, 0.62f, 1};   // cancel and idle buttons
inline constexpr engine::Color ORANGE{0.98f, 0.55f, 0, 1};     // orange buttons
inline constexpr engine::Color BLUE{0.12f, 0.53f, 0.9f, 1};    // blue buttons, links
inline constexpr engine::Color NAVY{0.05f, 0.28f, 0.63f, 1};   // text on blue panels
inline constexpr engine::Color SKY{0.51f, 0.83f, 0.98f, 1};    // blue panels
inline constexpr engine::Color DEEP_BLUE{0.22f, 0.29f, 0.67f, 1};  // the splash and curtain backdrop
// The headers' ribbons: a little duller than the buttons of the same hue.
inline constexpr engine::Color RIBBON_BLUE{0.2f, 0.55f, 0.85f, 1};
inline constexpr engine::Color RIBBON_ORANGE{0.95f, 0.55f, 0.1f, 1};
inline constexpr engine::Color AVATAR{0.85f, 0.8f, 0.75f, 1};        // a portrait not loaded yet
inline constexpr engine::Color LOCK{0.3f, 0.3f, 0.3f, 1};            // padlocks
inline constexpr engine::Color DARK_PLATE = BROWN.WithAlpha(0.85f);  // balances on light bodies
inline constexpr engine::Color SHADOW{0, 0, 0, 0.6f};                // behind a popup
inline constexpr engine::Color DEEP_SHADOW{0, 0, 0, 0.7f};           // under a note read over a screen
// White at no opacity: an image that shows nothing until it gets a sprite or its alpha rises.
inline constexpr engine::Color HIDDEN{1, 1, 1, 0};
}  // namespace UIPalette

struct UISpriteLook {
    std::string id;
    engine::Color tint = engine::Color::White();
    engine::Color fallback = engine::Color::White();  // drawn when the sprite is missing
    bool sliced = false;
    bool keepAspect = false;  // icons: drawn at the sprite's proportions inside the rectangle
};

struct UITextLook {
    float size = 44;
    engine::Color color = UIPalette::BROWN;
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
    UISpriteLook shadow{"white", UIPalette::SHADOW, UIPalette::SHADOW, false};
    UISpriteLook popupBody{"popup_background", engine::Color::White(), UIPalette::CREAM, true};
    UISpriteLook warningHeader{"header_ribbon", engine::Color::White(), UIPalette::RED, true};
    UISpriteLook informHeader{"panel_blue", engine::Color::White(), UIPalette::SKY, true};
    engine::Vec2 headerSize{660, 120};
    UITextLook headerTitle{54, engine::Color::White(), true};
    UITextLook informTitle{54, UIPalette::NAVY, true};
    UITextLook message{46, UIPalette::BROWN, false};
    UIButtonLook confirmButton{{"button_green", engine::Color::White(), UIPalette::GREEN, true},
                               {"icon_check", engine::Color::White(), engine::Color::White(), false, true}};
    UIButtonLook cancelButton{{"button_grey", engine::Color::White(), UIPalette::GREY, true},
                              {"icon_close", engine::Color::White(), UIPalette::RED, false, true}};
    UISpriteLook closeIcon{"icon_close", engine::Color::White(), UIPalette::RED, false, true};
    float closeIconSize = 104;

    // The message popup.
    engine::Vec2 informBodySize{900, 700};
    engine::Vec2 messageSize{780, 340};
    float buttonsSpacing = 70;

    // The wait popup.
    engine::Vec2 waitBodySize{900, 760};
    std::string waitTitleKey = "starts_in_label";
    UISpriteLook timerIcon{"icon_timer", engine::Color::White(), {0.26f, 0.26f, 0.26f, 1}, false, true};
    UITextLook timer{120, UIPalette::BROWN, true};
    UIButtonLook buyButton{{"button_green", engine::Color::White(), UIPalette::GREEN, true},
                           {"icon_soft", engine::Color::White(), UIPalette::GOLD, false, true},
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
    UITextLook bubbleLink{36, UIPalette::BLUE, false};
    float bubbleTextWidth = 620;
    float bubbleOffsetX = 150;  // room for the close button inside the corner
    float bubbleOffsetY = 70;
    float bubbleLift = 80;
    float bubbleCloseSize = 60;
    std::string bubbleLinkAddress;

    // The floating text and the income badge.
    UISpriteLook floatingBackground{"panel_dark", {1, 1, 1, 0.94f}, UIPalette::BROWN.WithAlpha(0.94f), true};
    UITextLook floatingText{46, engine::Color::White(), false};
    float floatingY = 200;
    UISpriteLook incomeBackground{"panel_dark", {1, 1, 1, 0.94f}, UIPalette::BROWN.WithAlpha(0.94f), true};
    UITextLook incomeValue{64, engine::Color::White(), true};
    engine::Vec2 incomeIconSize{96, 96};
    float incomeY = 320;

    // The loading curtain's graphics (part names follow the curtain's animation).
    UISpriteLook curtainPanel{"curtain_panel", engine::Color::White(), UIPalette::DEEP_BLUE, true};
    engine::Vec2 curtainPanelSize{560, 2400};
    float curtainClosedX = 270;
    UISpriteLook logo{"logo", engine::Color::White(), UIPalette::CREAM, false, true};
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
