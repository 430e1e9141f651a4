/*
 * Builds the node trees of the popups, the tooltips and the loading screen in code, with most
 * sizes, sprites and text styles taken from a UILook. Register ties each builder to a template
 * name and lists the nodes and components its tree must contain. The popup and tooltip builders
 * lay out their nodes first, then add the controlling component to the root and pass it the parts
 * through Setup. The loading screen gets no such component and is reached by node names alone.
 * Builders keep nothing between calls.
 */
#include "ui/UITemplates.h"

#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "ui/InformPopupPanel.h"
#include "ui/SimpleButton.h"
#include "ui/TooltipManager.h"
#include "ui/UIBuild.h"
#include "ui/UICashIncomeTooltip.h"
#include "ui/UIFloatingTooltip.h"
#include "ui/UIInformPopup.h"
#include "ui/UIManager.h"
#include "ui/UINoConnectionPopup.h"
#include "ui/UIServices.h"
#include "ui/UITooltip.h"
#include "ui/UIWaitPopup.h"

namespace UITemplates {
namespace {

using namespace UIBuild;

// Builds one complete panel per kind, each with its own header and description, and hands both to
// the popup together with their kinds. The buttons are shared: they hang under the body, outside
// the panels, so switching panels leaves them in place.
void BuildInformPopup(Node& root, const UILook& look) {
    Node& body = PopupFrame(root, look.informBodySize, {0, 40}, look);
    Node& panels = Stretched(body, "Panels");
    std::vector<InformPopupPanel> list;
    const std::pair<const char*, InformPanel> kinds[] = {{"Warning", InformPanel::Warning},
                                                         {"Inform", InformPanel::Inform}};
    for (auto [name, type] : kinds) {
        Node& panel = Stretched(panels, name);
        const bool warning = type == InformPanel::Warning;
        engine::Text& title = Header(panel, warning ? look.warningHeader : look.informHeader,
                                     warning ? look.headerTitle : look.informTitle, look);
        UIServices::Localized(title, warning ? "warning" : "warning_label");
        Node& message = Child(panel, "Description", look.messageSize, {0, 40});
        engine::Text& description = AddWrappedText(message, look, look.message);
        UIServices::Localized(description, {});
        list.push_back({type, &panel, &title, &description});
        // Both panels stretch over the same area, so only one may be active at a time; Warning is
        // the one a new popup starts with.
        panel.SetActive(warning);
    }
    // Anchored to the middle of the body's lower edge, 60 above it. Taking 80 off the width leaves
    // 40 free on each side: a body 900 wide gives a row of 820.
    Node& buttons = Child(body, "Buttons", {look.informBodySize.x - 80, look.confirmButton.size.y}, {0, 60},
                          {0.5f, 0}, {0.5f, 0});
    auto& row = buttons.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = look.buttonsSpacing;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    // The row places the buttons, so they get no position here, and Cancel is created first to
    // come first in the row.
    SimpleButton& cancel = IconButton(buttons, "Cancel", look.cancelButton);
    SimpleButton& confirm = IconButton(buttons, "Confirm", look.confirmButton);
    SimpleButton& shadow = ShadowButton(root);
    // Setup takes confirm before cancel, the reverse of their order in the row. All three buttons
    // have the same type, so a swap would compile.
    root.AddComponent<UIInformPopup>().Setup(std::move(list), &confirm, &cancel, &shadow);
}

// The whole Buy node is the button: it carries the background, the row layout and the
// SimpleButton, while the label and coin are plain children. A click anywhere on the background
// therefore belongs to the button.
void BuildWaitPopup(Node& root, const UILook& look) {
    Node& body = PopupFrame(root, look.waitBodySize, {0, 40}, look);
    UIServices::Localized(Header(body, look.warningHeader, look.headerTitle, look), look.waitTitleKey);
    Node& timerRow = Child(body, "TimerRow", {600, 160}, {0, 90});
    auto& row = timerRow.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 24;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    Node& icon = Child(timerRow, "Icon", {120, 120});
    AddImage(icon, look.timerIcon, false);
    Node& timerNode = Child(timerRow, "Timer", {400, 150});
    // The text shown until something sets the remaining time.
    engine::Text& timer = AddText(timerNode, look, look.timer, "00:00");

    Node& buy = Child(body, "Buy", look.buyButton.size, {0, 70}, {0.5f, 0}, {0.5f, 0});
    AddImage(buy, look.buyButton.background);
    auto& buyRow = buy.AddComponent<engine::HorizontalLayoutGroup>();
    buyRow.spacing = 18;
    buyRow.childAlignment = engine::TextAnchor::MiddleCenter;
    // Gives the row control of its children's widths, so the 400 given to the label below is only
    // a starting value.
    buyRow.controlChildWidth = true;
    Node& label = Child(buy, "Label", {400, 120});
    engine::Text& continueFor = AddText(label, look, look.buyLabel);
    Node& coin = Child(buy, "Coin", look.buyButton.iconSize);
    AddImage(coin, look.buyButton.icon, false);
    SimpleButton& buyButton = buy.AddComponent<SimpleButton>();

    // The helper names the node itself; Register expects to find it as "Close" directly under the
    // body.
    SimpleButton& closeButton = CrossButton(body, look.closeIconSize, {-28, -28}, CENTRE, look);
    root.AddComponent<UIWaitPopup>().Setup(&continueFor, &timer, &buyButton, &closeButton);
}

void BuildNoConnectionPopup(Node& root, const UILook& look) {
    Node& body = PopupFrame(root, look.connectionBodySize, {0, 40}, look);
    UIServices::Localized(Header(body, look.warningHeader, look.headerTitle, look), look.connectionTitleKey);
    Node& message = Child(body, "Description", look.messageSize, {0, 30});
    UIServices::Localized(AddWrappedText(message, look, look.message), look.connectionMessageKey);
    // The position is that of the button's centre, measured from the body's lower edge, so half
    // the height is added to keep the button's bottom at 60. With a height of 140 the centre is at
    // 130 and the button spans 60 to 200, level with the button row of the inform popup.
    SimpleButton& confirm =
        IconButton(body, "Confirm", look.confirmButton, {0, 60 + look.confirmButton.size.y / 2}, {0.5f, 0});
    root.AddComponent<UINoConnectionPopup>().Setup(&confirm);
}

// Main and Window have no size; they are points that carry the rest. Moving Main moves the whole
// tooltip, and Window lifts the bubble by look.bubbleLift above that point. Tail and Background
// are siblings under Window, so either can move without the other.
void BuildTooltip(Node& root, const UILook& look) {
    root.Stretch();
    Node& main = Child(root, "Main", {0, 0});
    Node& window = Child(main, "Window", {0, 0}, {0, look.bubbleLift});
    // The tail stays pointing at the control when the background slides to stay on screen.
    Node& tail = Child(window, "Tail", {44, 44}, {0, 6});
    // Turned by 45 degrees, the 44 square becomes a diamond about 62 across. Centred at y = 6, its
    // lower corner reaches about -25, below the background's lower edge at 0, and forms the
    // pointer.
    tail.SetLocalRotation(45);
    AddImage(tail, look.bubbleTail, false);
    Node& background = Child(window, "Background", {160, 100}, {}, {0.5f, 0.5f}, {0.5f, 0});
    auto& bg = AddImage(background, look.bubble);
    // The text hangs from the top edge and the link stands on the bottom edge, each at half of
    // bubbleOffsetY. With an offset of 40 each keeps 20 from its edge. The same offset goes to
    // UITooltip in the parts, so a change to this split must suit the component too.
    Node& textNode = Child(background, "Text", {look.bubbleTextWidth, 60}, {0, -look.bubbleOffsetY / 2},
                           {0.5f, 1}, {0.5f, 1});
    engine::Text& text = AddWrappedText(textNode, look, look.bubbleText);
    Node& linkNode = Child(background, "Link", {look.bubbleTextWidth, 50}, {0, look.bubbleOffsetY / 2},
                           {0.5f, 0}, {0.5f, 0});
    engine::Text& link = AddText(linkNode, look, look.bubbleLink, look.bubbleLinkAddress);
    // The text is the only graphic on this node, so it has to take the pointer for the button
    // added next.
    link.SetRaycastTarget(true);
    SimpleButton& linkButton = linkNode.AddComponent<SimpleButton>();
    // With no address the link is hidden rather than left out: the component still gets valid
    // pointers and the required Link path still exists.
    linkNode.SetActive(!look.bubbleLinkAddress.empty());
    SimpleButton& closeButton = CrossButton(background, look.bubbleCloseSize, {-10, -10}, {1, 1}, look);

    UITooltip::Parts parts;
    parts.mainRect = &main;
    parts.window = &window;
    parts.background = &bg;
    parts.mainText = &text;
    parts.linkText = &link;
    parts.closeButton = &closeButton;
    parts.linkButton = &linkButton;
    parts.offsetX = look.bubbleOffsetX;
    parts.offsetY = look.bubbleOffsetY;
    parts.linkAddress = look.bubbleLinkAddress;
    root.AddComponent<UITooltip>().Setup(std::move(parts));
}

// Common base of the two floating tooltips: a full-size root with a canvas of its own, sorted at
// the tooltip level. The group lets clicks pass through to whatever lies below, and is returned so
// that each builder can hand it to its component.
engine::CanvasGroup& FloatingLayer(Node& root) {
    root.Stretch();
    root.AddComponent<engine::Canvas>().SetSortingOrder(UIManager::TOOLTIPS_SORTING_ORDER);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    return group;
}

void BuildFloatingTooltip(Node& root, const UILook& look) {
    engine::CanvasGroup& group = FloatingLayer(root);
    Node& background = Child(root, "Background", {400, 100}, {0, look.floatingY});
    auto& bg = AddImage(background, look.floatingBackground, false);
    Node& textNode = Stretched(background, "Text");
    engine::Text& text = AddText(textNode, look, look.floatingText);
    root.AddComponent<UIFloatingTooltip>().Setup(&bg, &text, &group);
}

// A box that fits its content: the row lays out icon and value, and the fitter sets the width of
// the same node from that row.
void BuildCashIncomeTooltip(Node& root, const UILook& look) {
    engine::CanvasGroup& group = FloatingLayer(root);
    Node& main = Child(root, "Main", {300, 130}, {0, look.incomeY});
    AddImage(main, look.incomeBackground, false);
    auto& row = main.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 16;
    // The vertical padding leaves 130 - 17 - 17 = 96, exactly the height of the Value node; change
    // these together.
    row.padding = {36, 40, 17, 17};
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    row.controlChildWidth = true;
    auto& fitter = main.AddComponent<engine::ContentSizeFitter>();
    // Replaces the initial width of 300. With an icon 80 and a value 150 wide the box becomes 36 +
    // 80 + 16 + 150 + 40 = 322.
    fitter.horizontalFit = engine::FitMode::PreferredSize;
    Node& icon = Child(main, "Icon", look.incomeIconSize);
    auto& iconImage =
        AddImage(icon, UISpriteLook{"", engine::Color::White(), engine::Color::White(), false}, false);
    // A sprite whose proportions differ from look.incomeIconSize is fitted into it without being
    // stretched.
    iconImage.SetPreserveAspect(true);
    Node& valueNode = Child(main, "Value", {160, 96});
    engine::Text& value = AddText(valueNode, look, look.incomeValue);
    root.AddComponent<UICashIncomeTooltip>().Setup(&main, &value, &iconImage, &group);
}

// Everything is built hidden: Graphics and Label both start inactive, so creating the screen shows
// nothing until they are switched on.
void BuildLoadingScreen(Node& root, const UILook& look) {
    root.Stretch();
    Node& graphics = Stretched(root, "Graphics");
    // The side is both the sign of the position and the choice of name, which mirrors the two
    // panels: a curtainClosedX of 270 puts them at -270 and 270.
    for (float side : {-1.0f, 1.0f}) {
        Node& panel = Child(graphics, side < 0 ? "curtain_left" : "curtain_right", look.curtainPanelSize,
                            {side * look.curtainClosedX, 0});
        AddImage(panel, look.curtainPanel);
    }
    Node& logo = Child(graphics, "logo", {look.logoSize, look.logoSize});
    AddImage(logo, look.logo, false);
    graphics.SetActive(false);
    // A child of the root, not of Graphics, with its own CanvasGroup, so the label can be shown
    // and faded apart from the curtain.
    Node& label = Child(root, "Label", {960, 120}, {0, look.curtainLabelY});
    AddText(label, look, look.curtainLabel);
    label.AddComponent<engine::CanvasGroup>();
    label.SetActive(false);
}

}  // namespace

// Each lambda holds its own copy of `look`, so builders can run after the caller's object is gone,
// and later changes to that object do not reach them. The required paths must follow the names
// used in the builders and in the UIBuild helpers, such as Body and Header/Title.
void Register(engine::TemplateRegistry& registry, const UILook& look) {
    registry.Register(INFORM_POPUP, [look](Node& root) { BuildInformPopup(root, look); })
        .Requires<UIInformPopup>("", "UIInformPopup")
        .Requires<SimpleButton>("Shadow", "SimpleButton")
        .Requires<engine::Text>("Body/Panels/Warning/Header/Title", "Text")
        .Requires<engine::Text>("Body/Panels/Warning/Description", "Text")
        .Requires<engine::Text>("Body/Panels/Inform/Header/Title", "Text")
        .Requires<engine::Text>("Body/Panels/Inform/Description", "Text")
        .Requires<SimpleButton>("Body/Buttons/Confirm", "SimpleButton")
        .Requires<SimpleButton>("Body/Buttons/Cancel", "SimpleButton");
    // Body/Buy is listed for its button and again as the parent of Label, since the button sits on
    // the row node itself.
    registry.Register(WAIT_POPUP, [look](Node& root) { BuildWaitPopup(root, look); })
        .Requires<UIWaitPopup>("", "UIWaitPopup")
        .Requires<engine::Text>("Body/TimerRow/Timer", "Text")
        .Requires<engine::Text>("Body/Buy/Label", "Text")
        .Requires<SimpleButton>("Body/Buy", "SimpleButton")
        .Requires<SimpleButton>("Body/Close", "SimpleButton");
    registry.Register(NO_CONNECTION_POPUP, [look](Node& root) { BuildNoConnectionPopup(root, look); })
        .Requires<UINoConnectionPopup>("", "UINoConnectionPopup")
        .Requires<engine::Text>("Body/Description", "Text")
        .Requires<SimpleButton>("Body/Confirm", "SimpleButton");
    // Tail is not listed although the builder creates it, as it is not among the parts given to
    // UITooltip.
    registry.Register(TooltipManager::TOOLTIP_TEMPLATE, [look](Node& root) { BuildTooltip(root, look); })
        .Requires<UITooltip>("", "UITooltip")
        .Requires("Main/Window")
        .Requires<engine::Image>("Main/Window/Background", "Image")
        .Requires<engine::Text>("Main/Window/Background/Text", "Text")
        .Requires<engine::Text>("Main/Window/Background/Link", "Text")
        .Requires<SimpleButton>("Main/Window/Background/Close", "SimpleButton");
    // The CanvasGroup required here and for the income tooltip is the one FloatingLayer puts on
    // the root.
    registry
        .Register(TooltipManager::FLOATING_TOOLTIP_TEMPLATE,
                  [look](Node& root) { BuildFloatingTooltip(root, look); })
        .Requires<UIFloatingTooltip>("", "UIFloatingTooltip")
        .Requires<engine::CanvasGroup>("", "CanvasGroup")
        .Requires<engine::Image>("Background", "Image")
        .Requires<engine::Text>("Background/Text", "Text");
    registry
        .Register(TooltipManager::INCOME_TOOLTIP_TEMPLATE,
                  [look](Node& root) { BuildCashIncomeTooltip(root, look); })
        .Requires<UICashIncomeTooltip>("", "UICashIncomeTooltip")
        .Requires<engine::CanvasGroup>("", "CanvasGroup")
        .Requires<engine::Image>("Main/Icon", "Image")
        .Requires<engine::Text>("Main/Value", "Text");
    // Only named children are required, as the builder adds no component to the root.
    registry.Register(LOADING_SCREEN, [look](Node& root) { BuildLoadingScreen(root, look); })
        .Requires<engine::Image>("Graphics/curtain_left", "Image")
        .Requires<engine::Image>("Graphics/curtain_right", "Image")
        .Requires<engine::Image>("Graphics/logo", "Image")
        .Requires<engine::Text>("Label", "Text");
}

}  // namespace UITemplates
