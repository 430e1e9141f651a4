/*
 * Builds the whole result popup in code as one node tree with both outcomes in it. Each section
 * creates its nodes first, gathers pointers to them in a Parts struct and hands that to the
 * section's component through Setup; the popup component comes last because it needs all of them.
 * The scores panel exists once and is given to both the win and the lose panel. Creation order
 * also matters, since siblings made later lie over earlier ones. Register publishes the builder
 * together with the components the finished tree must contain.
 */
#include "match/ResultTemplates.h"

#include <string>
#include <utility>

#include "engine/scene/Image.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "match/UIGameResultPopup.h"
#include "match/UIGameScreen.h"
#include "match/UIGameplayStars.h"
#include "match/UILosePanel.h"
#include "match/UIResultScoreElement.h"
#include "match/UIResultScoreView.h"
#include "match/UISceneFigure.h"
#include "match/UIWinPanel.h"
#include "ui/AdsOffer.h"
#include "ui/SimpleButton.h"
#include "ui/UIBuild.h"
#include "ui/UIServices.h"

namespace ResultTemplates {
namespace {

using namespace UIBuild;

// A figure of a scene: an image with its animation (a text resource named `animation`).
UISceneFigure& Figure(Node& parent, const char* name, const char* sprite, Vec2 size, Vec2 position,
                      Color fallback) {
    Node& node = Child(parent, name, size, position);
    AddImage(node, Sprite(sprite, fallback, false, true), false);
    auto& figure = node.AddComponent<UISceneFigure>();
    // The animation's name follows from the sprite's: "result_cup" looks for
    // "result_cup_animation". Renaming a sprite therefore means renaming its animation resource
    // too.
    figure.Setup(std::string(sprite) + "_animation");
    return figure;
}

// An empty key leaves the label without localised text, for a caller that sets it later through
// `caption`; a null `caption` means nobody needs the label. The label box is 40 narrower and 20
// lower than the button, so a 520 by 150 button gets 480 by 130 for its text.
SimpleButton& Button(Node& parent, const char* name, Vec2 size, Vec2 position, const char* sprite,
                     Color fallback, engine::Text** caption, const std::string& key, float fontSize = 54) {
    Node& node = Child(parent, name, size, position);
    AddImage(node, Sprite(sprite, fallback, true));
    Node& label = Child(node, "Label", size - Vec2{40, 20}, {0, 4});
    engine::Text& text = AddText(label, fontSize, Color::White(), true);
    if (!key.empty()) UIServices::Localized(text, key);
    if (caption) *caption = &text;
    return node.AddComponent<SimpleButton>();
}

// The line is 640 wide and its parts are placed by hand. Taking offsets from its centre, the name
// covers -310 to 110, the medal 120 to 180 and the score 190 to 310, all inside the half width of
// 320. Widening one part means moving its neighbours. Only the two texts are handed to the
// element; the medal stays as built.
UIResultScoreElement& ScoreLine(Node& parent, int index) {
    Node& line = Child(parent, "Line_" + std::to_string(index + 1), {640, 76});
    Node& title = Child(line, "Picture", {420, 70}, {-100, 0});
    engine::Text& pictureLabel = AddText(title, 44, BROWN, false, {}, engine::TextAnchor::MiddleRight);
    Node& medal = Child(line, "Medal", {60, 60}, {150, 0});
    AddImage(medal, Sprite("icon_medal", MEDAL_GOLD, false, true), false);
    Node& value = Child(line, "Score", {120, 70}, {250, 0});
    engine::Text& scoreLabel = AddText(value, 48, BROWN, true, "0", engine::TextAnchor::MiddleLeft);
    auto& element = line.AddComponent<UIResultScoreElement>();
    element.Setup(&scoreLabel, &pictureLabel);
    return element;
}

void BuildResultPopup(Node& root) {
    root.Stretch();
    Node& shadow = Stretched(root, "Shadow");
    // SetColor runs after AddImage, so the shadow ends at alpha 0.88 whatever colour AddImage took
    // from the fallback.
    AddImage(shadow, Sprite("white", {0, 0, 0, 0.7f}), true).SetColor({0.05f, 0.04f, 0.1f, 0.88f});
    UIGameResultPopup::Parts parts;

    // The scores block: the panel with the list, shared by both scenes.
    Node& scores = Child(root, "Scores", {900, 640}, {0, -200});
    AddImage(scores, Sprite("result_panel", CREAM, true), false);
    Node& list = Child(scores, "List", {760, 260}, {0, 120});
    // The layout group places the lines, which is why ScoreLine gives them no position. At 76 per
    // line and 6 between, three lines take 240 of the list's 260; a fourth would need 322.
    auto& column = list.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 6;
    column.childAlignment = engine::TextAnchor::UpperCenter;
    UIResultScoreView::Parts view;
    // All lines are made up front, in order, so elements[0] is "Line_1". Each pointer refers to a
    // component owned by its line's node.
    for (int i = 0; i < UIResultScoreView::CAPACITY; ++i) view.elements.push_back(&ScoreLine(list, i));
    // The background is a sibling of the total and not its parent, because it goes to the win and
    // lose panels through SetupBase, while the total itself belongs to the score view. Both use
    // the same position and must be moved together.
    Node& totalBg = Child(scores, "TotalBg", {700, 90}, {0, -60});
    AddImage(totalBg, Sprite("result_line", {0.96f, 0.86f, 0.62f, 1}, true), false);
    Node& total = Child(scores, "Total", {680, 80}, {0, -60});
    view.totalScoreLabel = &AddText(total, 50, BROWN, true);
    view.totalScore = &total;
    Node& leagueText = Child(scores, "LeagueNotEnabled", {780, 220}, {0, 60});
    view.leagueNotEnabledText = &AddText(leagueText, 46, BROWN, true);
    // The message may be longer than the box's 780 width, so it wraps instead of running past the
    // edge.
    view.leagueNotEnabledText->SetWrap(true);

    // The stars, the icon and the league bonus.
    Node& block = Child(scores, "Block", {800, 140}, {0, -175});
    parts.layoutTransform = &block;
    Node& starBar = Child(block, "Stars", {440, 40}, {80, 0});
    AddImage(starBar, Sprite("star_bar_bg", {0.42f, 0.3f, 0.26f, 1}, true), false);
    Node& fillNode = Stretched(starBar, "Fill");
    engine::Image& fill = AddImage(fillNode, Sprite("star_bar_fill", MEDAL_GOLD), false);
    // Filled with amount 0 starts the bar empty; the stars component receives the image so that it
    // can raise the amount.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    fill.SetFillAmount(0);
    std::vector<engine::Image*> stars;
    // One star is made for each picture a game screen can hold, in the order of their numbers. No
    // position is given here.
    for (int i = 0; i < UIGameScreen::MAX_PICTURES; ++i) {
        Node& star = Child(starBar, "Star_" + std::to_string(i + 1), {90, 90});
        engine::Image& image =
            AddImage(star, Sprite("gameplay_star", {1, 0.84f, 0.25f, 1}, false, true), false);
        // Only the alpha changes, so the star keeps its colour while it starts dimmed.
        image.SetColor(image.GetColor().WithAlpha(UIGameplayStars::DIM_ALPHA));
        stars.push_back(&image);
    }
    auto& starsComponent = starBar.AddComponent<UIGameplayStars>();
    starsComponent.Setup(&fill, std::move(stars), nullptr);
    parts.stars = &starsComponent;
    Node& icon = Child(block, "Icon", {130, 130}, {-290, 0});
    parts.icon = &AddImage(icon, Sprite("icon_element_1", {0.85f, 0.8f, 0.75f, 1}, false, true), false);
    // The league's bonus stands under the star bar, centred on it: above it there is no room
    // between the bar's stars and the total.
    Node& leagueLabel = Child(block, "LeagueLabel", {260, 50}, {-70, -85});
    AddText(leagueLabel, 34, BROWN, true, UIServices::Localize("league_title"),
            engine::TextAnchor::MiddleRight);
    parts.leagueLabel = &leagueLabel;
    // The label's box ends at 60, exactly where this one begins. Its text is aligned right, so it
    // sits next to the star, which covers 82 to 138, with the value from 150 to 270. Label and
    // score are handed on as nodes, the value as a text.
    Node& leagueScore = Child(block, "LeagueScore", {200, 60}, {160, -85});
    Node& bonusStar = Child(leagueScore, "Star", {56, 56}, {-50, 0});
    AddImage(bonusStar, Sprite("gameplay_star", MEDAL_GOLD, false, true), false);
    Node& bonusValue = Child(leagueScore, "Value", {120, 60}, {50, 0});
    parts.bonusValueLabel = &AddText(bonusValue, 44, BROWN, true, "+0", engine::TextAnchor::MiddleLeft);
    parts.leagueScore = &leagueScore;
    auto& scoreView = scores.AddComponent<UIResultScoreView>();
    // The view's parts are moved away here, so every field must be filled before this call.
    scoreView.Setup(std::move(view));
    parts.resultScoreView = &scoreView;

    // The win scene.
    Node& win = Stretched(root, "Win");
    Node& winLayout = Child(win, "Layout", {1080, 1100}, {0, 380});
    // Made first so that the house, league and cup lie over it.
    Figure(winLayout, "Background", "result_win_bg", {1080, 1080}, {0, 0}, {1, 0.9f, 0.5f, 0.5f});
    UIWinPanel::Parts winParts;
    // The figure is fetched again by name, and the result is used without a null check. That holds
    // because the child was made just above; renaming it there means renaming it here.
    winParts.bg = winLayout.Find("Background")->GetComponent<UISceneFigure>();
    winParts.house =
        &Figure(winLayout, "House", "result_house", {400, 400}, {-250, -120}, {0.8f, 0.5f, 0.4f, 1});
    winParts.league =
        &Figure(winLayout, "League", "result_league", {260, 260}, {290, -150}, {0.5f, 0.6f, 0.9f, 1});
    winParts.cup = &Figure(winLayout, "Cup", "result_cup", {440, 480}, {20, 40}, MEDAL_GOLD);
    Node& winTitle = Child(winLayout, "Title", {900, 120}, {0, 440});
    AddText(winTitle, 96, Color::White(), true, UIServices::Localize("victory_label"));
    winParts.winLayout = &winLayout;
    auto& winPanel = win.AddComponent<UIWinPanel>();
    winPanel.Setup(winParts);
    // Both panels get the same two nodes, so a change one scene makes to the scores panel is also
    // there for the other.
    winPanel.SetupBase(&scores, &totalBg);
    parts.winTransofrm = &winPanel;

    // The lose scene.
    Node& lose = Stretched(root, "Lose");
    Node& loseLayout = Child(lose, "Layout", {1080, 1100}, {0, 380});
    UILosePanel::Parts loseParts;
    // Argument order is name, sprite, size, position, fallback colour. As in the win scene, the
    // background comes first to stay behind the other figures.
    loseParts.bg =
        &Figure(loseLayout, "Background", "result_lose_bg", {1080, 1080}, {0, 0}, {0.3f, 0.3f, 0.4f, 0.6f});
    loseParts.lightning =
        &Figure(loseLayout, "Lightning", "result_lightning", {260, 520}, {-230, 120}, {1, 1, 0.5f, 1});
    loseParts.cup =
        &Figure(loseLayout, "Cup", "result_cup_broken", {440, 480}, {20, 0}, {0.6f, 0.6f, 0.65f, 1});
    // The title stands above the lightning's top.
    Node& loseTitle = Child(loseLayout, "Title", {900, 120}, {0, 440});
    AddText(loseTitle, 96, Color::White(), true, UIServices::Localize("defeat_label"));
    loseParts.loseLayout = &loseLayout;
    auto& losePanel = lose.AddComponent<UILosePanel>();
    losePanel.Setup(loseParts);
    losePanel.SetupBase(&scores, &totalBg);
    parts.loseTransofrm = &losePanel;
    // The scenes stand behind the scores panel.
    scores.SetAsLastSibling();

    // The ways on.
    Node& buttons = Child(root, "Buttons", {1000, 400}, {0, 40}, {0.5f, 0}, {0.5f, 0});
    // The empty key leaves the caption unset here; the label goes to the popup as `resultLabel`,
    // so its text can differ with the result.
    parts.continueButton = &Button(buttons, "Continue", {520, 150}, {0, 100}, "button_green",
                                   {0.26f, 0.63f, 0.28f, 1}, &parts.resultLabel, "");
    // Under "Play again", side by side: what the player missed and, after a loss, the video offer.
    parts.showDifferencesButton = &Button(buttons, "ShowDifferences", {460, 110}, {-250, -60}, "button_blue",
                                          {0.25f, 0.5f, 0.85f, 1}, nullptr, "show_differences_label", 40);
    // The offer is a child of the root, not of "Buttons", so it can be handled as a unit of its
    // own. Moving the button block does not carry it along: its offset has to be adjusted
    // separately to keep the two side by side.
    Node& offer = Child(root, "AdsOffer", {380, 130}, {250, -780});
    parts.adsOffer = &offer;
    parts.adsBonusButton = &Button(offer, "Watch", {360, 120}, {0, 0}, "button_orange",
                                   {0.95f, 0.6f, 0.15f, 1}, nullptr, "watch_video_label", 40);
    // The popup wires the button itself (it tells the match first); the offer shows and animates.
    offer.AddComponent<AdsOffer>().Setup(parts.adsBonusButton, nullptr, nullptr, false);
    // Anchored to the root's top right corner, so the negative offsets move it inwards, 80 to the
    // left and 180 down.
    Node& close = Child(root, "Close", {110, 110}, {-80, -180}, {1, 1}, {0.5f, 0.5f});
    AddImage(close, Sprite("button_grey", {0.62f, 0.62f, 0.62f, 1}, true));
    Node& closeIcon = Child(close, "Icon", {64, 64});
    AddImage(closeIcon, Sprite("icon_close", {0.9f, 0.22f, 0.21f, 1}, false, true), false);
    parts.closeButton = &close.AddComponent<SimpleButton>();

    // Comes last, when the parts hold pointers from every section above.
    root.AddComponent<UIGameResultPopup>().Setup(parts);
}

}  // namespace

// The paths are relative to the template's root, with "" for the root itself, and must match the
// node names used in the builder: renaming "Buttons" or "Continue" there breaks the
// "Buttons/Continue" requirement here.
void Register(engine::TemplateRegistry& registry) {
    registry.Register(RESULT_POPUP, BuildResultPopup)
        .Requires<UIGameResultPopup>("", "UIGameResultPopup")
        .Requires<UIWinPanel>("Win", "UIWinPanel")
        .Requires<UILosePanel>("Lose", "UILosePanel")
        .Requires<UIResultScoreView>("Scores", "UIResultScoreView")
        .Requires<SimpleButton>("Buttons/Continue", "SimpleButton")
        .Requires<SimpleButton>("Close", "SimpleButton");
}

}  // namespace ResultTemplates
