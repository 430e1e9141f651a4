// The main screen as the tutorial sees it: the resume when the window is created, the instant
// match, the league-change notice and the reward check held back while tutorials are left, and the
// map's return after the vanity tutorial.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "collection/CollectionFeature.h"
#include "collection/ShopTemplates.h"
#include "collection/UIMainScreen.h"
#include "collection/UIMainScreenController.h"
#include "core/IGameplayManager.h"
#include "core/ITakeRewardView.h"
#include "data/Content.h"
#include "data/League.h"
#include "data/RewardData.h"
#include "data/RewardPosition.h"
#include "data/RewardPositionType.h"
#include "data/RewardType.h"
#include "progression/ProgressionTemplates.h"
#include "tests/ui/UITestFixture.h"
#include "ui/UIBaseController.h"
#include "ui/UIControllers.h"
#include "ui/UIPopupManager.h"

namespace {

using namespace ui_test;

// Popups of other features, standing in by type.
template <UIpopupType T>
class StandInPopup : public UIBasePopup {};
template <UIpopupType T>
void RegisterStandIn(Composition& composition, const char* path) {
    composition.Templates().Register(path, [](engine::Node& root) {
        root.Stretch();
        root.AddComponent<StandInPopup<T>>();
    });
    composition.AddPopup(T, path);
}

// Resuming makes the tutorial active when there is one to resume.
struct ResumingTutorial : test::FakeTutorial {
    bool resumes = false;
    void LoadCurrentUncompletedTutorial() override {
        ++loadUncompletedCalls;
        active = resumes;
    }
};

struct CountingGame : IGameplayManager {
    int started = 0;
    bool IsActive() const override { return false; }
    void StartMatch() override { ++started; }
    void OpenHint() override {}
    void CompleteGame(int) override {}
};

class TutorialMainScreen : public UIFixture {
  protected:
    TutorialMainScreen() {
        entry.tutorial = &resuming;
        entry.content = &content;
        entry.gameplayManager = &game;
        CollectionFeature::Register(composition);
        RegisterStandIn<UIpopupType::QUESTS>(composition, ProgressionTemplates::QUESTS_POPUP);
        RegisterStandIn<UIpopupType::SHOP>(composition, ShopTemplates::SHOP_POPUP);
        RegisterStandIn<UIpopupType::CHANGE_LEAGUE>(composition, ProgressionTemplates::LEAGUE_CHANGE_POPUP);
        ui->Init();
        // A quest reward waiting and a league change not seen yet.
        auto& profile = *content.Profile;
        profile.Rewards = MakeDataList<std::shared_ptr<RewardData>>();
        auto reward = std::make_shared<RewardData>();
        reward->Id = 1;
        reward->Type = RewardType::QuestReward;
        reward->Positions = MakeDataList<std::shared_ptr<RewardPosition>>();
        auto coins = std::make_shared<RewardPosition>();
        coins->Type = RewardPositionType::Coins;
        coins->Value = 50;
        reward->Positions->push_back(coins);
        profile.Rewards->push_back(reward);
        profile.League = std::make_shared<League>();
        profile.League->Current = std::make_shared<CurrentLeague>();
        profile.League->Previous = std::make_shared<PreviousLeague>();
    }
    UIMainScreen* Open(bool instantGame) {
        std::vector<std::any> args;
        if (instantGame) args.emplace_back(std::string(UIMainScreenController::INSTANT_GAME));
        auto* screen = dynamic_cast<UIMainScreen*>(ui->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW, args));
        StepFor(0.5, 1.0 / 30);
        return screen;
    }
    template <UIpopupType T>
    bool PopupOpen() {
        for (UIBasePopup* popup : Popups().CurrentPopups())
            if (dynamic_cast<StandInPopup<T>*>(popup)) return true;
        return false;
    }

    ResumingTutorial resuming;
    CountingGame game;
    Content content;
    LogCapture log;
};

struct Case {
    const char* name;
    bool fullComplete, resumes, beforeLeagueLeft, instantGame;
    bool running;  // a tutorial is already running when the window is created (back from its match)
    bool resumed, matchStarted, rewardsHandedOut, leagueNotice;
};
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class MainScreenWhileTutorials : public TutorialMainScreen, public testing::WithParamInterface<Case> {};

TEST_P(MainScreenWhileTutorials, ResumesAndHoldsBackWhatWouldCoverTheTutorial) {
    const Case& c = GetParam();
    resuming.fullComplete = c.fullComplete;
    resuming.resumes = c.resumes;
    resuming.beforeLeagueUncompleted = c.beforeLeagueLeft;
    resuming.active = c.running;
    ASSERT_TRUE(Open(c.instantGame));
    EXPECT_EQ(resuming.loadUncompletedCalls, c.resumed ? 1 : 0);
    EXPECT_EQ(game.started, c.matchStarted ? 1 : 0);
    EXPECT_EQ(PopupOpen<UIpopupType::QUESTS>(), c.rewardsHandedOut);
    EXPECT_EQ(PopupOpen<UIpopupType::CHANGE_LEAGUE>(), c.leagueNotice);
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, MainScreenWhileTutorials,
    testing::Values(
        // fullComplete, resumes, beforeLeagueLeft, instantGame, running → resumed, match, rewards, notice
        Case{"NoTutorialLeft", true, false, false, false, false, false, false, true, true},
        Case{"ATutorialResumes", false, true, true, false, false, true, false, false, false},
        Case{"ATutorialResumesInsteadOfTheInstantMatch", false, true, true, true, false, true, false, false,
             false},
        // the running tutorial goes on: asking for it again would queue it a second time
        Case{"ATutorialRunningIsNotAskedForAgain", false, true, true, true, true, false, false, false, false},
        // only the league tutorials are left and the league one waits for a league: the rewards
        // come, the notice waits for the whole chain
        Case{"OnlyLeagueTutorialsLeft", false, false, false, false, false, true, false, true, false},
        Case{"EarlierTutorialLeftButNotRunning", false, false, true, false, false, true, false, false, false},
        Case{"InstantMatchWithNoTutorialRunning", false, false, true, true, false, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The quests popup as the hand-out sees it: the coins it is asked to fly in.
class HandOutPopup : public UIBasePopup, public ITakeRewardView {
  public:
    std::vector<int> flown;
    void TakeRewardAnimation(int rewardAmount, std::function<void()> onComplete) override {
        flown.push_back(rewardAmount);
        if (onComplete) onComplete();
    }
};

TEST_F(TutorialMainScreen, TheQuestHandOutShowsTheCoinsOfEveryRewardItTakes) {
    // Two quest rewards wait (two days' quests): both are taken, so both are shown.
    auto second = std::make_shared<RewardData>(*content.Profile->Rewards->front());
    second->Id = 2;
    second->Positions = MakeDataList<std::shared_ptr<RewardPosition>>();
    auto coins = std::make_shared<RewardPosition>();
    coins->Type = RewardPositionType::Coins;
    coins->Value = 70;
    second->Positions->push_back(coins);
    content.Profile->Rewards->push_back(second);
    templates.Register(ProgressionTemplates::QUESTS_POPUP, [](engine::Node& root) {
        root.Stretch();
        root.AddComponent<HandOutPopup>();
    });
    resuming.fullComplete = true;
    ASSERT_TRUE(Open(false));
    HandOutPopup* popup = nullptr;
    for (UIBasePopup* p : Popups().CurrentPopups())
        if (auto* found = dynamic_cast<HandOutPopup*>(p)) popup = found;
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->flown, std::vector<int>{50 + 70});
}

TEST_F(TutorialMainScreen, TheMapReturnsHomeWhenTheVanityTutorialEndsAndTheClosedWindowHearsNothing) {
    UIMainScreen* screen = Open(false);
    ASSERT_TRUE(screen && screen->Map());
    const engine::Vec2 away{-300, 120};
    for (TutorialType type : {TutorialType::FirstMatch, TutorialType::PreLeague}) {
        screen->SetMapPosition(away);
        resuming.OnTutorialEnded().Invoke(type);
        StepFor(0.5, 1.0 / 30);
        EXPECT_EQ(screen->MapPosition().x, away.x) << static_cast<int>(type);
    }
    resuming.OnTutorialEnded().Invoke(TutorialType::Vanity);
    Step(UIMainScreen::MAP_SCROLL_TIME / 2);
    const float halfway = screen->MapPosition().x;
    EXPECT_GT(halfway, away.x);
    EXPECT_LT(halfway, 0.0f);
    StepFor(0.5, 1.0 / 30);
    EXPECT_EQ(screen->MapPosition().x, 0.0f);
    EXPECT_EQ(screen->MapPosition().y, 0.0f);
    EXPECT_EQ(resuming.OnTutorialEnded().Count(), 1u) << "subscribed once";

    ui->HideAllWindows();
    StepFor(UIBaseController::DESTROY_TIMEOUT + 1);
    EXPECT_EQ(resuming.OnTutorialEnded().Count(), 0u) << "the destroyed window let go";
    resuming.OnTutorialEnded().Invoke(TutorialType::Vanity);
    Step();
}

}  // namespace
