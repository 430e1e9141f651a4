/*
 * Builds the match's node trees in code and registers them by path. A builder makes the nodes,
 * adds their components and passes raw pointers to them through Setup, in a Parts struct where
 * there are many. Dots, score panels, quest entries and picture holders are handed over as builder
 * functions, to be called when one is needed. Siblings are made back to front, since a later one
 * is drawn over an earlier one. Node names double as lookup paths, for the Requires checks and for
 * the zoom bar, so a renamed node must be renamed there too.
 */
#include "match/MatchTemplates.h"

#include <string>
#include <utility>

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectMask.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "match/ResultTemplates.h"
#include "match/UIBotScoreElement.h"
#include "match/UICurrentPictureProgress.h"
#include "match/UIDifferenceStatus.h"
#include "match/UIDuelPopup.h"
#include "match/UIDuelUserView.h"
#include "match/UIGameScreen.h"
#include "match/UIGameScreenController.h"
#include "match/UIGameScreenLandscape.h"
#include "match/UIGameSettingsButton.h"
#include "match/UIGameWindowToggle.h"
#include "match/UIGameplayLock.h"
#include "match/UIGameplayStars.h"
#include "match/UIPenaltyPopup.h"
#include "match/UIPictureAnimation.h"
#include "match/UIPictureHolder.h"
#include "match/UIPictureZoom.h"
#include "match/UIPictureZoomBar.h"
#include "match/UIRankManager.h"
#include "match/UIStageProgress.h"
#include "match/UIUserScoreElement.h"
#include "ui/SimpleButton.h"
#include "ui/UIAnimation.h"
#include "ui/UIBuild.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

namespace MatchTemplates {
namespace {

using namespace UIBuild;

// --- dots and rows -------------------------------------------------------------------------------

UIDifferenceStatus& BuildDot(Node& row, float size) {
    // The empty dot is the node's own image and the found mark a child stretched over it, so the
    // mark can change without touching the empty dot. Only the mark is handed to the status
    // component.
    Node& dot = Child(row, "Dot", {size, size});
    AddImage(dot, Sprite("dot_empty", {0.55f, 0.45f, 0.4f, 0.6f}), false);
    Node& found = Stretched(dot, "Found");
    engine::Image& mark = AddImage(found, Sprite("dot_found", {0.3f, 0.8f, 0.3f, 1}), false);
    auto& status = dot.AddComponent<UIDifferenceStatus>();
    status.Setup(&mark);
    return status;
}

UIStageProgress& AddDotRow(Node& node, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto& layout = node.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 0;
    layout.childAlignment = alignment;
    auto& row = node.AddComponent<UIStageProgress>();
    // The row receives a way to make dots, not the dots themselves, because the number of
    // differences is not known here. The returned row is therefore still empty.
    row.Setup([](Node& r) -> UIDifferenceStatus& { return BuildDot(r, UIStageProgress::DOT_SIZE); });
    return row;
}

// The panels stand at half size on the screen: their rows' dots are drawn a tenth larger, so that
// at phone size (half the reference size again) a dot still spans 8 pixels.
constexpr float PANEL_ROW_SCALE = 1.1f;

// AddDotRow has already given the row a builder for dots of the standard size; the second Setup
// replaces it with one for the larger size. SetDotSize must get the same value, or the row would
// reckon with a size its dots do not have. `size` is constexpr, which lets the lambda use it
// without a capture and without any lifetime to mind.
UIStageProgress& BuildPanelRow(Node& parent) {
    constexpr float size = UIStageProgress::DOT_SIZE * PANEL_ROW_SCALE;
    Node& node = Child(parent, "Row", {size, size});
    UIStageProgress& row = AddDotRow(node, engine::TextAnchor::MiddleLeft);
    row.Setup([](Node& r) -> UIDifferenceStatus& { return BuildDot(r, size); });
    row.SetDotSize(size);
    return row;
}

// --- score panels --------------------------------------------------------------------------------

constexpr Vec2 PANEL_SIZE{640, 150};

// Shared by the user's and the bots' panels. `T` must offer a Setup that takes
// UIScoreElement::Parts; `user` picks only the node name and the background's sprite and colour.
// The component is added after the tree is complete, so that the pointers in `parts` are all set
// when Setup runs.
template <class T>
T& BuildScorePanel(Node& parent, bool user) {
    Node& root = Child(parent, user ? "UserScore" : "BotScore", PANEL_SIZE, {0, 0}, {0, 1}, {0, 1});
    Node& bg = Stretched(root, "Background");
    engine::Image& background =
        AddImage(bg,
                 Sprite(user ? "score_panel_win" : "score_panel_bot",
                        user ? Color{0.45f, 0.75f, 0.35f, 1} : Color{0.6f, 0.55f, 0.7f, 1}, true),
                 false);
    Node& avatar = Child(root, "Avatar", {124, 124}, {16, 0}, {0, 0.5f}, {0, 0.5f});
    engine::Image& avatarImage =
        AddImage(avatar, Sprite("icon_element_1", {0.85f, 0.8f, 0.75f, 1}, false, true), false);
    Node& ring = Child(avatar, "Frame", {142, 142});
    // The fallback colour is fully transparent: a missing ring sprite then shows nothing, where an
    // opaque fallback would cover the avatar with a block. The duel popup's rings and its VS
    // sprite do the same.
    AddImage(ring, Sprite("avatar_frame", {0, 0, 0, 0}), false);
    // Name and count read at least 12 px high at phone size (the panels stand at half size). The
    // name ends before the medal, the count has room for four digits.
    Node& nameNode = Child(root, "Name", {236, 56}, {156, 0}, {0, 1}, {0, 1});
    // In the panel's 640 units the name runs from 156 to 392, the medal from 398 to 468 (640 - 172
    // = 468) and the count from 474 to 624. The gaps are 6 units each, so widening one of the
    // three means moving its neighbour.
    engine::Text& name = AddText(nameNode, 48, Color::White(), true, {}, engine::TextAnchor::MiddleLeft);

    Node& medals = Stretched(root, "MedalView");
    Node& medal = Child(medals, "Medal", {70, 70}, {-172, -10}, {1, 1}, {1, 1});
    AddImage(medal, Sprite("medal_counter", {1, 0.76f, 0.03f, 1}, false, true), false);
    Node& countNode = Child(medals, "Count", {150, 70}, {-16, -10}, {1, 1}, {1, 1});
    engine::Text& count = AddText(countNode, 50, Color::White(), true, "0", engine::TextAnchor::MiddleRight);
    // Makes the same column for dot rows in both views, at the same place, so the rows stand alike
    // with and without medals. The column is aligned to its lower left, which keeps a single row
    // at the bottom of the panel, clear of the name.
    auto rows = [](Node& view) -> Node& {
        Node& spawn = Child(view, "Rows", {460, 94}, {156, 4}, {0, 0}, {0, 0});
        auto& column = spawn.AddComponent<engine::VerticalLayoutGroup>();
        column.spacing = 0;
        column.childAlignment = engine::TextAnchor::LowerLeft;
        return spawn;
    };
    Node& leagueRows = rows(medals);
    Node& plain = Stretched(root, "PlainView");
    Node& plainRows = rows(plain);

    T& panel = root.AddComponent<T>();
    UIScoreElement::Parts parts;
    parts.viewWithMedals = &medals;
    parts.viewWithoutMedals = &plain;
    parts.background = &background;
    parts.userAvatar = &avatarImage;
    parts.medalsCount = &count;
    parts.name = &name;
    parts.progressSpawnTransform = &leagueRows;
    parts.progressSpawnTransformNonLeague = &plainRows;
    // Rows are made through this function on demand, each under whichever of the two columns is
    // passed as its parent.
    parts.stageProgressTemplate = BuildPanelRow;
    panel.Setup(std::move(parts));
    return panel;
}

// --- the picture holder --------------------------------------------------------------------------

// Each copy lies in a "Picture" node inside its frame; the frame clips it, so the zoom can scale
// and move both "Picture" nodes together (UIPictureZoom).
UIPictureHolder& BuildHolder(Node& parent) {
    // The holder is 1040 x 1456 and its origin is the centre, so the copies sit at +364 and -364
    // (728 / 2). With y up, the copy without differences is the upper one and the copy with them
    // the lower one.
    const Vec2 size{PICTURE_WIDTH, PICTURE_HEIGHT};
    Node& root = Child(parent, "PictureHolder", {PICTURE_WIDTH, 2 * PICTURE_HEIGHT});
    Node& without = Child(root, "WithoutDifferences", size, {0, PICTURE_HEIGHT / 2});
    without.AddComponent<engine::RectMask>();
    Node& withoutPicture = Child(without, "Picture", size);
    Node& with = Child(root, "WithDifferences", size, {0, -PICTURE_HEIGHT / 2});
    with.AddComponent<engine::RectMask>();
    Node& withPicture = Child(with, "Picture", size);
    Node& divider = Child(root, "Divider", {PICTURE_WIDTH, 8});
    // The colour is set after the image is made because the one given to Sprite counts only when
    // the sprite is missing. The bar lies on the seam and covers 4 units of each copy.
    AddImage(divider, Sprite("white", {1, 1, 1, 1}), false).SetColor({0.36f, 0.25f, 0.22f, 1});
    auto& holder = root.AddComponent<UIPictureHolder>();
    holder.Setup(&withPicture, &withoutPicture);
    auto& zoom = root.AddComponent<UIPictureZoom>();
    // Each pair is a clipping frame and the picture inside it. Both pairs go to one zoom
    // component, which is how the two copies keep the same scale and offset.
    zoom.Setup({{&with, &withPicture}, {&without, &withoutPicture}});
    // Zooming is allowed only while the holder is in progress. The lambda keeps a reference to the
    // holder, which is sound because both components belong to the same node.
    zoom.CanZoom = [&holder] { return holder.InProgress(); };
    holder.SetZoom(&zoom);
    // The game screen's zoom indicator follows every holder made in its picture area.
    if (Node* area = parent.Parent())
        if (auto* bar = area->FindComponent<UIPictureZoomBar>("ZoomBar")) bar->Track(zoom);
    return holder;
}

// The zoom indicator over the pictures' upper left corner: "2.0×" and a button back to 1x.
void BuildZoomBar(Node& area) {
    // The label takes the left 180 of the 300 units and the button the right 96, with 24 between
    // them. The escapes in the texts are the two UTF-8 bytes of the multiplication sign.
    Node& bar = Child(area, "ZoomBar", {300, 96}, {16, -16}, {0, 1}, {0, 1});
    Node& labelNode = Child(bar, "Label", {180, 80}, {0, 0}, {0, 0.5f}, {0, 0.5f});
    AddImage(labelNode, Sprite("panel_dark", {0.36f, 0.25f, 0.22f, 0.85f}, true), false);
    engine::Text& label = AddText(labelNode, 44, Color::White(), true, "1.0\xc3\x97");
    Node& reset = Child(bar, "Reset", {96, 96}, {0, 0}, {1, 0.5f}, {1, 0.5f});
    AddImage(reset, Sprite("button_round_blue", {0.12f, 0.53f, 0.9f, 1}));
    Node& resetText = Stretched(reset, "Text");
    AddText(resetText, 40, Color::White(), true, "1\xc3\x97");
    auto& button = reset.AddComponent<SimpleButton>();
    bar.AddComponent<UIPictureZoomBar>().Setup(&label, &button);
}

// --- the game screen -----------------------------------------------------------------------------

engine::Text& QuestEntry(Node& parent) {
    // Entries are as wide as the goals column (700). At 56 high with 8 between them, four take 248
    // of its 300 units; a fifth would need 312.
    Node& node = Child(parent, "Goal", {700, 56});
    return AddText(node, 36, BROWN, false, {}, engine::TextAnchor::MiddleLeft);
}

// The icon starts with the `on` sprite, and the button gets both ids together with the image so
// that it can swap them. The aspect is preserved so that a sprite of other proportions is not
// stretched into the square.
UIGameSettingsButton& SettingsButton(Node& panel, const char* name, SettingsButtonType type, const char* on,
                                     const char* off) {
    Node& node = Child(panel, name, {112, 112});
    AddImage(node, Sprite("button_round_blue", {0.12f, 0.53f, 0.9f, 1}));
    Node& icon = Child(node, "Icon", {76, 76});
    engine::Image& image = AddImage(icon, Sprite(on, Color::White(), false, true), false);
    image.SetPreserveAspect(true);
    auto& button = node.AddComponent<UIGameSettingsButton>();
    button.Setup(type, on, off, &image);
    return button;
}

// Fills `parts` while the tree grows and gives it to UIGameScreen in the last line. The order of
// the blocks is the drawing order: background, picture area, bottom, header, quests panel. Moving
// a block changes what covers what.
void BuildGameScreen(Node& root) {
    root.Stretch();
    UIGameScreen::Parts parts;
    Node& backdrop = Stretched(root, "Background");
    AddImage(backdrop, Sprite("game_background", {0.98f, 0.91f, 0.76f, 1}), true);

    // The picture area.
    const float areaHeight = 2 * PICTURE_HEIGHT;
    // The frame is 20 units larger than the area both ways and starts 10 higher, which leaves a
    // border of 10 on every side: 1060 x 1476 with its top at -110, around an area whose top is at
    // -120.
    Node& frame = Child(root, "PictureFrame", {PICTURE_WIDTH + 20, areaHeight + 20}, {0, -HEADER_HEIGHT + 10},
                        {0.5f, 1}, {0.5f, 1});
    AddImage(frame, Sprite("picture_frame", BROWN, true), false);
    Node& area =
        Child(root, "Pictures", {PICTURE_WIDTH, areaHeight}, {0, -HEADER_HEIGHT}, {0.5f, 1}, {0.5f, 1});
    // Clips the whole area, so a holder that is moved out of it does not show over the header or
    // the bottom.
    area.AddComponent<engine::RectMask>();
    Node& container = Child(area, "Container", {PICTURE_WIDTH, areaHeight});
    parts.pictureTransform = &container;
    parts.pictureHolder = BuildHolder;

    // BuildHolder looks for a child called "ZoomBar" in the parent of the container it builds
    // into, which is this area. The bar must therefore exist before the first holder is made, or
    // that holder's zoom goes untracked. Made after the container, it is also drawn over the
    // pictures.
    BuildZoomBar(area);

    Node& idNode = Child(area, "PictureId", {420, 40}, {-14, 10}, {1, 0}, {1, 0});
    parts.pictureResKey = &AddText(idNode, 26, {1, 1, 1, 0.75f}, false, {}, engine::TextAnchor::MiddleRight);

    // The lock stretches over the picture area alone, so the header and the bottom stay uncovered.
    // It comes after the container, the zoom bar and the picture id, and so lies over all three.
    // The timer text is only a first value.
    Node& lockNode = Stretched(area, "Lock");
    AddImage(lockNode, Sprite("lock_overlay", {0.1f, 0.08f, 0.12f, 0.72f}), true);
    Node& lockIcon = Child(lockNode, "Icon", {220, 220}, {0, 170});
    AddImage(lockIcon, Sprite("icon_lock", {0.9f, 0.22f, 0.21f, 1}, false, true), false);
    Node& lockTimer = Child(lockNode, "Timer", {400, 140}, {0, -20});
    engine::Text& lockTimerText = AddText(lockTimer, 120, Color::White(), true, "00:05");
    Node& tries = Child(lockNode, "Tries", {900, 150}, {0, -180});
    engine::Text& triesText = AddText(tries, 46, Color::White(), false);
    triesText.SetWrap(true);
    auto& lock = lockNode.AddComponent<UIGameplayLock>();
    lock.Setup(&lockNode, &lockTimerText, &triesText);
    parts.lock = &lock;

    Node& done = Stretched(area, "CompleteAnimation");
    auto& doneGroup = done.AddComponent<engine::CanvasGroup>();
    Node& doneBg = Stretched(done, "Background");
    engine::Image& doneBgImage = AddImage(doneBg, Sprite("complete_glow", {1, 1, 1, 0.35f}), true);
    Node& check = Child(done, "Check", {360, 360});
    engine::Image& checkImage =
        AddImage(check, Sprite("check_mark", {0.3f, 0.75f, 0.3f, 1}, false, true), false);
    auto& animation = done.AddComponent<UIPictureAnimation>();
    animation.Setup(&doneBgImage, &checkImage, &doneGroup);
    // Starts hidden, since its glow and check mark would otherwise lie over the first picture and
    // the lock.
    done.SetActive(false);
    parts.completePictureAnimation = &animation;

    // The bottom: progress, panels, stars, hint and quests.
    Node& bottom = root.CreateChild("Bottom");
    // Anchored to both lower corners, so it spans the full width; its height is what the header
    // and the pictures leave: 1920 - 120 - 1456 = 344.
    bottom.SetRect({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 1920 - HEADER_HEIGHT - areaHeight});
    Node& progress = Child(bottom, "Progress", {400, 80}, {0, -18}, {0.5f, 1}, {0.5f, 1});
    engine::Image& progressBg =
        AddImage(progress, Sprite("progress_win", {0.3f, 0.62f, 0.28f, 1}, true), false);
    Node& leftNode = Child(progress, "Left", {100, 70}, {20, 0}, {0, 0.5f}, {0, 0.5f});
    engine::Text& left = AddText(leftNode, 56, Color::White(), true, "0");
    Node& dots = Child(progress, "Dots", {30, 30}, {130, 0}, {0, 0.5f}, {0, 0.5f});
    dots.SetLocalScale(1.6f);
    UIStageProgress& dotRow = AddDotRow(dots);
    auto& current = progress.AddComponent<UICurrentPictureProgress>();
    // The background begins with the win sprite, and the component also gets the lose id so that
    // it can switch the image between them.
    current.Setup(&left, &progressBg, &dotRow, "progress_win", "progress_lose");
    parts.currentPictureProgress = &current;

    Node& scores = Child(bottom, "Scores", PANEL_SIZE, {24, -112}, {0, 1}, {0, 1});
    // At half scale a 640 x 150 panel covers 320 x 75 units. The first one starts 14 units under
    // the progress row, which ends at 18 + 80 = 98.
    scores.SetLocalScale(0.5f);
    parts.rankManager = &scores.AddComponent<UIRankManager>();
    parts.userScoreElementTemplate = [](Node& parent) -> UIUserScoreElement& {
        auto& panel = BuildScorePanel<UIUserScoreElement>(parent, true);
        // Layout() gives back the parts stored by Setup, so this line has to follow
        // BuildScorePanel. The user's panel needs the extra pointer to its background; the bots'
        // panels do without it.
        panel._nonLeagueBg = panel.Layout().background;
        return panel;
    };
    parts.botScoreElementTemplate = [](Node& parent) -> UIBotScoreElement& {
        return BuildScorePanel<UIBotScoreElement>(parent, false);
    };

    Node& starBar = Child(bottom, "Stars", {400, 40}, {-64, -140}, {1, 1}, {1, 1});
    AddImage(starBar, Sprite("star_bar_bg", {0.42f, 0.3f, 0.26f, 1}, true), false);
    Node& fillNode = Stretched(starBar, "Fill");
    engine::Image& fill = AddImage(fillNode, Sprite("star_bar_fill", {1, 0.8f, 0.2f, 1}), false);
    // A filled image shows only the given share of itself, so an amount of 0 makes the bar start
    // empty.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    fill.SetFillAmount(0);
    // The stars are kept in picture order: entry 0 is "Star_1". They are all made at the middle of
    // the bar, and no place along it is set here.
    std::vector<engine::Image*> stars;
    for (int i = 0; i < UIGameScreen::MAX_PICTURES; ++i) {
        Node& star = Child(starBar, "Star_" + std::to_string(i + 1), {84, 84});
        stars.push_back(&AddImage(star, Sprite("gameplay_star", {1, 0.84f, 0.25f, 1}, false, true), false));
    }
    auto& starsComponent = starBar.AddComponent<UIGameplayStars>();
    starsComponent.Setup(&fill, std::move(stars), nullptr);
    parts.stars = &starsComponent;

    // Both lower buttons are placed from the right edge: the quests button covers 34 to 164 units
    // from it and the hint starts at 184, a gap of 20.
    Node& hint = Child(bottom, "Hint", {270, 130}, {-184, 34}, {1, 0}, {1, 0});
    AddImage(hint, Sprite("hint_button", {0.98f, 0.55f, 0.0f, 1}, true));
    Node& bulb = Child(hint, "Icon", {90, 90}, {20, 4}, {0, 0.5f}, {0, 0.5f});
    AddImage(bulb, Sprite("icon_hint", {1, 0.95f, 0.5f, 1}, false, true), false);
    Node& costNode = Child(hint, "Cost", {90, 80}, {-72, 4}, {1, 0.5f}, {1, 0.5f});
    parts.hintCostLabel = &AddText(costNode, 50, Color::White(), true, "0", engine::TextAnchor::MiddleRight);
    Node& coin = Child(hint, "Coin", {54, 54}, {-14, 4}, {1, 0.5f}, {1, 0.5f});
    AddImage(coin, Sprite("icon_soft", {1, 0.76f, 0.03f, 1}, false, true), false);
    parts.hintButton = &hint.AddComponent<SimpleButton>();

    Node& questsButton = Child(bottom, "Quests", {130, 130}, {-34, 34}, {1, 0}, {1, 0});
    AddImage(questsButton, Sprite("button_round_blue", {0.12f, 0.53f, 0.9f, 1}));
    Node& questsIcon = Child(questsButton, "Icon", {84, 84});
    AddImage(questsIcon, Sprite("icon_quests", Color::White(), false, true), false);
    // The toggle is added now but set up only near the end of this function, because the panel it
    // opens has to be created last to lie over everything else.
    auto& questsToggle = questsButton.AddComponent<UIGameWindowToggle>();
    parts.questButton = &questsToggle;

    // The header, drawn over the pictures' top edge.
    Node& header = root.CreateChild("Header");
    header.SetRect({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, HEADER_HEIGHT});
    AddImage(header, Sprite("game_header", {0.47f, 0.31f, 0.22f, 1}, true), true);
    Node& episode = Child(header, "Episode", {320, 80}, {30, 0}, {0, 0.5f}, {0, 0.5f});
    parts.episodeLabel = &AddText(episode, 42, CREAM, true, {}, engine::TextAnchor::MiddleLeft);
    // Spreads the labels evenly about the parent's centre and appends them in picture order. Four
    // labels 56 apart, for example, would stand at -84, -28, 28 and 84. The division by 2.0f
    // matters: an integer division would turn the middle 1.5 into 1 and push an even-numbered row
    // half a step to the right.
    auto indices = [](Node& parent, float spacing, std::vector<engine::Text*>& out) {
        for (int i = 0; i < UIGameScreen::MAX_PICTURES; ++i) {
            const float x = (static_cast<float>(i) - (UIGameScreen::MAX_PICTURES - 1) / 2.0f) * spacing;
            Node& node = Child(parent, "Index_" + std::to_string(i + 1), {spacing, 70}, {x, 0});
            out.push_back(&AddText(node, 46, CREAM, true, std::to_string(i + 1)));
        }
    };
    // The variants with and without the timer are both built, each with its own list of labels.
    // Neither is hidden here; the screen gets both nodes to choose from.
    Node& withTimer = Child(header, "CounterWithTimer", {560, 100}, {60, 0});
    Node& clock = Child(withTimer, "Clock", {78, 78}, {-220, 0});
    AddImage(clock, Sprite("timer_clock", {0.95f, 0.95f, 0.95f, 1}, false, true), false);
    Node& timerNode = Child(withTimer, "Timer", {150, 70}, {-100, 0});
    parts.matchTimer = &AddText(timerNode, 48, Color::White(), true, "00:00");
    Node& timerIndices = Child(withTimer, "Indices", {300, 70}, {130, 0});
    // The timer variant's colours are meant for a light ground.
    AddImage(timerIndices, Sprite("panel_light", CREAM, true), false).SetColor({1, 0.97f, 0.9f, 0.92f});
    indices(timerIndices, 56, parts.pictureIndeciesWithTimer);
    parts.clockIcon = &clock;
    parts.pictureCounterWithTimer = &withTimer;
    Node& withoutTimer = Child(header, "CounterWithoutTimer", {400, 100}, {0, 0});
    indices(withoutTimer, 64, parts.pictureIndeciesWithoutTimer);
    parts.pictureCounterWithoutTimer = &withoutTimer;

    Node& settings = Child(header, "Settings", {96, 96}, {-24, 0}, {1, 0.5f}, {1, 0.5f});
    AddImage(settings, Sprite("button_round_orange", {0.98f, 0.55f, 0.0f, 1}));
    Node& gear = Child(settings, "Icon", {64, 64});
    AddImage(gear, Sprite("icon_settings", Color::White(), false, true), false);
    // Anchored at the header's lower right corner with its own upper right corner as pivot, the
    // menu hangs down from the header over the pictures. The side padding of 19 leaves 112 of the
    // 150 units, exactly a button's width.
    Node& menu = Child(header, "SettingsPanel", {150, 400}, {-10, 0}, {1, 0}, {1, 1});
    AddImage(menu, Sprite("panel_dark", {0.36f, 0.25f, 0.22f, 0.92f}, true), true);
    auto& column = menu.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 14;
    column.padding = {19, 19, 20, 20};
    column.childAlignment = engine::TextAnchor::UpperCenter;
    parts.settingsButtons.push_back(&SettingsButton(menu, "Sounds", SettingsButtonType::SOUNDS,
                                                    "settings_sounds_on", "settings_sounds_off"));
    parts.settingsButtons.push_back(
        &SettingsButton(menu, "Music", SettingsButtonType::MUSIC, "settings_music_on", "settings_music_off"));
    // Leaving has no on and off state, so both ids are the same and the icon cannot change.
    parts.settingsButtons.push_back(
        &SettingsButton(menu, "Leave", SettingsButtonType::LEAVE_GAME, "settings_leave", "settings_leave"));
    settings.AddComponent<UIGameWindowToggle>().Setup(&menu, ToggleMode::SCALE);

    // The quests panel, over everything when open.
    Node& questsPanel =
        Child(root, "QuestsPanel", {780, 460}, {-30, 1920 - HEADER_HEIGHT - areaHeight + 20}, {1, 0}, {1, 0});
    // With the lower right corner as pivot, scaling the panel makes it grow from the corner
    // nearest the quests button. Its lower edge is at 364, which is 20 above the bottom block.
    questsPanel.SetPivot({1, 0});
    AddImage(questsPanel, Sprite("popup_background", CREAM, true), true);
    Node& questsTitle = Child(questsPanel, "Title", {700, 70}, {0, -24}, {0.5f, 1}, {0.5f, 1});
    AddText(questsTitle, 44, BROWN, true, UIServices::Localize("quests_label"));
    Node& questsTimer = Child(questsPanel, "Timer", {700, 50}, {0, -92}, {0.5f, 1}, {0.5f, 1});
    parts.questsTimer = &AddText(questsTimer, 36, {0.6f, 0.45f, 0.35f, 1}, false);
    Node& goals = Child(questsPanel, "Content", {700, 300}, {0, 24}, {0.5f, 0}, {0.5f, 0});
    auto& goalsColumn = goals.AddComponent<engine::VerticalLayoutGroup>();
    goalsColumn.spacing = 8;
    goalsColumn.childAlignment = engine::TextAnchor::UpperLeft;
    parts.content = &goals;
    parts.uiQuestRewardTemplate = QuestEntry;
    questsToggle.Setup(&questsPanel, ToggleMode::SCALE);

    auto& landscape = root.AddComponent<UIGameScreenLandscape>();
    // The six nodes are matched by position and share one type, so swapping two would still
    // compile. They must all exist by now, hence the place after the quests panel.
    landscape.Setup({&root, &frame, &area, &container, &bottom, &questsPanel});
    parts.landscape = &landscape;
    root.AddComponent<UIGameScreen>().Setup(std::move(parts));
}

// --- popups --------------------------------------------------------------------------------------

UIDuelUserView& DuelSide(Node& body, const char* name, float x, std::vector<engine::Text*>& tinted) {
    // Builds one half of the duel. The name joins `tinted`, the list of texts that can be
    // recoloured, while the level is left out and keeps its brown.
    Node& side = Child(body, name, {400, 420}, {x, 200});
    Node& avatar = Child(side, "Avatar", {260, 260}, {0, 60});
    engine::Image& avatarImage =
        AddImage(avatar, Sprite("icon_element_1", {0.85f, 0.8f, 0.75f, 1}, false, true), false);
    Node& ring = Child(avatar, "Frame", {292, 292});
    AddImage(ring, Sprite("avatar_frame", {0, 0, 0, 0}), false);
    Node& nameNode = Child(side, "Name", {400, 70}, {0, -140});
    engine::Text& nameText = AddText(nameNode, 48, BROWN, true);
    tinted.push_back(&nameText);
    Node& level = Child(side, "Level", {400, 50}, {0, -190});
    engine::Text& levelText = AddText(level, 34, BROWN, false);
    auto& view = side.AddComponent<UIDuelUserView>();
    view.Setup(&nameText, &levelText, &avatarImage);
    return view;
}

void BuildDuelPopup(Node& root) {
    Node& body = PopupBody(root, {980, 1200}, {0, 40});
    UIDuelPopup::Parts parts;
    // The group sits on the popup's root, so it acts on the whole popup and not just on the body.
    parts.group = &root.AddComponent<engine::CanvasGroup>();
    Node& back = Stretched(body, "Back");
    AddImage(back, Sprite("duel_back", CREAM, true), true);
    Node& rareBack = Stretched(body, "RareBack");
    AddImage(rareBack, Sprite("duel_back_rare", {0.8f, 0.84f, 0.98f, 1}, true), true);
    // Both backs have the body's full size and lie behind the content. The rare one is on top of
    // the plain one and would hide it if it started active.
    rareBack.SetActive(false);
    parts.back = &back;
    parts.rareBack = &rareBack;
    parts.player = &DuelSide(body, "Player", -240, parts.textsToColor);
    parts.opponent = &DuelSide(body, "Opponent", 240, parts.textsToColor);
    // Placed at 260, the height of the avatars' centres (the sides stand at 200, the avatars 60
    // above that).
    Node& vs = Child(body, "Versus", {200, 160}, {0, 260});
    AddImage(vs, Sprite("duel_vs", {0, 0, 0, 0}, false, true), false);
    parts.textsToColor.push_back(&AddText(vs, 96, BROWN, true, "VS"));

    // Builds an icon with a number beside it and also adds the number to the texts to recolour. It
    // writes to `parts`, so it may be used only before `parts` is moved away below.
    auto condition = [&](const char* name, float x, const char* icon) -> engine::Text& {
        Node& node = Child(body, name, {300, 110}, {x, -90});
        Node& iconNode = Child(node, "Icon", {90, 90}, {-60, 0});
        AddImage(iconNode, Sprite(icon, BROWN, false, true), false);
        Node& text = Child(node, "Value", {120, 100}, {60, 0});
        engine::Text& t = AddText(text, 72, BROWN, true, "0");
        parts.textsToColor.push_back(&t);
        return t;
    };
    parts.pictureConditionText = &condition("Pictures", -190, "icon_pictures");
    parts.differencesConditionText = &condition("Differences", 190, "icon_differences");
    for (int i = 0; i < DUEL_ROWS; ++i) {
        // The rows go down from -200 in steps of 46, the fifth at -384. Scaled by 1.3, a node of
        // 30 is 39 high, which leaves 7 between rows. All start hidden, so a row without a picture
        // shows nothing until it is switched on.
        Node& rowNode = Child(body, "Row_" + std::to_string(i + 1), {30, 30}, {0, -200 - 46.0f * i});
        rowNode.SetLocalScale(1.3f);
        parts.stageProgresses.push_back(&AddDotRow(rowNode));
        rowNode.SetActive(false);
    }
    Node& clock = Child(body, "Clock", {96, 96}, {-250, -480});
    AddImage(clock, Sprite("timer_clock", BROWN, false, true), false);
    parts.clock = &clock;
    // The countdown starts right of the clock and has room for the longer languages.
    Node& startsIn = Child(body, "StartsIn", {600, 90}, {100, -480});
    // The label is centred at 100 and 600 wide, so it starts at -200, just past the clock's right
    // edge at -202, and ends at 400, inside the body's 490.
    parts.startsInLabel = &AddText(startsIn, 48, BROWN, true, {}, engine::TextAnchor::MiddleLeft);
    parts.textsToColor.push_back(parts.startsInLabel);
    root.AddComponent<UIDuelPopup>().Setup(std::move(parts));
}

void BuildPenaltyPopup(Node& root) {
    Node& body = PopupBody(root, {900, 860}, {0, 40});
    AddImage(body, Sprite("penalty_popup", CREAM, true), true);
    // Anchored to the body's top edge by its own centre, the ribbon straddles that edge: 48 of its
    // 120 units stand above it and 72 below.
    Node& header = Child(body, "Header", {660, 120}, {0, -12}, {0.5f, 1}, {0.5f, 0.5f});
    AddImage(header, Sprite("header_ribbon", {0.9f, 0.22f, 0.21f, 1}, true), false);
    Node& title = Child(header, "Title", {580, 100}, {0, 6});
    AddText(title, 54, Color::White(), true, UIServices::Localize("warning"));
    Node& icon = Child(body, "Icon", {200, 200}, {0, 170});
    AddImage(icon, Sprite("icon_lock", {0.9f, 0.22f, 0.21f, 1}, false, true), false);
    Node& message = Child(body, "Description", {800, 230}, {0, -40});
    auto& text = AddText(message, 42, BROWN, false);
    // The message is set by the popup and has no fixed length, so it wraps within its 800 units.
    text.SetWrap(true);

    Node& buttons = Child(body, "Buttons", {820, 170}, {0, 60}, {0.5f, 0}, {0.5f, 0});
    Node& cancel = Child(buttons, "Cancel", {300, 150}, {-200, 0});
    AddImage(cancel, Sprite("button_grey", {0.62f, 0.62f, 0.62f, 1}, true));
    Node& cancelIcon = Child(cancel, "Icon", {84, 84});
    AddImage(cancelIcon, Sprite("icon_close", {0.9f, 0.22f, 0.21f, 1}, false, true), false);
    auto& cancelButton = cancel.AddComponent<SimpleButton>();
    Node& pay = Child(buttons, "Confirm", {380, 150}, {170, 0});
    AddImage(pay, Sprite("button_green", {0.26f, 0.63f, 0.28f, 1}, true));
    Node& price = Child(pay, "Price", {160, 100}, {-40, 4});
    engine::Text& priceText = AddText(price, 60, Color::White(), true, "0", engine::TextAnchor::MiddleRight);
    Node& coin = Child(pay, "Coin", {76, 76}, {80, 4});
    AddImage(coin, Sprite("icon_soft", {1, 0.76f, 0.03f, 1}, false, true), false);
    auto& payButton = pay.AddComponent<SimpleButton>();
    // The paying button comes first and the cancelling one second. Both have the same type, so a
    // swap would compile and exchange what the two buttons do.
    root.AddComponent<UIPenaltyPopup>().Setup(&payButton, &cancelButton, &priceText, &text);
}

}  // namespace

// Registers the screen and the popups with the nodes and components they must contain. Pieces such
// as score panels and holders get no path of their own, as they reach the screen through `parts`.
void Register(engine::TemplateRegistry& registry) {
    // The paths below follow the node names given in BuildGameScreen, from the root down; a node
    // that is renamed or moved there needs its path changed here.
    registry.Register(UIGameScreenController::WINDOW_PATH, BuildGameScreen)
        .Requires<UIGameScreen>("", "UIGameScreen")
        .Requires("Pictures/Container")
        .Requires<UIGameplayLock>("Pictures/Lock", "UIGameplayLock")
        .Requires<UIPictureAnimation>("Pictures/CompleteAnimation", "UIPictureAnimation")
        .Requires<UICurrentPictureProgress>("Bottom/Progress", "UICurrentPictureProgress")
        .Requires<UIRankManager>("Bottom/Scores", "UIRankManager")
        .Requires<UIGameplayStars>("Bottom/Stars", "UIGameplayStars")
        .Requires<SimpleButton>("Bottom/Hint", "SimpleButton")
        .Requires<UIGameWindowToggle>("Bottom/Quests", "UIGameWindowToggle")
        .Requires<UIGameWindowToggle>("Header/Settings", "UIGameWindowToggle");
    // "Body" is the node that PopupBody makes; the names under it are those passed to DuelSide.
    registry.Register(DUEL_POPUP, BuildDuelPopup)
        .Requires<UIDuelPopup>("", "UIDuelPopup")
        .Requires<UIDuelUserView>("Body/Player", "UIDuelUserView")
        .Requires<UIDuelUserView>("Body/Opponent", "UIDuelUserView");
    registry.Register(PENALTY_POPUP, BuildPenaltyPopup)
        .Requires<UIPenaltyPopup>("", "UIPenaltyPopup")
        .Requires<SimpleButton>("Body/Buttons/Confirm", "SimpleButton")
        .Requires<SimpleButton>("Body/Buttons/Cancel", "SimpleButton");
    // The result popup goes into the same registry, so a single call to this function covers the
    // popups that MatchFeature adds.
    ResultTemplates::Register(registry);
}

}  // namespace MatchTemplates
