/*
 * Builds the node trees of the tutorial's step views, hand and arrow in code and registers a
 * builder for each template name. One builder makes all three step views from two flags, and the
 * hand and the arrow have one each. The paths given to Requires repeat the node names used in the
 * builders, so a renamed node has to change in both places.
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
#include "ui/UIBuild.h"
#include "ui/UIServices.h"

namespace TutorialTemplates {
namespace {

using namespace UIBuild;

// The overlay flag also decides whether the panel takes taps, and the button flag sets the panel's
// height and where the text stands.
void BuildStep(Node& root, bool withButton, bool withOverlay) {
    root.Stretch();
    root.AddComponent<engine::Canvas>().SetSortingOrder(OVERLAY_SORTING_ORDER);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    if (withOverlay) {
        Node& overlay = Stretched(root, "Overlay");
        // Swallows every tap but those on the lifted control.
        AddImage(overlay, {"white", {0.03f, 0.02f, 0.08f, 0.62f}, {0.03f, 0.02f, 0.08f, 0.62f}}, true);
    }
    const float height = withButton ? 420 : 260;
    Node& panel = Child(root, "Panel", {940, height});
    // A canvas of its own lets the panel be ordered apart from the root and its overlay.
    panel.AddComponent<engine::Canvas>().SetSortingOrder(PANEL_SORTING_ORDER);
    // The last argument makes an image take taps, as it does for the overlay. Without an overlay
    // the panel lets them through to what lies behind it.
    AddImage(panel, Sprite("popup_background", CREAM, true), withOverlay);
    // With a button, the text and button centres are 200 units apart (80 and -120). Their half
    // heights of 110 and 68 leave a gap of 22, so a taller text box would soon run into the
    // button.
    Node& textNode =
        Child(panel, "Text", {840, withButton ? 220.0f : 200.0f}, {0, withButton ? 80.0f : 0.0f});
    engine::Text& text = AddWrappedText(textNode, 48, BROWN, false);
    SimpleButton* button = nullptr;
    if (withButton) {
        Node& buttonNode = Child(panel, "Button", {380, 136}, {0, -120});
        AddImage(buttonNode, Sprite("button_green", GREEN, true));
        Node& caption = Child(buttonNode, "Label", {340, 110}, {0, 4});
        UIServices::Localized(AddWrappedText(caption, 54, Color::White(), true), "tutorial_ok_label");
        button = &buttonNode.AddComponent<SimpleButton>();
    }
    // The button is null in the two variants built without one.
    root.AddComponent<UITutorialStep>().Setup(&text, button, &group);
}

void BuildHand(Node& root) {
    // A root without size is a single point, so placing the hand places its fingertip.
    root.SetSizeDelta({0, 0});
    Node& ring = Child(root, "Ring", {170, 170});
    // Starts fully transparent, so the ring is not seen until its alpha is raised.
    AddImage(ring, Sprite("tutorial_tap_ring", {1, 1, 1, 0.8f}, false, true), false).SetAlpha(0);
    // The fingertip is the hand's origin: the pivot sits on it.
    Node& pointer = Child(root, "Pointer", {170, 210}, {0, 0}, CENTRE, {0.3f, 0.96f});
    AddImage(pointer, Sprite("tutorial_hand", {1, 0.85f, 0.7f, 1}, false, true), false);
    root.AddComponent<HandBehvaiour>();
}

void BuildArrow(Node& root) {
    root.SetSizeDelta({0, 0});
    // The pivot in the middle of the lower edge puts the tip of the downward arrow on the root's
    // origin.
    Node& image = Child(root, "Image", {110, 130}, {0, 0}, CENTRE, {0.5f, 0});
    auto& arrow = AddImage(image, Sprite("tutorial_arrow", GOLD, false, true), false);
    arrow.SetAlpha(0);
    image.AddComponent<UITutorialArrowTweener>(&arrow, ARROW_TIME, ARROW_JUMP);
}

}  // namespace

void Register(engine::TemplateRegistry& registry) {
    registry.Register(STEP, [](Node& root) { BuildStep(root, true, true); })
        .Requires<UITutorialStep>("", "UITutorialStep")
        .Requires<engine::Text>("Panel/Text", "Text")
        .Requires<SimpleButton>("Panel/Button", "SimpleButton");
    // No button is required here, because the builder makes none when its first flag is false.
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
