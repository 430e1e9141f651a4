#pragma once
// The node-building kit of the interface's templates: children placed by one point, stretched
// children, sprite looks, texts and the pieces every popup has. Sizes and positions are in
// reference units (1080 x 1920, origin at the centre, y up); colours come from UIPalette.

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Text.h"
#include "ui/UILook.h"

class SimpleButton;

namespace UIBuild {

// A template file says `using namespace UIBuild;` and has the kit, its palette and these names.
using engine::Color;
using engine::Node;
using engine::Vec2;
using UILookBuild::AddImage;
using UILookBuild::FindSprite;
using namespace UIPalette;

inline constexpr engine::Vec2 CENTRE{0.5f, 0.5f};

// A child of `size` whose anchors both sit at `anchor` of the parent and whose `pivot` stands
// `position` away from that point.
engine::Node& Child(engine::Node& parent, std::string name, engine::Vec2 size, engine::Vec2 position = {},
                    engine::Vec2 anchor = CENTRE, engine::Vec2 pivot = CENTRE);
// A child that fills its parent.
engine::Node& Stretched(engine::Node& parent, std::string name);

// A sprite drawn untinted, or a rectangle of `fallback` where the scene has no such sprite.
UISpriteLook Sprite(std::string id, engine::Color fallback, bool sliced = false, bool keepAspect = false);

// A text on one line (it never wraps), in the look's regular or bold font; not a tap target.
engine::Text& AddText(engine::Node& node, float size, engine::Color color, bool bold,
                      std::string content = {}, engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// The same text wrapped into the node's width.
engine::Text& AddWrappedText(engine::Node& node, float size, engine::Color color, bool bold,
                             std::string content = {},
                             engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// The same two of a text look, in the fonts of `look`.
engine::Text& AddText(engine::Node& node, const UILook& look, const UITextLook& text,
                      std::string content = {});
engine::Text& AddWrappedText(engine::Node& node, const UILook& look, const UITextLook& text,
                             std::string content = {});

// The full-screen "Shadow" of a popup: it dims what lies behind and catches the taps.
engine::Node& Shadow(engine::Node& root, const UISpriteLook& look = UILook::Default().shadow);
// Makes the shadow a button that closes the popup: no press animation, no fading when disabled.
SimpleButton& ShadowButton(engine::Node& root);
// A popup's stretched root with its shadow and a "Body" of `size` that plays the popup's
// animation; returns the body, whose picture is the caller's.
engine::Node& PopupBody(engine::Node& root, engine::Vec2 size, engine::Vec2 position = {});
// The same with the look's shadow and body picture.
engine::Node& PopupFrame(engine::Node& root, engine::Vec2 size, engine::Vec2 position = {},
                         const UILook& look = UILook::Default());
// The look's "Header" across a body's top edge, drawn with `sprite`; returns its "Title".
engine::Text& Header(engine::Node& body, const UISpriteLook& sprite, const UITextLook& title,
                     const UILook& look = UILook::Default());
// The wider ribbon "Header" of the shop, quests and league popups; returns its white "Title".
engine::Text& RibbonHeader(engine::Node& body, engine::Color ribbon);
// The look's red cross as a "Close" button of `size` in the top-right corner of `parent`.
SimpleButton& CrossButton(engine::Node& parent, float size, engine::Vec2 position,
                          engine::Vec2 pivot = CENTRE, const UILook& look = UILook::Default());
// A button of the look's background with its icon in the middle.
SimpleButton& IconButton(engine::Node& parent, std::string name, const UIButtonLook& look,
                         engine::Vec2 position = {}, engine::Vec2 anchor = CENTRE);
// The dark "Balance" plate below a popup's header, in the body's top-left corner.
engine::Node& BalancePlate(engine::Node& body, engine::Vec2 size);
// The round red "Close" button with a white cross, in the top-right corner of `parent`.
SimpleButton& RoundCloseButton(engine::Node& parent, engine::Vec2 position = {-20, -20});

}  // namespace UIBuild
