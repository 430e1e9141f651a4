/*
 * Builds the node trees of the quest, daily bonus and league UI in code. Each builder creates
 * nodes from the outside in, collects pointers to those that will change, and hands them to the
 * component's Setup as its last step. Repeated pieces, such as a calendar day or a leaderboard
 * row, are not built with their popup or screen: their builder functions are stored in its parts,
 * to be called with a parent node. Register binds the top-level builders to resource paths and
 * lists the components each tree must contain, so the node names used here are part of that
 * contract.
 */
#include "progression/ProgressionTemplates.h"

#include <string>
#include <utility>

#include "core/IDailyRewardItem.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectMask.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "progression/UIDailyRewardItem.h"
#include "progression/UILeagueChangePopup.h"
#include "progression/UILeagueLvl.h"
#include "progression/UILeagueReward.h"
#include "progression/UILeagueScreen.h"
#include "progression/UILeagueScreenController.h"
#include "progression/UIPlayerInLeague.h"
#include "progression/UIQuestDayElement.h"
#include "progression/UIQuestElement.h"
#include "progression/UIQuestReward.h"
#include "progression/UIQuestsPopup.h"
#include "ui/SimpleButton.h"
#include "ui/UIBuild.h"
#include "ui/UIServices.h"

namespace ProgressionTemplates {
namespace {

using namespace UIBuild;

// Returns the node rather than its image, because the quests popup needs both: it fetches the
// Image for its parts and later reorders the node among its siblings.
Node& Coin(Node& parent, const std::string& name, Vec2 size, Vec2 position = {}) {
    Node& coin = Child(parent, name, size, position);
    AddImage(coin, Sprite("icon_soft", GOLD, false, true), false);
    return coin;
}

// --- the quests popup ---------------------------------------------------------------------------

constexpr Vec2 DAY_SIZE{170, 210};
// Three goals stacked with the popup's spacing of 16 take 3 * 170 + 2 * 16 = 542 units, which fits
// the 560-unit Goals column; a fourth would not fit. Change this height and that column together.
constexpr Vec2 GOAL_SIZE{880, 170};

// Builds all the looks of a day on top of one another, each filling the root. Nothing is hidden
// here, so choosing the visible look is left to the component, which receives every panel with its
// status.
UIQuestDayElement& BuildDay(Node& parent) {
    Node& root = Child(parent, "Day", DAY_SIZE);
    std::vector<QuestDayElementPanel> panels;
    std::vector<engine::Text*> days, rewards;
    struct Look {
        QuestStatus status;
        const char* sprite;
        Color colour;
        Color text;
    };
    // One pass fills the panels, day texts and reward texts, so an index means the same look in
    // all three lists: 0 is Completed, 1 Current, 2 Future. Keep the three push_backs in step when
    // adding a look.
    for (const Look& look :
         {Look{QuestStatus::Completed, "quest_day_completed", {0.55f, 0.78f, 0.45f, 1}, Color::White()},
          Look{QuestStatus::Current, "quest_day_current", {1, 0.82f, 0.35f, 1}, BROWN},
          Look{QuestStatus::Future, "quest_day_future", {0.86f, 0.8f, 0.72f, 1}, BROWN}}) {
        Node& panel = Stretched(root, look.status == QuestStatus::Completed ? "Completed"
                                      : look.status == QuestStatus::Current ? "Current"
                                                                            : "Future");
        AddImage(panel, Sprite(look.sprite, look.colour, true), false);
        Node& day = Child(panel, "DayText", {160, 50}, {0, -34}, {0.5f, 1}, {0.5f, 0.5f});
        days.push_back(&AddText(day, 34, look.text, true));
        Coin(panel, "Coin", {70, 70}, {0, 6});
        Node& reward = Child(panel, "Reward", {160, 50}, {0, 34}, {0.5f, 0}, {0.5f, 0.5f});
        rewards.push_back(&AddText(reward, 36, look.text, true));
        if (look.status == QuestStatus::Completed) {
            Node& check = Child(panel, "Check", {56, 56}, {34, -8});
            AddImage(check, Sprite("icon_check", GREEN, false, true), false);
        }
        // The fields are filled by position: panel, status, then the cached fading group, which
        // stays null until CanvasGroup() is first called.
        panels.push_back({&panel, look.status, nullptr});
    }
    auto& element = root.AddComponent<UIQuestDayElement>();
    element.Setup(std::move(panels), std::move(days), std::move(rewards));
    return element;
}

// Each of the two goal looks carries its own badge, and each badge again has two looks, so one
// goal holds four sets of icon, current count and maximum. A value that must appear in whichever
// look is shown has to be written to all of its copies.
UIQuestElement& BuildGoal(Node& parent) {
    Node& root = Child(parent, "Goal", GOAL_SIZE);
    std::vector<QuestElementPanel> panels;
    for (QuestElementPanelType type : {QuestElementPanelType::Inprogress, QuestElementPanelType::Completed}) {
        const bool done = type == QuestElementPanelType::Completed;
        Node& panel = Stretched(root, done ? "Completed" : "Inprogress");
        AddImage(panel,
                 Sprite(done ? "quest_goal_done" : "quest_goal_panel",
                        done ? Color{0.82f, 0.93f, 0.76f, 1} : Color{0.98f, 0.93f, 0.84f, 1}, true),
                 false);
        // Across the 880-unit panel the badge covers 14 to 164, the description 180 to 740 and, in
        // the completed look, the check 760 to 850. Widening one of them means moving its
        // neighbours.
        Node& badgeNode = Child(panel, "Badge", {150, 150}, {14, 0}, {0, 0.5f}, {0, 0.5f});
        std::vector<QuestRewardPanel> badgePanels;
        for (QuestRewardPanelType badgeType :
             {QuestRewardPanelType::Completed, QuestRewardPanelType::Current}) {
            const bool full = badgeType == QuestRewardPanelType::Completed;
            Node& look = Stretched(badgeNode, full ? "Completed" : "Current");
            Node& iconNode = Child(look, "Icon", {110, 110}, {0, 12});
            engine::Image& icon =
                AddImage(iconNode, Sprite("find_differences_icon", GOLD, false, true), false);
            Node& counts = Child(look, "Counts", {150, 44}, {0, 0}, {0.5f, 0}, {0.5f, 0});
            // The two numbers grow away from the slash. The slash is 24 wide and centred, so it
            // covers -12 to 12; this node is pinned by its right edge at -12 with right-aligned
            // text, and Max by its left edge at 12 with left-aligned text. Counts of different
            // lengths thus leave the slash in place.
            Node& current = Child(counts, "Current", {66, 44}, {-12, 0}, {0.5f, 0.5f}, {1, 0.5f});
            engine::Text& currentText =
                AddText(current, 34, full ? GREEN : BROWN, true, "0", engine::TextAnchor::MiddleRight);
            Node& slash = Child(counts, "Slash", {24, 44});
            AddText(slash, 34, BROWN, true, "/");
            Node& max = Child(counts, "Max", {66, 44}, {12, 0}, {0.5f, 0.5f}, {0, 0.5f});
            engine::Text& maxText = AddText(max, 34, BROWN, true, "0", engine::TextAnchor::MiddleLeft);
            badgePanels.push_back({&look, badgeType, &currentText, &maxText, &icon});
        }
        auto& badge = badgeNode.AddComponent<UIQuestReward>();
        badge.Setup(std::move(badgePanels));
        Node& textNode = Child(panel, "Description", {560, 120}, {180, 0}, {0, 0.5f}, {0, 0.5f});
        engine::Text& text = AddText(textNode, 38, BROWN, false, {}, engine::TextAnchor::MiddleLeft);
        text.SetWrap(true);
        if (done) {
            Node& check = Child(panel, "Check", {90, 90}, {-30, 0}, {1, 0.5f}, {1, 0.5f});
            AddImage(check, Sprite("icon_check", GREEN, false, true), false);
        }
        // QuestElementPanel starts with the type and then the panel, the reverse of the day panel
        // above; the initialiser is positional, so the order must follow the struct.
        panels.push_back({type, &panel, &badge, &text});
    }
    auto& element = root.AddComponent<UIQuestElement>();
    element.Setup(std::move(panels));
    return element;
}

// From the top of the 1560-unit body, the calendar covers 300 to 540, the goals title 580 to 650
// and the goals 660 to 1220. Play is pinned to the bottom and begins at 1560 - 60 - 160 = 1340,
// leaving 120 units free above it.
void BuildQuestsPopup(Node& root) {
    Node& body = PopupFrame(root, {1000, 1560});
    UIServices::Localized(RibbonHeader(body, RIBBON_BLUE), "quests_label");
    UIQuestsPopup::Parts parts;
    parts.cancelButton = &RoundCloseButton(body);

    // The balance.
    Node& balance = BalancePlate(body, {300, 90});
    Node& coin = Coin(balance, "Coin", {80, 80}, {-100, 0});
    parts.coinImage = coin.GetComponent<engine::Image>();
    Node& amount = Child(balance, "Amount", {190, 80}, {40, 0});
    parts.balance = &AddText(amount, 46, Color::White(), true, "0", engine::TextAnchor::MiddleLeft);
    Node& tab = Child(balance, "CoinsTab", {300, 90});
    // The colour passed to Sprite is only the fallback for a missing sprite, so the translucent
    // yellow is set on the image as well; otherwise a real white sprite would show untinted.
    AddImage(tab, Sprite("white", {1, 0.9f, 0.4f, 0.35f}, true), false).SetColor({1, 0.9f, 0.4f, 0.35f});
    parts.coinsTab = &tab.AddComponent<engine::CanvasGroup>();
    // The tab was added after the coin and covers the whole plate. Moving the coin to the end of
    // the sibling order draws it over the tab's tint.
    coin.SetAsLastSibling();

    // The timer.
    Node& timer = Child(body, "Timer", {380, 90}, {-40, -150}, {1, 1}, {1, 1});
    Node& clock = Child(timer, "Clock", {70, 70}, {-140, 0});
    AddImage(clock, Sprite("icon_timer", BROWN, false, true), false);
    Node& timerText = Child(timer, "Text", {280, 80}, {40, 0});
    parts.timer = &AddText(timerText, 46, BROWN, true, "00h00m", engine::TextAnchor::MiddleLeft);

    // The calendar: a scrolled row of days.
    Node& calendar = Child(body, "Calendar", {920, 240}, {0, -300}, {0.5f, 1}, {0.5f, 1});
    Node& viewport = Stretched(calendar, "Viewport");
    // The mask sits on the viewport and the days are its child, so days that reach past the
    // calendar are clipped. Five days take 5 * 170 + 4 * 12 = 898 of the 920 units; a sixth brings
    // the row to 1080 and has to be scrolled to.
    viewport.AddComponent<engine::RectMask>();
    // Anchor and pivot are both on the left edge, so the row starts at the first day and extends
    // to the right.
    Node& days = Child(viewport, "Days", {920, 230}, {0, 0}, {0, 0.5f}, {0, 0.5f});
    auto& row = days.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 12;
    row.childAlignment = engine::TextAnchor::MiddleLeft;
    auto& scroll = calendar.AddComponent<engine::ScrollView>();
    scroll.SetViewport(&viewport);
    scroll.SetContent(&days);
    parts.scrollRect = &scroll;
    parts.dayElementTransform = &days;
    // The builder is stored, not called: the calendar has no days when this template is finished.
    // The same holds for BuildGoal below.
    parts.uiQuestDayElement = BuildDay;

    // Today's goals.
    Node& goalsTitle = Child(body, "GoalsTitle", {880, 70}, {0, -580}, {0.5f, 1}, {0.5f, 1});
    UIServices::Localized(AddText(goalsTitle, 44, BROWN, true), "quests_today_label");
    Node& goals = Child(body, "Goals", {880, 560}, {0, -660}, {0.5f, 1}, {0.5f, 1});
    auto& column = goals.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 16;
    column.childAlignment = engine::TextAnchor::UpperCenter;
    parts.questElementTransform = &goals;
    parts.uiQuestElement = BuildGoal;

    // Play.
    Node& play = Child(body, "Play", {460, 160}, {0, 60}, {0.5f, 0}, {0.5f, 0});
    AddImage(play, Sprite("button_green", GREEN, true));
    Node& playText = Child(play, "Text", {400, 120}, {0, 6});
    UIServices::Localized(AddText(playText, 64, Color::White(), true), "play");
    parts.playButton = &play.AddComponent<SimpleButton>();

    // Makes a new coin on whatever layer the caller passes. It captures nothing, so it stays valid
    // after this builder returns, and nothing here removes the coin again.
    parts.coin = [](Node& layer) -> Node& {
        Node& flying = Child(layer, "FlyingCoin", {90, 90});
        AddImage(flying, Sprite("icon_soft", GOLD, false, true), false);
        return flying;
    };
    // The parts are moved into the component, so every pointer has to be set before this line.
    root.AddComponent<UIQuestsPopup>().Setup(std::move(parts));
}

// --- one day of the daily bonus ---------------------------------------------------------------

constexpr Vec2 DAILY_SIZE{124, 170};

// The root is handed in instead of being made by Child, so its centred anchors, pivot and size are
// set here first; the stretched panels take their size from it.
void BuildDailyRewardItem(Node& root) {
    root.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, DAILY_SIZE);
    std::vector<DailyRewardItemPanel> panels;
    std::vector<engine::Text*> counts, days;
    struct Look {
        DailyRewardItemPanelType type;
        const char* name;
        const char* sprite;
        Color colour;
    };
    // As with the quest days, panels, counts and days are filled in the same order, here Taken,
    // Available, Locked, and the looks overlap until the component picks one.
    for (const Look& look :
         {Look{DailyRewardItemPanelType::Taken, "Taken", "daily_day_taken", {0.55f, 0.78f, 0.45f, 1}},
          Look{DailyRewardItemPanelType::Available, "Available", "daily_day_available", {1, 0.82f, 0.35f, 1}},
          Look{DailyRewardItemPanelType::Locked, "Locked", "daily_day_locked", {0.8f, 0.74f, 0.68f, 1}}}) {
        Node& panel = Stretched(root, look.name);
        AddImage(panel, Sprite(look.sprite, look.colour, true), false);
        Node& day = Child(panel, "Day", {110, 40}, {0, -26}, {0.5f, 1}, {0.5f, 0.5f});
        days.push_back(
            &AddText(day, 30, look.type == DailyRewardItemPanelType::Taken ? Color::White() : BROWN, true));
        Coin(panel, "Coin", {60, 60}, {0, 4});
        Node& count = Child(panel, "Count", {110, 40}, {0, 26}, {0.5f, 0}, {0.5f, 0.5f});
        counts.push_back(
            &AddText(count, 30, look.type == DailyRewardItemPanelType::Taken ? Color::White() : BROWN, true));
        if (look.type == DailyRewardItemPanelType::Taken) {
            Node& check = Child(panel, "Check", {48, 48}, {28, -8});
            AddImage(check, Sprite("icon_check", GREEN, false, true), false);
        }
        panels.push_back({&panel, look.type, nullptr});
    }
    // One button serves all the looks, so it hangs on the root and not on a panel. Its centre is
    // 30 units below the root's bottom edge and it is 50 high, so it covers 5 to 55 units below
    // the item; a layout that places these items must leave that room.
    Node& take = Child(root, "Take", {110, 50}, {0, -30}, {0.5f, 0}, {0.5f, 0.5f});
    AddImage(take, Sprite("button_green", GREEN, true));
    auto& takeButton = take.AddComponent<SimpleButton>();
    root.AddComponent<UIDailyRewardItem>().Setup(std::move(panels), &takeButton, std::move(counts),
                                                 std::move(days));
}

// --- the league screen --------------------------------------------------------------------------

constexpr Vec2 RUNG_SIZE{170, 230};
constexpr Vec2 ROW_SIZE{960, 116};

// Only the background, level and reward are built once per look. Badge, unlock icon and lock exist
// once on the root and are added after the panels, so they lie over whichever look is shown.
UILeagueLvl& BuildRung(Node& parent) {
    Node& root = Child(parent, "Rung", RUNG_SIZE);
    std::vector<LeagueLblPanel> panels;
    struct Look {
        LeagueLvlPanelType type;
        const char* name;
        const char* sprite;
        Color colour;
    };
    for (const Look& look :
         {Look{LeagueLvlPanelType::Current, "Current", "league_rung_current", {1, 0.82f, 0.35f, 1}},
          Look{LeagueLvlPanelType::Past, "Past", "league_rung_past", {0.62f, 0.78f, 0.55f, 1}},
          Look{LeagueLvlPanelType::Locked, "Locked", "league_rung_locked", {0.7f, 0.68f, 0.66f, 1}}}) {
        Node& panel = Stretched(root, look.name);
        AddImage(panel, Sprite(look.sprite, look.colour, true), false);
        Node& level = Child(panel, "Level", {150, 44}, {0, -28}, {0.5f, 1}, {0.5f, 0.5f});
        engine::Text& levelText = AddText(level, 34, BROWN, true);
        Node& reward = Child(panel, "Reward", {150, 44}, {-12, 30}, {0.5f, 0}, {0.5f, 0.5f});
        engine::Text& rewardText = AddText(reward, 32, BROWN, true, {}, engine::TextAnchor::MiddleCenter);
        Node& star = Child(panel, "Star", {36, 36}, {-30, 30}, {1, 0}, {0.5f, 0.5f});
        AddImage(star, Sprite("star", GOLD, false, true), false);
        panels.push_back({&panel, look.type, &levelText, &rewardText});
    }
    // The rung's badge, and over its corner the item the league unlocks.
    Node& badgeNode = Child(root, "Badge", {124, 140}, {0, 2});
    engine::Image& badge =
        AddImage(badgeNode, Sprite("league_1", {0.8f, 0.55f, 0.25f, 1}, false, true), false);
    // The badge spans -62 to 62 across and -68 to 72 in height. This icon spans 10 to 82 and -70
    // to 2, which puts it over the badge's lower right corner and still within the rung's half
    // width of 85.
    Node& iconNode = Child(root, "Icon", {72, 72}, {46, -34});
    engine::Image& icon = AddImage(iconNode, Sprite("league_1", {0.8f, 0.55f, 0.25f, 1}, false, true), false);
    // Centred 16 units in from the top right corner with a half size of 28, so the lock sticks out
    // 12 units beyond the rung on both sides.
    Node& lock = Child(root, "Lock", {56, 56}, {-16, -16}, {1, 1}, {0.5f, 0.5f});
    AddImage(lock, Sprite("icon_lock", {0.4f, 0.38f, 0.36f, 1}, false, true), false);
    auto& rung = root.AddComponent<UILeagueLvl>();
    // The league_1 sprites above are only starting images; the component gets the icon and the
    // badge as separate pointers and can replace each on its own.
    rung.Setup(std::move(panels), &lock, &icon, &badge);
    return rung;
}

// The order of creation is the drawing order: the plain row image, the highlight over it, then the
// shield with the place number on top. Placing the highlight later would cover the texts and
// icons.
UIPlayerInLeague& BuildLeaderboardRow(Node& parent) {
    Node& root = Child(parent, "Row", ROW_SIZE);
    AddImage(root, Sprite("league_row", {0.98f, 0.93f, 0.84f, 1}, true), false);
    UIPlayerInLeague::Parts parts;
    Node& back = Stretched(root, "Highlight");
    parts.back = &AddImage(back, Sprite("league_row_player", {1, 0.84f, 0.4f, 1}, true), false);
    Node& shield = Child(root, "Shield", {86, 96}, {20, -8}, {0, 0.5f}, {0, 0.5f});
    parts.shield = &AddImage(shield, Sprite("league_place_1", GOLD, false, true), false);
    Node& place = Child(root, "Place", {86, 60}, {20, 0}, {0, 0.5f}, {0, 0.5f});
    parts.place = &AddText(place, 40, BROWN, true);
    Node& icon = Child(root, "Icon", {90, 90}, {130, 0}, {0, 0.5f}, {0, 0.5f});
    parts.profileIcon = &AddImage(icon, Sprite("icon_element_1", AVATAR, false, true), false);
    Node& name = Child(root, "Nickname", {420, 60}, {240, 0}, {0, 0.5f}, {0, 0.5f});
    parts.nickName = &AddText(name, 38, BROWN, true, {}, engine::TextAnchor::MiddleLeft);
    // Text and star share this parent, so the whole bonus can be shown or hidden through the
    // single node kept in parts.bonus.
    Node& bonus = Child(root, "Bonus", {130, 60}, {-230, 0}, {1, 0.5f}, {1, 0.5f});
    Node& bonusText = Child(bonus, "Text", {90, 60}, {-20, 0});
    parts.bonusText = &AddText(bonusText, 34, GREEN, true, {}, engine::TextAnchor::MiddleRight);
    Node& bonusStar = Child(bonus, "Star", {40, 40}, {-4, 0}, {1, 0.5f}, {1, 0.5f});
    AddImage(bonusStar, Sprite("star", GOLD, false, true), false);
    parts.bonus = &bonus;
    // The right-hand columns are measured from the right edge. In the 960-unit row the bonus ends
    // at 730, the medal count covers 730 to 880 and the medal icon 886 to 942.
    Node& medals = Child(root, "Medals", {150, 60}, {-80, 0}, {1, 0.5f}, {1, 0.5f});
    parts.medalsCount = &AddText(medals, 38, BROWN, true, {}, engine::TextAnchor::MiddleRight);
    Node& medal = Child(root, "Medal", {56, 56}, {-18, 0}, {1, 0.5f}, {1, 0.5f});
    AddImage(medal, Sprite("icon_medal", GOLD, false, true), false);
    auto& row = root.AddComponent<UIPlayerInLeague>();
    row.Setup(parts);
    return row;
}

// The header and ladder hang from the top and the leaderboard stands on the bottom, so a taller
// screen only widens the gap between them. The ladder ends 470 units from the top and the board
// reaches 1370 from the bottom, so they stay apart from a height of 1840 upwards.
void BuildLeagueScreen(Node& root) {
    root.Stretch();
    AddImage(root, Sprite("league_background", {0.35f, 0.6f, 0.85f, 1}), true);
    UILeagueScreen::Parts parts;
    Node& top = Child(root, "Header", {1080, 200}, {0, 0}, {0.5f, 1}, {0.5f, 1});
    Node& title = Child(top, "Title", {640, 100}, {0, -70}, {0.5f, 1}, {0.5f, 0.5f});
    parts.leagueTitle = &AddText(title, 64, Color::White(), true);
    parts.closeButton = &RoundCloseButton(top, {-30, -30});
    Node& help = Child(top, "Tooltip", {100, 100}, {30, -35}, {0, 1}, {0, 1});
    AddImage(help, Sprite("button_round_blue", BLUE, false, true));
    Node& helpText = Child(help, "Text", {80, 80});
    AddText(helpText, 56, Color::White(), true, "?");
    parts.tooltipButton = &help.AddComponent<SimpleButton>();
    Node& timer = Child(top, "Timer", {420, 70}, {0, -150}, {0.5f, 1}, {0.5f, 0.5f});
    AddImage(timer, Sprite("balance_back", DARK_PLATE, true), false);
    Node& clock = Child(timer, "Clock", {56, 56}, {-150, 0});
    AddImage(clock, Sprite("icon_timer", Color::White(), false, true), false);
    Node& timerText = Child(timer, "Text", {300, 60}, {30, 0});
    parts.timer = &AddText(timerText, 44, Color::White(), true, "00h00m");

    Node& ladder = Child(root, "Ladder", {1040, 250}, {0, -220}, {0.5f, 1}, {0.5f, 1});
    // There is no scroll view on the ladder, unlike the quest calendar, so the rungs must fit its
    // width of 1040. Five take 5 * 170 + 4 * 10 = 890 units; six would take 1070.
    auto& rungs = ladder.AddComponent<engine::HorizontalLayoutGroup>();
    rungs.spacing = 10;
    rungs.childAlignment = engine::TextAnchor::MiddleCenter;
    parts.lvlTransform = &ladder;
    parts.leagueLvlTemplate = BuildRung;

    Node& board = Child(root, "Leaderboard", {1000, 1330}, {0, 40}, {0.5f, 0}, {0.5f, 0});
    AddImage(board, Sprite("popup_background", CREAM, true), false);
    Node& rows = Child(board, "Rows", {960, 1300}, {0, -16}, {0.5f, 1}, {0.5f, 1});
    // Ten rows take 10 * 116 + 9 * 10 = 1250 of the 1300 units available; an eleventh would need
    // 1376.
    auto& column = rows.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 10;
    column.childAlignment = engine::TextAnchor::UpperCenter;
    parts.playersTransform = &rows;
    parts.uiPlayerInLeague = BuildLeaderboardRow;

    // Added last so that it covers the header, ladder and board. The note is its child and
    // therefore appears and disappears with it.
    Node& shade = Stretched(root, "TooltipShade");
    AddImage(shade, Sprite("white", DEEP_SHADOW), true).SetColor(DEEP_SHADOW);
    Node& note = Child(shade, "Text", {900, 400});
    auto& noteText = AddText(note, 44, Color::White(), true);
    noteText.SetWrap(true);
    UIServices::Localized(noteText, "league_tooltip");
    // The shade itself is the button, so a press anywhere on it counts. Its animations are turned
    // off because they would otherwise play on the full-screen shade and the note inside it.
    parts.tooltipShadow = &shade.AddComponent<SimpleButton>();
    parts.tooltipShadow->EnableAnimations(false);
    root.AddComponent<UILeagueScreen>().Setup(std::move(parts));
}

// --- the league-change popup --------------------------------------------------------------------

UILeagueReward& BuildLeagueRewardCard(Node& parent) {
    // Counts the cards already present to choose the side, before this card is added as a child.
    // Cards waiting to be destroyed are still in the child list, so they are skipped; otherwise
    // refilling the popup at once would put the first new card on the right.
    int index = 0;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (!parent.Child(i)->PendingDestroy()) ++index;
    // The first card is centred at -190 and covers -360 to -20, the second at 190 covers 20 to
    // 360, leaving a gap of 40. Every later card would also get 190 and land on the second.
    Node& root = Child(parent, "Reward", {340, 420}, {index == 0 ? -190.0f : 190.0f, 0});
    AddImage(root, Sprite("league_reward_card", {0.98f, 0.9f, 0.72f, 1}, true), false);
    UILeagueReward::Parts parts;
    Node& vanity = Stretched(root, "Vanity");
    Node& iconNode = Child(vanity, "Icon", {220, 220}, {0, 40});
    parts.vanityIcon = &AddImage(iconNode, Sprite("league_1", {0.8f, 0.55f, 0.25f, 1}, false, true), false);
    Node& name = Child(vanity, "Name", {320, 60}, {0, 50}, {0.5f, 0}, {0.5f, 0.5f});
    parts.vanityName = &AddText(name, 36, BROWN, true);
    Node& stars = Stretched(root, "Stars");
    Node& star = Child(stars, "Star", {180, 180}, {0, 60});
    AddImage(star, Sprite("star", GOLD, false, true), false);
    Node& count = Child(stars, "Count", {300, 70}, {0, 70}, {0.5f, 0}, {0.5f, 0.5f});
    parts.starsCount = &AddText(count, 50, BROWN, true);
    // Kept out of the panels list and passed as its own part, so it can be switched independently
    // of the vanity and stars panels.
    Node& possible = Stretched(root, "Possible");
    Node& possibleCount = Child(possible, "Count", {300, 50}, {0, -40}, {0.5f, 1}, {0.5f, 0.5f});
    parts.faleStarsCount = &AddText(possibleCount, 36, {0.6f, 0.5f, 0.45f, 1}, true);
    parts.possibleReward = &possible;
    // Added to the root after the panels, so one lock lies over either kind of reward.
    Node& lock = Child(root, "Lock", {100, 100}, {0, 40});
    AddImage(lock, Sprite("icon_lock", {0.4f, 0.38f, 0.36f, 1}, false, true), false);
    parts.lock = &lock;
    parts.panels = {{LeagueRewardPanelType::VanityReward, &vanity},
                    {LeagueRewardPanelType::StarsReward, &stars}};
    auto& card = root.AddComponent<UILeagueReward>();
    card.Setup(std::move(parts));
    return card;
}

void BuildLeagueChangePopup(Node& root) {
    Node& body = PopupFrame(root, {980, 1240});
    UILeagueChangePopup::Parts parts;
    // Unlike the quests popup, the header gets no localisation key here, and neither does the
    // description: both depend on the outcome, so only their texts are handed to the component.
    parts.resultTitle = &RibbonHeader(body, RIBBON_ORANGE);
    Node& success = Child(body, "Success", {300, 260}, {0, -250}, {0.5f, 1}, {0.5f, 0.5f});
    AddImage(success, Sprite("league_change_up", GOLD, false, true), false);
    // Success and Fail occupy the same place, since only one outcome applies at a time. Each is
    // paired with its type in parts.panels.
    Node& fail = Child(body, "Fail", {300, 260}, {0, -250}, {0.5f, 1}, {0.5f, 0.5f});
    AddImage(fail, Sprite("league_change_stay", {0.6f, 0.6f, 0.65f, 1}, false, true), false);
    parts.panels = {{LeagueChangePanelType::ChangeSuccess, &success},
                    {LeagueChangePanelType::ChangeFail, &fail}};
    Node& description = Child(body, "Description", {860, 160}, {0, -470}, {0.5f, 1}, {0.5f, 0.5f});
    parts.resultDescription = &AddText(description, 40, BROWN, false);
    parts.resultDescription->SetWrap(true);
    Node& rewards = Child(body, "Rewards", {900, 440}, {0, -100});
    // This node has no layout group; the card builder positions the cards itself. Two of them span
    // 720 of the 900 units.
    parts.rewardsTransform = &rewards;
    parts.rewardTemplate = BuildLeagueRewardCard;
    // The node must keep the name Close although it reads as a continue button, because Register
    // requires a SimpleButton at Body/Close.
    Node& ok = Child(body, "Close", {420, 150}, {0, 50}, {0.5f, 0}, {0.5f, 0});
    AddImage(ok, Sprite("button_green", GREEN, true));
    Node& okText = Child(ok, "Text", {380, 110}, {0, 6});
    UIServices::Localized(AddText(okText, 52, Color::White(), true), "continue_label");
    parts.closeButton = &ok.AddComponent<SimpleButton>();
    root.AddComponent<UILeagueChangePopup>().Setup(std::move(parts));
}

}  // namespace

// Each Requires names a node path below the template's root, with the empty path meaning the root
// itself, and the component expected there. Renaming a node such as Play or Header, or moving it
// to another parent, means changing its path here too. Only builders that fill a given root are
// registered; those that create their own root under a parent are reached through the parts.
void Register(engine::TemplateRegistry& registry) {
    registry.Register(QUESTS_POPUP, BuildQuestsPopup)
        .Requires<UIQuestsPopup>("", "UIQuestsPopup")
        .Requires<SimpleButton>("Body/Play", "SimpleButton")
        .Requires<SimpleButton>("Body/Close", "SimpleButton");
    registry.Register(UILeagueScreenController::WINDOW_PATH, BuildLeagueScreen)
        .Requires<UILeagueScreen>("", "UILeagueScreen")
        .Requires<SimpleButton>("Header/Close", "SimpleButton");
    registry.Register(LEAGUE_CHANGE_POPUP, BuildLeagueChangePopup)
        .Requires<UILeagueChangePopup>("", "UILeagueChangePopup")
        .Requires<SimpleButton>("Body/Close", "SimpleButton");
    registry.Register(IDailyRewardItem::TEMPLATE_PATH, BuildDailyRewardItem)
        .Requires<UIDailyRewardItem>("", "UIDailyRewardItem");
}

}  // namespace ProgressionTemplates
