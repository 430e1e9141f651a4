// Quests, leagues and the daily bonus against the local game server, in-process, on its movable
// clock: the server decides, the client's managers count and report. Then the same with the
// interface: the shop's test store and the debug menu's league clock.

#include <algorithm>

#include "boot/GameComposition.h"
#include "collection/ShopManager.h"
#include "collection/ShopTemplates.h"
#include "collection/UIShopElement.h"
#include "collection/UIShopPopup.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "profile/ProfilePopupInfo.h"
#include "profile/ProfileTemplates.h"
#include "profile/UIProfilePopup.h"
#include "progression/ProgressionTemplates.h"
#include "progression/QuestManager.h"
#include "progression/UILeagueChangePopup.h"
#include "protocol/AnalyticFoundDifferenceEvent.h"
#include "tests/server/CommsFixture.h"
#include "tests/ui/UITestFixture.h"
#include "ui/SimpleButton.h"
#include "ui/UIBaseController.h"
#include "ui/UIControllers.h"
#include "ui/UIInformPopup.h"

namespace progression_test {
namespace {

// Follows progress through the whole round trip: a manager or the server connection queues a
// request, the in-process server answers, and the tests read the outcome from the client's
// profile. Answers come in while the loop runs, so a test waits with RunUntil, Settle or MoveClock
// before it trusts server-side values. Days pass by requests that shift the server's clock, not by
// waiting. ProgressionServer holds the connection and the helpers for matches, clock and rewards;
// ProgressionClient builds on it with changed server rules and a live interface.
constexpr int DAY = 86400;

class ProgressionServer : public comms::CommsFixture {
  protected:
    // Loading is kept apart from starting the server, so that a derived fixture can start its own
    // and pass its address to Load.
    void SetUp() override { Load(StartGameServer()); }
    // The managers are put into the entry before the profile is loaded, and the quest manager is
    // initialised last, once there is a profile. Until that Init it drops increments, so tests can
    // count only after Load.
    void Load(const std::string& base) {
        InitAgainst(base);
        entry.questManager = &quests;
        entry.shopManager = &shop;
        ConnectAndLoad();
        quests.Init();
    }

    ProfileData& Profile() { return *content.Profile; }
    std::shared_ptr<QuestGoalData> Goal(QuestGoalType type) {
        for (const auto& goal : *Profile().Quest->Goals)
            if (goal->Type == type && goal->Active) return goal;
        return nullptr;
    }
    // Waits until every request queued so far has been answered: a last queued operation (a
    // one-second step of the test user's clock) answers after them.
    void Settle() {
        bool done = false;
        server.IncrementServerTime(1, [&] { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }, 30));
    }
    // One won match of the current level, reported picture by picture, raising the quest goals
    // the way the match does.
    void PlayAndWin() {
        const auto level = Profile().CurrentLevel();
        ASSERT_TRUE(level && !level->Rounds->empty());
        const auto pictures = *level->Rounds->front()->Pictures;
        bool completed = false;
        server.StartMatch(false, {});
        const std::string matchId = ServerManager::CurrentMatchId();
        for (const auto& picture : pictures) {
            // Each find as the match sends it, at a player's pace: the server wins on its record.
            std::vector<std::int32_t> found;
            for (std::size_t d = 0; d < picture.Differences->size(); ++d) {
                RunFor(0.4);
                auto event = std::make_shared<AnalyticFoundDifferenceEvent>();
                event->match_id = matchId;
                event->picture_id = picture.ResourceID;
                event->difference_id = static_cast<std::int32_t>(d);
                server.SendEvent(AnalyticEventType::found_difference, event, {});
                found.push_back(static_cast<std::int32_t>(d + 1));
                quests.IncrementGoal(QuestGoalType::FindDifferences, 1);
            }
            quests.IncrementGoal(QuestGoalType::CompletePictures, 1);
            server.FinishPicture(picture.ResourceID, 10, 0, 0, 0, 2, found, {});
        }
        const int n = static_cast<int>(pictures.size());
        server.CompleteMatch(true, 10 * n, 1, 3 * n, 1, 0, 0, 2, false, [&] { completed = true; });
        quests.IncrementGoal(QuestGoalType::CompleteLevels, 1);
        ASSERT_TRUE(RunUntil([&] { return completed; }, 30));
    }
    void MoveClock(int seconds) {
        bool moved = false;
        server.IncrementServerTime(seconds, [&] { moved = true; });
        ASSERT_TRUE(RunUntil([&] { return moved; }, 30));
    }
    int RewardsOf(RewardType type) {
        if (!Profile().Rewards) return 0;
        return static_cast<int>(std::count_if(Profile().Rewards->begin(), Profile().Rewards->end(),
                                              [type](const auto& r) { return r->Type == type; }));
    }

    QuestManager quests;
    ShopManager shop;
};

TEST_F(ProgressionServer, TheServerCountsIncrementsNotTotalsAndAFullGoalStaysFull) {
    auto find = Goal(QuestGoalType::FindDifferences);
    ASSERT_TRUE(find);
    // The steps below are built on a target of 3: two increments must leave room, and five more
    // must overshoot.
    ASSERT_EQ(find->MaxProgress, 3);
    quests.IncrementGoal(QuestGoalType::FindDifferences, 1);
    quests.IncrementGoal(QuestGoalType::FindDifferences, 1);
    EXPECT_EQ(find->CurrentProgress, 2) << "counted locally at once";
    Settle();
    // Had the client sent its totals (1, then 2), the server would stand at 3.
    EXPECT_EQ(Goal(QuestGoalType::FindDifferences)->CurrentProgress, 2);

    // 2 + 5 would be 7. The check that follows comes before any waiting, so it tests the client's
    // own clamp; the one after Settle tests the value once the server has answered.
    quests.IncrementGoal(QuestGoalType::FindDifferences, 5);
    EXPECT_EQ(Goal(QuestGoalType::FindDifferences)->CurrentProgress, 3) << "clamped to the target";
    quests.IncrementGoal(QuestGoalType::FindDifferences, 1);
    Settle();
    EXPECT_EQ(Goal(QuestGoalType::FindDifferences)->CurrentProgress, 3);
}

TEST_F(ProgressionServer, GoalsRaisedByMatchesReachTheirTargetsAndTheQuestRewardWaits) {
    // With no reward waiting at the start, the single one at the end must come from this match.
    ASSERT_EQ(RewardsOf(RewardType::QuestReward), 0);
    PlayAndWin();
    Settle();
    for (QuestGoalType type :
         {QuestGoalType::FindDifferences, QuestGoalType::CompletePictures, QuestGoalType::CompleteLevels}) {
        auto goal = Goal(type);
        ASSERT_TRUE(goal) << static_cast<int>(type);
        EXPECT_EQ(goal->CurrentProgress, goal->MaxProgress) << static_cast<int>(type);
    }
    EXPECT_EQ(RewardsOf(RewardType::QuestReward), 1) << "all of today's goals are full";
}

TEST_F(ProgressionServer, IncrementsBeforeInitAreDropped) {
    // Deliberately never initialised, while the fixture's own manager has been since Load.
    QuestManager fresh;
    entry.questManager = &fresh;
    fresh.IncrementGoal(QuestGoalType::FindDifferences, 1);
    // An accepted increment would show locally at once, so there is no need to wait for the
    // server.
    EXPECT_EQ(Goal(QuestGoalType::FindDifferences)->CurrentProgress, 0);
    // The fresh manager is a local object, so the entry must stop pointing to it before the test
    // returns.
    entry.questManager = &quests;
}

TEST_F(ProgressionServer, LeaguesOpenAfterTheServersCountThenAPeriodEndsAndIsSeenOnce) {
    ASSERT_EQ(Profile().GamesToUnlockLeagues, 3);
    // The league is checked before each game, so it must still be closed after 0, 1 and 2 games;
    // only the third win opens it.
    for (int game = 0; game < 3; ++game) {
        EXPECT_FALSE(Profile().League && Profile().League->Current) << "open after " << game;
        PlayAndWin();
    }
    ASSERT_TRUE(Profile().League && Profile().League->Current);
    EXPECT_TRUE(Profile().LeagueEnabled);
    EXPECT_EQ(Profile().League->Current->LeagueId, 1);
    EXPECT_FALSE(Profile().League->Previous);

    // The period's end: three days on the test user's clock.
    MoveClock(3 * DAY + 60);
    // The shift is 259260 seconds, one minute past the three days. This further round trip makes
    // sure its results have reached the profile.
    Settle();
    ASSERT_TRUE(Profile().League->Previous);
    EXPECT_FALSE(Profile().League->Previous->Seen);
    EXPECT_EQ(RewardsOf(RewardType::LeagueReward), 1);

    bool told = false;
    server.ShowChangeLeaguePopup([&] { told = true; });
    ASSERT_TRUE(RunUntil([&] { return told; }, 30));
    EXPECT_TRUE(Profile().League->Previous->Seen) << "the server's answer carries the seen period";
}

TEST_F(ProgressionServer, TheDailyBonusMovesOnDayAfterDay) {
    // The starting day is read and not assumed, so the test only depends on how it changes.
    const int first = Profile().LastDailyBonus;
    ASSERT_GE(first, 1);
    ASSERT_EQ(RewardsOf(RewardType::DailyReward), 1);
    // A waiting bonus holds the day where it is...
    MoveClock(DAY);
    Settle();
    EXPECT_EQ(Profile().LastDailyBonus, first);
    // ...until it is taken; the next day then brings the next one.
    bool taken = false;
    for (const auto& reward : *Profile().Rewards)
        if (reward->Type == RewardType::DailyReward) server.TakeReward(reward->Id, [&] { taken = true; });
    // The bonus must be gone before the clock moves again, or the next day would find it still
    // waiting and hold the day once more.
    ASSERT_TRUE(RunUntil([&] { return taken; }, 30));
    MoveClock(DAY);
    Settle();
    // Two days have passed but the bonus moves by one: the day spent waiting is not made up for.
    EXPECT_EQ(Profile().LastDailyBonus, first + 1);
    EXPECT_EQ(RewardsOf(RewardType::DailyReward), 1);
}

// The interface over the same server: the main screen, the shop, the profile popup and the league
// popups on a scene drawn by the null renderer. Leagues are open from the first game and the
// ladder has no rivals, so a period played to its end promotes the player.
class ProgressionClient : public ProgressionServer {
  protected:
    void SetUp() override {
        gameserver::test::WriteContent(folder / "content");
        gameserver::GameServerOptions options;
        options.database = folder / "state.db";
        options.contentDir = folder / "content";
        options.time = &serverClock;
        options.seed = 7;
        options.rules.newPlayersAreTestUsers = true;
        options.rules.gamesToUnlockLeagues = 0;
        options.rules.rivalsPerLeague = 0;
        options.rateLimitPerSecond = 0;
        options.threads = 4;
        game = std::make_unique<gameserver::GameServer>(options);
        std::string error;
        ASSERT_TRUE(game->Start(&error)) << error;
        Load(game->BaseUrl());

        entry.soundManager = &sound;
        entry.locale = &locale;
        entry.tutorial = &tutorial;
        entry.scene = &scene;
        GameComposition::RegisterFeatures(composition);
        engine::Node& node = scene.Root().CreateChild("UIManager");
        node.Stretch();
        ui = &node.AddComponent<UIManager>(composition);
        entry.uiManager = ui;
        entry.popupManager = &ui->PopupManager();
        ui->Init();
        Entry::DynamicData()->SetRefreshHook([this] { ui->Refresh(); });
    }
    void TearDown() override {
        Entry::DynamicData()->SetRefreshHook({});
        entry.uiManager = nullptr;
        entry.popupManager = nullptr;
        scene.Root().DestroyChildren();
        scene.FlushDestroyed();
    }
    template <class Popup>
    Popup* Open() {
        for (UIBasePopup* popup : ui->PopupManager().CurrentPopups())
            if (auto* found = dynamic_cast<Popup*>(popup)) return found;
        return nullptr;
    }

    engine::FontLibrary fonts;
    engine::NullRenderer renderer{{540, 960}};
    engine::SpriteRegistry sprites{renderer};
    engine::TemplateRegistry templates;
    Composition composition{templates};
    // The scene keeps the addresses of the fonts and sprites, and the sprites use the renderer.
    // Members are destroyed in reverse order, so those must stay declared above it.
    engine::Scene scene{engine::SceneOptions{{1080, 1920}, &fonts, &sprites}};
    engine::ScenePresenter presenter{rt.Loop(), scene, renderer};
    ui_test::RecordingSound sound;
    ui_test::TableLocale locale;
    test::FakeTutorial tutorial;
    UIManager* ui = nullptr;
};

TEST_F(ProgressionClient, ATestUserBuysAPackAndTheShopShowsTheNewBalance) {
    auto* shop = dynamic_cast<UIShopPopup*>(ui->PopupManager().ShowPopup(UIpopupType::SHOP, {}, 1));
    ASSERT_TRUE(shop);
    RunFor(0.5);
    ASSERT_FALSE(shop->Packs().empty());
    UIShopElement& card = *shop->Packs().front();
    const int count = UIShopElement::PackCount(*card.Pack());
    ASSERT_GT(count, 0);
    const int before = Profile().Coins;

    // The tap asks first; the cancelled question buys nothing.
    card.GetParts().buyButton->OnClick();
    RunFor(0.2);
    UIInformPopup* question = Open<UIInformPopup>();
    ASSERT_TRUE(question) << "a purchase is confirmed before anything is spent";
    question->OnCancel();
    Settle();
    RunFor(0.5);
    EXPECT_EQ(Profile().Coins, before);
    card.GetParts().buyButton->OnClick();
    RunFor(0.2);
    question = Open<UIInformPopup>();
    ASSERT_TRUE(question);
    question->OnConfirm();
    ASSERT_TRUE(RunUntil([&] { return Profile().Coins == before + count; }, 30)) << Profile().Coins;
    RunFor(0.5);
    EXPECT_EQ(shop->ShownBalance(), before + count);
    EXPECT_EQ(shop->GetParts().balance->GetText(), std::to_string(before + count));
    EXPECT_FALSE(Open<UIInformPopup>()) << "nothing more to tell a test user";

    // Anybody else is told purchases are not available, and the server is not asked.
    Profile().IsTestUser = false;
    card.GetParts().buyButton->OnClick();
    Settle();
    RunFor(0.5);
    EXPECT_TRUE(Open<UIInformPopup>());
    EXPECT_EQ(Profile().Coins, before + count);
}

TEST_F(ProgressionClient, TheDebugMenuEndsTheLeaguePeriodAndThePromotionIsShownOnce) {
    PlayAndWin();
    ASSERT_TRUE(Profile().League && Profile().League->Current);
    ASSERT_FALSE(Profile().League->Previous);
    ASSERT_TRUE(ui->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW));
    RunFor(0.5);
    // Without this check, a league popup left from earlier would satisfy the wait after the click.
    ASSERT_FALSE(Open<UILeagueChangePopup>());

    auto* profile = dynamic_cast<UIProfilePopup*>(
        ui->PopupManager().ShowPopup(UIpopupType::PROFILE_POPUP, ProfilePopupInfo{MenuTab::PROFILE}, 1));
    ASSERT_TRUE(profile);
    RunFor(0.2);
    SimpleButton* end = profile->GetParts().endLeaguePeriodButton;
    // (Shown under the shop's daily-bonus hand-out, which the main screen opened over it.)
    ASSERT_TRUE(end && end->GetNode().ActiveSelf() && profile->GetParts().testPanel->ActiveSelf())
        << "a test user in a league period";
    end->OnClick();

    // The click needs a server round trip before the period is over, so the popup cannot be
    // expected at once.
    ASSERT_TRUE(RunUntil([&] { return Open<UILeagueChangePopup>() != nullptr; }, 30));
    UILeagueChangePopup* change = Open<UILeagueChangePopup>();
    EXPECT_EQ(change->GetParts().resultTitle->GetText(), "league_change_success");
    EXPECT_FALSE(Open<UIProfilePopup>()) << "the debug menu closed over it";
    ASSERT_TRUE(Profile().League->Previous);
    EXPECT_TRUE(Profile().League->Previous->LeagueChanged);
    // With no rivals the player is alone on the ladder and takes first place, which lifts them
    // from league 1 to league 2.
    EXPECT_EQ(Profile().League->Previous->Place, 1);
    EXPECT_EQ(Profile().League->Current->LeagueId, 2);
    // The server was told the popup was seen: the main screen does not show it again.
    ASSERT_TRUE(RunUntil([&] { return Profile().League->Previous->Seen; }, 30));
    change->OnCancel();
    ui->HideAllWindows();
    // One second longer than the windows' destroy timeout, so the check below meets a main screen
    // fetched anew and not the hidden one.
    RunFor(UIBaseController::DESTROY_TIMEOUT + 1);
    ASSERT_TRUE(ui->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW));
    RunFor(0.5);
    EXPECT_FALSE(Open<UILeagueChangePopup>());
}

TEST_F(ProgressionClient, AChangePopupThatCannotOpenIsNotReportedSeenAndComesBack) {
    PlayAndWin();
    ASSERT_TRUE(Profile().League && Profile().League->Current);
    bool moved = false;
    server.IncrementServerTime(UIProfilePopup::LeaguePeriodShift(Profile().League->Current->SeconsToEnd),
                               [&] { moved = true; });
    ASSERT_TRUE(RunUntil([&] { return moved; }, 30));
    ASSERT_TRUE(Profile().League->Previous && !Profile().League->Previous->Seen);

    // A popup resource that builds no popup: nothing opens, so nothing was seen.
    templates.Register(ProgressionTemplates::LEAGUE_CHANGE_POPUP, [](engine::Node&) {});
    ASSERT_TRUE(ui->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW));
    RunFor(0.5);
    Settle();
    EXPECT_FALSE(Open<UILeagueChangePopup>());
    EXPECT_FALSE(Profile().League->Previous->Seen) << "the server was told of a popup nobody saw";

    // With the popup back, the next main screen shows it and reports it.
    ProgressionTemplates::Register(templates);
    ui->HideAllWindows();
    RunFor(UIBaseController::DESTROY_TIMEOUT + 1);
    ASSERT_TRUE(ui->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW));
    ASSERT_TRUE(RunUntil([&] { return Open<UILeagueChangePopup>() != nullptr; }, 30));
    ASSERT_TRUE(RunUntil([&] { return Profile().League->Previous->Seen; }, 30));
}

// The shift is the time left plus one second, held between 1 second and 366 days. 3600 gives 3601,
// -500 gives 1, and 400 days (34560000 seconds) are cut to 31622400.
TEST(LeaguePeriodShift, MovesJustPastTheEndWithinTheServersBounds) {
    EXPECT_EQ(UIProfilePopup::LeaguePeriodShift(3600), 3601);
    EXPECT_EQ(UIProfilePopup::LeaguePeriodShift(0), 1);
    EXPECT_EQ(UIProfilePopup::LeaguePeriodShift(-500), 1) << "a period already over moves by a second";
    EXPECT_EQ(UIProfilePopup::LeaguePeriodShift(400LL * 86400), 366 * 86400);
}

}  // namespace
}  // namespace progression_test
