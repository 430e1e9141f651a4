/*
 * Builds the tutorial's step, hand and arrow views in code and registers each builder under a
 * template name. One builder makes all three step variants: with button and overlay, with overlay
 * only, and with neither. Every builder finishes by adding the behaviour component that drives the
 * view, once the parts it works on exist.
 */
#include "tutorial/TutorialTemplates.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "tutorial/HandBehvaiour.h"
#include "tutorial/UITutorialArrowTweener.h"
#include "tutorial/UITutorialStep.h"
#include "ui/SimpleButton.h"
#include "ui/UILook.h"
#include "ui/UIServices.h"

namespace TutorialTemplates {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

const Color BROWN{0.36f, 0.25f, 0.22f, 1};

// Anchored to the parent's centre, so `position` is the offset of the child's pivot from that
// centre.
Node& Child(Node& parent, const char* name, Vec2 size, Vec2 position = {}, Vec2 pivot = {0.5f, 0.5f}) {
    Node& node = parent.CreateChild(name);
    node.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, pivot, position, size);
    return node;
}

engine::Text& Label(Node& node, float size, Color color, bool bold) {
    auto& text = node.AddComponent<engine::Text>();
    text.SetFont(bold ? "DejaVuSans-Bold" : "DejaVuSans");
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Keeps the text from catching taps meant for what lies beneath it, such as the button under
    // its caption.
    text.SetRaycastTarget(false);
    return text;
}

void BuildStep(Node& root, bool withButton, bool withOverlay) {
    root.Stretch();
    root.AddComponent<engine::Canvas>().SetSortingOrder(OVERLAY_SORTING_ORDER);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    if (withOverlay) {
        Node& overlay = root.CreateChild("Overlay");
        overlay.Stretch();
        // Swallows every tap but those on the lifted control.
        UILookBuild::AddImage(overlay, {"white", {0.03f, 0.02f, 0.08f, 0.62f}, {0.03f, 0.02f, 0.08f, 0.62f}},
                              true);
    }
    const float height = withButton ? 420 : 260;
    Node& panel = Child(root, "Panel", {940, height});
    panel.AddComponent<engine::Canvas>().SetSortingOrder(PANEL_SORTING_ORDER);
    // The panel takes taps only together with the overlay; without one, the step leaves the screen
    // beneath it usable.
    UILookBuild::AddImage(panel, {"popup_background", Color::White(), {1, 0.97f, 0.88f, 1}, true},
                          withOverlay);
    // With a button, the text spans -30 to 190 and the button -188 to -52 around the panel's
    // centre, so they stay apart inside -210 to 210. Change one height or offset and the others
    // need checking.
    Node& textNode =
        Child(panel, "Text", {840, withButton ? 220.0f : 200.0f}, {0, withButton ? 80.0f : 0.0f});
    engine::Text& text = Label(textNode, 48, BROWN, false);
    text.SetWrap(true);
    SimpleButton* button = nullptr;
    if (withButton) {
        Node& buttonNode = Child(panel, "Button", {380, 136}, {0, -120});
        UILookBuild::AddImage(buttonNode, {"button_green", Color::White(), {0.26f, 0.63f, 0.28f, 1}, true});
        Node& caption = Child(buttonNode, "Label", {340, 110}, {0, 4});
        UIServices::Localized(Label(caption, 54, Color::White(), true), "tutorial_ok_label");
        button = &buttonNode.AddComponent<SimpleButton>();
    }
    // Added last, because it is given the parts built above; `button` is null in the variants
    // without one.
    root.AddComponent<UITutorialStep>().Setup(&text, button, &group);
}

// The pointer's pivot of 0.3 by 0.96 on a 170 by 210 image puts the hand's origin 51 from the left
// edge and 8.4 from the top.
void BuildHand(Node& root) {
    root.SetSizeDelta({0, 0});
    Node& ring = Child(root, "Ring", {170, 170});
    UILookBuild::AddImage(ring, {"tutorial_tap_ring", Color::White(), {1, 1, 1, 0.8f}, false, true}, false)
        .SetAlpha(0);
    // The fingertip is the hand's origin: the pivot sits on it.
    Node& pointer = Child(root, "Pointer", {170, 210}, {0, 0}, {0.3f, 0.96f});
    UILookBuild::AddImage(pointer, {"tutorial_hand", Color::White(), {1, 0.85f, 0.7f, 1}, false, true},
                          false);
    root.AddComponent<HandBehvaiour>();
}

void BuildArrow(Node& root) {
    root.SetSizeDelta({0, 0});
    // The pivot is on the bottom edge, so the arrow's lower end sits on the root's origin and
    // stays there when the root is turned.
    Node& image = Child(root, "Image", {110, 130}, {0, 0}, {0.5f, 0});
    auto& arrow = UILookBuild::AddImage(
        image, {"tutorial_arrow", Color::White(), {1, 0.76f, 0.03f, 1}, false, true}, false);
    // Starts invisible; the tweener below receives this same image to animate.
    arrow.SetAlpha(0);
    image.AddComponent<UITutorialArrowTweener>(&arrow, ARROW_TIME, ARROW_JUMP);
}

}  // namespace

// The paths given to Requires are relative to the template's root, with "" for the root itself.
// They repeat the child names used by the builders, so renaming "Panel" or "Pointer" there means
// changing it here.
void Register(engine::TemplateRegistry& registry) {
    registry.Register(STEP, [](Node& root) { BuildStep(root, true, true); })
        .Requires<UITutorialStep>("", "UITutorialStep")
        .Requires<engine::Text>("Panel/Text", "Text")
        .Requires<SimpleButton>("Panel/Button", "SimpleButton");
    registry.Register(STEP_NO_BUTTON, [](Node& root) { BuildStep(root, false, true); })
        .Requires<UITutorialStep>("", "UITutorialStep")
        .Requires<engine::Text>("Panel/Text", "Text");
    registry.Register(STEP_NO_OVERLAY, [](Node& root) { BuildStep(root, false, false); })
        .Requires<UITutorialStep>("", "UITutorialStep")
        .Requires<engine::Text>("Panel/Text", "Text");
    registry.Register(HAND, BuildHand).Requires<HandBehvaiour>("", "HandBehvaiour").Requires("Pointer");
    registry.Register(ARROW, BuildArrow).Requires<UITutorialArrowTweener>("Image", "UITutorialArrowTweener");
}

}  // namespace TutorialTemplates
