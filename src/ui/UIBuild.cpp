/*
 * Builds the common pieces of the interface as node trees: texts, popup frames, headers and
 * buttons. The larger builders are put together from Child, Stretched, AddImage and the text
 * helpers, and return the part a caller goes on to fill or wire up. Some take their fonts, sprites
 * and sizes from a UILook, others have fixed measures. The buttons come back without a callback,
 * which the caller gives through Initialize.
 */
#include "ui/UIBuild.h"

#include <utility>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/SimpleButton.h"
#include "ui/UIAnimation.h"

namespace UIBuild {

// The one anchor fills both anchor arguments of SetRect, so the child hangs from a point of its
// parent and keeps the given size, unlike a Stretched one.
Node& Child(Node& parent, std::string name, Vec2 size, Vec2 position, Vec2 anchor, Vec2 pivot) {
    Node& node = parent.CreateChild(std::move(name));
    node.SetRect(anchor, anchor, pivot, position, size);
    return node;
}

Node& Stretched(Node& parent, std::string name) {
    Node& node = parent.CreateChild(std::move(name));
    node.Stretch();
    return node;
}

// The first colour is fixed to white, so the colour a caller passes, such as the ribbon's in
// RibbonHeader, goes in only as the fallback.
UISpriteLook Sprite(std::string id, Color fallback, bool sliced, bool keepAspect) {
    return UISpriteLook{std::move(id), Color::White(), fallback, sliced, keepAspect};
}

namespace {

// All the text helpers end here, so a setting changed here reaches every label they build.
// Raycasts are turned off so that a label does not take the presses meant for the control under
// it.
engine::Text& MakeText(Node& node, const std::string& font, float size, Color color, bool wrap,
                       std::string content, engine::TextAnchor align) {
    auto& text = node.AddComponent<engine::Text>(std::move(content));
    text.SetFont(font);
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetWrap(wrap);
    text.SetAlignment(align);
    text.SetRaycastTarget(false);
    return text;
}

const std::string& FontOf(const UILook& look, bool bold) {
    return bold ? look.boldFont : look.font;
}

}  // namespace

// Only the font comes from the default look; size, colour and alignment are the caller's. The
// overload taking a UITextLook reads all but the alignment from the looks and is always centred.
engine::Text& AddText(Node& node, float size, Color color, bool bold, std::string content,
                      engine::TextAnchor align) {
    return MakeText(node, FontOf(UILook::Default(), bold), size, color, false, std::move(content), align);
}

engine::Text& AddWrappedText(Node& node, float size, Color color, bool bold, std::string content,
                             engine::TextAnchor align) {
    return MakeText(node, FontOf(UILook::Default(), bold), size, color, true, std::move(content), align);
}

engine::Text& AddText(Node& node, const UILook& look, const UITextLook& text, std::string content) {
    return MakeText(node, FontOf(look, text.bold), text.size, text.color, false, std::move(content),
                    engine::TextAnchor::MiddleCenter);
}

engine::Text& AddWrappedText(Node& node, const UILook& look, const UITextLook& text, std::string content) {
    return MakeText(node, FontOf(look, text.bold), text.size, text.color, true, std::move(content),
                    engine::TextAnchor::MiddleCenter);
}

// ShadowButton finds this node by its name, so the two strings must stay equal.
Node& Shadow(Node& root, const UISpriteLook& look) {
    Node& shadow = Stretched(root, "Shadow");
    AddImage(shadow, look, true);
    return shadow;
}

// Needs a root that already has its Shadow child, from Shadow, PopupBody or PopupFrame. The press
// animation is off because it would shrink the full-size shadow to 0.98 and uncover its edges; the
// alpha change is off so that disabling the button leaves the shadow's opacity alone.
SimpleButton& ShadowButton(Node& root) {
    auto& button = root.Find("Shadow")->AddComponent<SimpleButton>();
    button.EnableAnimations(false);
    button.SetChangeAlphaOnInteractable(false);
    return button;
}

namespace {

// The shadow is created before the body and so precedes it among the root's children. UIAnimation
// is only attached: its Initialize, which records the body's size, and PlayAnimation are left to
// the popup.
Node& Frame(Node& root, Vec2 size, Vec2 position, const UISpriteLook& shadow) {
    root.Stretch();
    Shadow(root, shadow);
    Node& body = Child(root, "Body", size, position);
    body.AddComponent<UIAnimation>();
    return body;
}

}  // namespace

// Gives the body no image, for popups that draw their own background; PopupFrame adds one from the
// look.
Node& PopupBody(Node& root, Vec2 size, Vec2 position) {
    return Frame(root, size, position, UILook::Default().shadow);
}

Node& PopupFrame(Node& root, Vec2 size, Vec2 position, const UILook& look) {
    Node& body = Frame(root, size, position, look.shadow);
    AddImage(body, look.popupBody);
    return body;
}

engine::Text& Header(Node& body, const UISpriteLook& sprite, const UITextLook& title, const UILook& look) {
    Node& header = Child(body, "Header", look.headerSize, {0, -12}, {0.5f, 1});
    AddImage(header, sprite, false);
    // The title is smaller than the header by 80 by 20, so a header of 700 by 130 gets a title of
    // 620 by 110, raised by 6.
    Node& titleNode = Child(header, "Title", look.headerSize - Vec2{80, 20}, {0, 6});
    return AddText(titleNode, look, title);
}

engine::Text& RibbonHeader(Node& body, Color ribbon) {
    Node& header = Child(body, "Header", {700, 130}, {0, -10}, {0.5f, 1});
    AddImage(header, Sprite("header_ribbon", ribbon, true), false);
    Node& title = Child(header, "Title", {620, 100}, {0, 8});
    return AddText(title, 56, Color::White(), true);
}

SimpleButton& IconButton(Node& parent, std::string name, const UIButtonLook& look, Vec2 position,
                         Vec2 anchor) {
    // The background and the button share the outer node, so the press effect acts on the
    // background image; the icon is a separate child with its own size.
    Node& node = Child(parent, std::move(name), look.size, position, anchor);
    AddImage(node, look.background);
    Node& icon = Child(node, "Icon", look.iconSize);
    AddImage(icon, look.icon, false);
    return node.AddComponent<SimpleButton>();
}

// The anchor is the parent's top right corner and the pivot decides how far the cross overhangs
// it. With size 80, position {0, 0} and pivot {0.5, 0.5} it reaches 40 past both edges; with pivot
// {1, 1} it stays inside.
SimpleButton& CrossButton(Node& parent, float size, Vec2 position, Vec2 pivot, const UILook& look) {
    Node& close = Child(parent, "Close", {size, size}, position, {1, 1}, pivot);
    AddImage(close, look.closeIcon);
    return close.AddComponent<SimpleButton>();
}

Node& BalancePlate(Node& body, Vec2 size) {
    // Anchor and pivot are both the top left corner, so the plate starts 40 from the left and 150
    // down whatever its size.
    Node& plate = Child(body, "Balance", size, {40, -150}, {0, 1}, {0, 1});
    AddImage(plate, Sprite("balance_back", DARK_PLATE, true), false);
    return plate;
}

// Takes no look, so its size and sprites stay the same under any UILook. With the pivot in the top
// right corner, a position of {-20, -20} leaves a gap of 20 to both edges.
SimpleButton& RoundCloseButton(Node& parent, Vec2 position) {
    Node& close = Child(parent, "Close", {110, 110}, position, {1, 1}, {1, 1});
    AddImage(close, Sprite("button_round_red", RED, false, true));
    Node& icon = Child(close, "Icon", {60, 60});
    AddImage(icon, Sprite("icon_close", Color::White(), false, true), false);
    return close.AddComponent<SimpleButton>();
}

}  // namespace UIBuild
