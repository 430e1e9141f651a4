// The tutorial manager on a hand-stepped clock: which tutorial is current, how requests queue, how
// stages follow each other by their kind, the interface lock while a stage is on its way, the
// reports to the server, the first-time completion events, and the errors.

#include <algorithm>
#include <stdexcept>

#include "core/InformPopupData.h"
#include "data/Content.h"
#include "data/VanityType.h"
#include "tests/tutorial/TutorialFixture.h"
#include "ui/UIPopupManager.h"

namespace tutorial_test {
namespace {

using T = TutorialType;
using S = TutorialStageType;

// Drives a real TutorialManager over the small CHAIN database, with time moved by hand, so delays
// can be checked to the frame. A typical test sets completions with CompleteAllBut, starts or
// resumes a tutorial, runs to a stage and compares the manager's state, `log` and `reported`.
// Record() fills `log` and must come before the action whose events matter; `reported` is filled
// without it. Load() runs Init(), which stops what is running and forgets completions, so one test
// can go through several cases, but it leaves `log` and `reported` as they are.
class TutorialManagerTest : public TutorialFixture {
  protected:
    TutorialManagerTest() { Load(); }

    // Records every event in one line per raise: "started 100", "stage+ 990", ...
    void Record() {
        // Types and stages are written as their integer values, so FirstMatch starting gives
        // "started 100". A second Record() in one test would double these lines.
        subscriptions.push_back(manager->OnTutorialStarted().Subscribe(
            [this](T t) { log.push_back("started " + std::to_string(static_cast<int>(t))); }));
        subscriptions.push_back(manager->OnTutorialEnded().Subscribe(
            [this](T t) { log.push_back("ended " + std::to_string(static_cast<int>(t))); }));
        // Stage events have another argument type, and with it another subscription type, so their
        // handles need a list of their own.
        stageSubscriptions.push_back(manager->OnTutorialStageStarted().Subscribe(
            [this](S s) { log.push_back("stage+ " + std::to_string(static_cast<int>(s))); }));
        stageSubscriptions.push_back(manager->OnTutorialStageEnded().Subscribe(
            [this](S s) { log.push_back("stage- " + std::to_string(static_cast<int>(s))); }));
        full = manager->OnTutorialFullComplete().Subscribe([this] { log.push_back("full"); });
    }
    // Runs until the stage of `id` is on screen (at most 5 s).
    void RunToStage(S id) {
        // 100 steps of 0.05 s make the 5 s limit. The condition is tested before the first step,
        // so no time passes if the stage is already running, and CurrentStage() is read only once
        // a stage is known to run.
        for (int i = 0; i < 100 && !(manager->IsCurrentStageRunning() && manager->CurrentStage()->Id == id);
             ++i)
            Step(0.05);
        // The loop also ends when its steps run out, so the condition is tested again.
        ASSERT_TRUE(manager->IsCurrentStageRunning() && manager->CurrentStage()->Id == id)
            << "stage " << static_cast<int>(id) << " never appeared";
    }

    // One list for all events, so a comparison also checks the order between events of different
    // kinds.
    std::vector<std::string> log;
    std::vector<engine::Event<T>::Subscription> subscriptions;
    std::vector<engine::Event<S>::Subscription> stageSubscriptions;
    engine::Event<>::Subscription full;
};

TEST_F(TutorialManagerTest, TheCurrentUncompletedTutorialIsTheFirstByOrderThatIsNotComplete) {
    struct Case {
        std::initializer_list<T> pending;
        bool fullComplete;
        bool beforeLeague;
        T current;  // after IsTutorialFullComplete
    };
    // FinishTutorial counts as before the league although its order is 6: with League and
    // FinishTutorial pending, `beforeLeague` is true while the current tutorial is League, of
    // order 4.
    const Case cases[] = {
        {{T::FirstMatch, T::Vanity, T::PreLeague, T::League, T::LeagueRating, T::FinishTutorial},
         false,
         true,
         T::FirstMatch},
        {{T::Vanity, T::PreLeague}, false, true, T::Vanity},  // order 1 complete, 2 and 3 not: order 2
        {{T::League, T::LeagueRating}, false, false, T::League},
        {{T::League, T::FinishTutorial}, false, true, T::League},
        {{}, true, false, T::None},
    };
    for (const Case& c : cases) {
        // Sets the pending tutorials back to incomplete as well as completing the others, so the
        // cases need no new Load() between them.
        CompleteAllBut(c.pending);
        EXPECT_EQ(manager->HaveUncompletedTutorialBeforeLeague(), c.beforeLeague);
        // Has to come before CurrentUncompletedTutorial() is read: the expected `current` is the
        // one that holds after this call.
        EXPECT_EQ(manager->IsTutorialFullComplete(), c.fullComplete);
        const auto& current = manager->CurrentUncompletedTutorial();
        EXPECT_EQ(current ? current->Type : T::None, c.current);
    }
}

TEST_F(TutorialManagerTest,
       AStageIsRequestedAfterTheTutorialsDelayAndAppearsAfterItsOffsetWithTheInterfaceLocked) {
    Record();
    manager->StartTutorial(T::FirstMatch);
    EXPECT_TRUE(manager->IsTutorialActive());
    EXPECT_EQ(manager->CurrentTutorialType(), T::FirstMatch);
    // NextTutorialDelay 1 s, then StartStageOffset 0.5 s; frames of 0.25 s.
    struct Moment {
        double time;
        S requested;
        bool locked;
        bool shown;
        std::vector<std::string> log;
    };
    // The delay of 1 s passes with the interface open and no event. At 1.0 the stage is requested,
    // "started 100" is raised and the lock begins; at 1.5, after the offset of 0.5 s, the stage is
    // shown and the lock is gone.
    const Moment moments[] = {
        {0.75, S::None, false, false, {}},
        {1.0, S::FirstMatch_0_1, true, false, {"started 100"}},
        {1.25, S::FirstMatch_0_1, true, false, {"started 100"}},
        {1.5, S::FirstMatch_0_1, false, true, {"started 100", "stage+ 990"}},
    };
    // Time already stepped. The moments must be in rising order, since the loop only moves
    // forward; from 1.0 to 1.25 it takes one frame.
    double now = 0;
    for (const Moment& m : moments) {
        while (now < m.time - 1e-9) Step(0.25), now += 0.25;
        SCOPED_TRACE(m.time);
        EXPECT_EQ(manager->CurrentStageType(), m.requested);
        EXPECT_EQ(ui->IsLocked(), m.locked);
        EXPECT_EQ(manager->IsCurrentStageRunning(), m.shown);
        EXPECT_EQ(Steps().size(), m.shown ? 1u : 0u);
        EXPECT_EQ(log, m.log);
    }
    ASSERT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Steps()[0]->CurrentLocalizationKey(), "tutorial_first");
    // The next stage locks the interface for its own offset (0.25 s) only.
    manager->NextTutorialStage();
    // The lock starts within the call itself, before any frame has passed, so the player cannot
    // tap in between.
    EXPECT_TRUE(ui->IsLocked());
    EXPECT_EQ(manager->CurrentStageType(), S::FirstMatch_1);
    Step(0.25);
    EXPECT_FALSE(ui->IsLocked());
    EXPECT_EQ(manager->CurrentStage()->Id, S::FirstMatch_1);
}

// A screen whose handler breaks must not stop the tutorial or the screens subscribed after it.
TEST_F(TutorialManagerTest, AHandlerThatThrowsIsLoggedAndTheStageAndTheOtherSubscribersGoOn) {
    // Both throwing handlers are subscribed ahead of Record(), so a complete log shows that the
    // subscribers behind them were still called.
    auto broken =
        manager->OnTutorialStageStarted().Subscribe([](S) { throw std::runtime_error("view gone"); });
    auto brokenStart =
        manager->OnTutorialStarted().Subscribe([](T) { throw std::runtime_error("view gone"); });
    Record();
    manager->StartTutorial(T::FirstMatch);
    RunToStage(S::FirstMatch_0_1);
    EXPECT_EQ(log, (std::vector<std::string>{"started 100", "stage+ 990"}));
    EXPECT_EQ(Steps().size(), 1u);
    manager->NextTutorialStage();
    // One frame of exactly the Action stage's offset, 0.25 s; the chain moves on at its usual pace
    // after the exceptions.
    Step(0.25);
    EXPECT_EQ(manager->CurrentStage()->Id, S::FirstMatch_1);
}

TEST_F(TutorialManagerTest, AfterATriggerStageTheNextWaitsForItsTriggerAndTheEndedStageStaysCurrent) {
    Record();
    manager->StartTutorial(T::FirstMatch);
    RunToStage(S::FirstMatch_0_1);
    manager->NextTutorialStage();  // Step -> the Action stage
    RunToStage(S::FirstMatch_1);
    manager->NextTutorialStage();  // Action -> the Trigger stage
    RunToStage(S::FirstMatch_2);
    // From here the log holds only what the end of the Trigger stage and the wait after it bring.
    log.clear();
    manager->NextTutorialStage();  // the Trigger stage ends; FirstMatch_3 waits
    Step(1);
    // A second call for the stage that has ended (two triggers of one popup) changes nothing.
    manager->NextTutorialStage();
    Step(1);
    // Two calls and 2 s give a single end event and no start.
    EXPECT_EQ(log, std::vector<std::string>({"stage- 1001"}));
    EXPECT_TRUE(manager->IsTutorialActive());
    // While the follower waits, the current stage is still the ended one. NextTriggeredStage() is
    // what tells this wait from a stage in play.
    EXPECT_EQ(manager->CurrentStage()->Id, S::FirstMatch_2);
    EXPECT_EQ(manager->CurrentStageType(), S::FirstMatch_2);
    ASSERT_NE(manager->NextTriggeredStage(), nullptr);
    EXPECT_EQ(manager->NextTriggeredStage()->Id, S::FirstMatch_3);
    // No stage is on its way during the wait, so the interface is open and no step view is left.
    EXPECT_FALSE(ui->IsLocked());
    EXPECT_TRUE(Steps().empty());

    manager->StartNextTriggeredTutorialStage(S::Vanity_1);  // another stage's trigger: nothing
    Step(1);
    EXPECT_EQ(manager->CurrentStage()->Id, S::FirstMatch_2);
    ASSERT_NE(manager->NextTriggeredStage(), nullptr);
    manager->StartNextTriggeredTutorialStage(S::FirstMatch_3);
    // The waiting stage is taken as soon as its trigger comes, before the stage is on screen.
    EXPECT_EQ(manager->NextTriggeredStage(), nullptr);
    RunToStage(S::FirstMatch_3);
    EXPECT_EQ(log, std::vector<std::string>({"stage- 1001", "stage+ 1002"}));
}

TEST_F(TutorialManagerTest, ARequestWhileOneRunsIsQueuedAndBeatsTheNextTutorial) {
    Record();
    manager->StartTutorial(T::FirstMatch);
    manager->StartTutorial(T::League);
    // FirstMatch is still in its opening delay with no stage shown, yet it already counts as
    // running, so the second request queues behind it.
    EXPECT_EQ(manager->Queue(), std::deque<T>({T::League}));
    EXPECT_EQ(manager->CurrentTutorialType(), T::FirstMatch);
    RunToStage(S::FirstMatch_0_1);
    manager->EndTutorial();
    EXPECT_EQ(manager->CurrentTutorialType(), T::League);  // not FirstMatch's NextTutorial, Vanity
    EXPECT_TRUE(manager->Queue().empty());
    RunToStage(S::League_0);
    // League has started but not ended, and only an ended tutorial is reported.
    EXPECT_EQ(reported, std::vector<T>({T::FirstMatch}));
}

TEST_F(TutorialManagerTest, RequestingCompletedTutorialsStartsTheFirstSuccessorThatIsNot) {
    struct Case {
        std::initializer_list<T> pending;
        T requested;
        T started;
    };
    // The search follows NextTutorial, not Order. With only League pending, a request for Vanity
    // goes to PreLeague, which is complete and leads nowhere, so nothing starts even though League
    // is open.
    const Case cases[] = {
        {{T::Vanity, T::PreLeague}, T::FirstMatch, T::Vanity},
        {{T::PreLeague}, T::FirstMatch, T::PreLeague},  // through Vanity, also complete
        {{T::League}, T::Vanity, T::None},              // PreLeague's successor is None
        {{}, T::FirstMatch, T::None},
    };
    for (const Case& c : cases) {
        // Stops the tutorial started by the case before; otherwise the new request would be queued
        // behind it.
        Load();
        CompleteAllBut(c.pending);
        manager->StartTutorial(c.requested);
        EXPECT_EQ(manager->CurrentTutorialType(), c.started) << static_cast<int>(c.requested);
    }
}

TEST_F(TutorialManagerTest, OnlyTheFirstCompletionInPlaySendsTheCompletionEvents) {
    Record();
    // Completing all tutorials this way raises no event and writes nothing to the analytics
    // record, so a returning player is not counted as finishing again.
    CompleteAllBut({});  // forced, from the profile
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Recorded("af_tutorial_completion"), 0);

    // Forgets the forced completions, so that the last tutorial can now be finished in play.
    Load();
    CompleteAllBut({T::FinishTutorial});
    manager->StartTutorial(T::FinishTutorial);
    RunToStage(S::TutorFinish);
    log.clear();
    manager->NextTutorialStage();  // its only stage: the tutorial ends
    // The full completion is raised between the end of the stage and the end of the tutorial, so a
    // handler of the latter already finds the whole chain complete.
    EXPECT_EQ(log, std::vector<std::string>({"stage- 1800", "full", "ended 180"}));
    EXPECT_EQ(reported, std::vector<T>({T::FinishTutorial}));
    EXPECT_FALSE(manager->IsTutorialActive());
    // Completing again raises the event, but the sender has gone.
    manager->CompleteTutorial(T::FinishTutorial, true, false);
    // Still one line of each kind, counted in the record file after the second completion.
    EXPECT_EQ(Recorded("af_tutorial_completion"), 1);
    EXPECT_EQ(Recorded(CloudAnalytics::TUTORIAL_COMPLETE), 1);
}

TEST_F(TutorialManagerTest, EndingReportsTheTutorialAndStartsItsSuccessorAfterItsDelay) {
    Record();
    // Nothing is complete after Load(), so resuming begins with the tutorial of the lowest order,
    // FirstMatch.
    manager->LoadCurrentUncompletedTutorial();
    EXPECT_TRUE(manager->IsFirstMatch());
    RunToStage(S::FirstMatch_0_1);
    log.clear();
    manager->EndTutorial();
    EXPECT_FALSE(manager->IsFirstMatch());
    EXPECT_TRUE(manager->IsTutorialComplete(T::FirstMatch));
    EXPECT_EQ(reported, std::vector<T>({T::FirstMatch}));
    // Ending a tutorial while its stage is on screen raises no "stage- 990"; only the tutorial's
    // own end is announced.
    EXPECT_EQ(log, std::vector<std::string>({"ended 100"}));
    EXPECT_EQ(manager->CurrentTutorialType(), T::Vanity);
    Step(0.25);
    // The successor is current at once, but the stage type remains that of the ended tutorial
    // until the successor requests its first stage.
    EXPECT_EQ(manager->CurrentStageType(), S::FirstMatch_0_1);  // Vanity waits 0.5 s for its first stage
    Step(0.25);
    EXPECT_EQ(manager->CurrentStageType(), S::Vanity_1);
    // A late call for the next stage of a tutorial that has ended changes nothing.
    manager->EndTutorial();
    manager->NextTutorialStage();
    // Vanity's end made PreLeague current. The stage call that followed met a tutorial without a
    // stage of its own yet and did not advance it.
    EXPECT_EQ(manager->CurrentTutorialType(), T::PreLeague);
    manager->EndTutorial();
    log.clear();
    // PreLeague has no successor, so this call comes when no tutorial is active at all.
    manager->NextTutorialStage();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(reported, std::vector<T>({T::FirstMatch, T::Vanity, T::PreLeague}));
}

TEST_F(TutorialManagerTest, ResumingLogsAndLoadsTheFirstUncompletedTutorial) {
    test::LogCapture capture;
    CompleteAllBut({T::Vanity, T::FinishTutorial});
    manager->LoadCurrentUncompletedTutorial();
    EXPECT_TRUE(capture.Contains("Try to load uncompleted tutorial"));
    EXPECT_TRUE(capture.Contains("Load uncompleted tutorial Vanity"));
    EXPECT_EQ(manager->CurrentTutorialType(), T::Vanity);
    EXPECT_FALSE(manager->IsFirstMatch());

    // A second capture, because the first one already holds the lines of the resumed Vanity.
    test::LogCapture none;
    Load();
    CompleteAllBut({});
    manager->LoadCurrentUncompletedTutorial();
    EXPECT_TRUE(none.Contains("Try to load uncompleted tutorial"));
    // The search is case-sensitive, so "Try to load uncompleted tutorial" does not match this text
    // with its capital L.
    EXPECT_FALSE(none.Contains("Load uncompleted tutorial "));
    EXPECT_FALSE(manager->IsTutorialActive());
}

TEST_F(TutorialManagerTest, TheLeagueTutorialWaitsForACurrentLeagueAndThenClosesEveryPopup) {
    Content content;
    entry.content = &content;
    CompleteAllBut({T::League, T::LeagueRating, T::FinishTutorial});
    // An open popup shows whether the manager closes popups only when the league tutorial really
    // starts.
    Popups().ShowPopup(UIpopupType::INFORM, std::any(InformPopupData{}));
    manager->LoadCurrentUncompletedTutorial();
    EXPECT_FALSE(manager->IsTutorialActive());
    EXPECT_EQ(Popups().CurrentPopups().size(), 1u);

    content.Profile->League = std::make_shared<League>();  // a league without a current period
    // Asking for the tutorial directly meets the same condition as resuming does.
    manager->LoadTutorial(T::League);
    EXPECT_FALSE(manager->IsTutorialActive());

    content.Profile->League->Current = std::make_shared<CurrentLeague>();
    manager->LoadCurrentUncompletedTutorial();
    EXPECT_EQ(manager->CurrentTutorialType(), T::League);
    EXPECT_TRUE(Popups().CurrentPopups().empty());
    // `content` is local to the test, so the entry must let go of it before it is destroyed.
    entry.content = nullptr;
}

TEST_F(TutorialManagerTest, ATutorialThatBeginsOnAClosedScreenIsReachedThroughTheOneLeadingToIt) {
    // The rating's first stage lifts the league screen's leaderboard; the main screen resumes.
    std::string chain = CHAIN;
    // The last '}' closes the root object, so the text goes in just before it, and its leading
    // comma makes "Elements" a second member beside "Tutorials".
    chain.insert(chain.rfind('}'),
                 R"(, "Elements": [{"Stage": 1300, "Screen": "Prefabs/UI/Screens/UILeagueScreen",
        "Path": "Leaderboard", "TriggerButtonType": 0}])");
    Load(chain);
    Content content;
    // The league tutorial starts only with a current league, and this test needs it to start.
    content.Profile->League = std::make_shared<League>();
    content.Profile->League->Current = std::make_shared<CurrentLeague>();
    entry.content = &content;
    Record();
    // League is complete and LeagueRating is the one to resume, yet its first stage sits on the
    // league screen. The manager goes back to League, whose NextTutorial is LeagueRating, and
    // plays it again.
    CompleteAllBut({T::LeagueRating});
    test::LogCapture capture;
    manager->LoadCurrentUncompletedTutorial();
    EXPECT_EQ(manager->CurrentTutorialType(), T::League) << "the league tutorial opens the league screen";
    EXPECT_TRUE(capture.Contains("League is played again"));
    RunToStage(S::League_0);
    manager->NextTutorialStage();
    EXPECT_EQ(manager->CurrentTutorialType(), T::LeagueRating);
    // The replayed League is reported when it ends, although it was complete before; the forced
    // completion had reported nothing.
    EXPECT_EQ(reported, std::vector<T>({T::League}));

    // A tutorial whose first stage lifts nothing begins where it is.
    Load(chain);
    // No element in the chain belongs to Vanity's stage, so it starts directly although FirstMatch
    // leads to it.
    CompleteAllBut({T::Vanity});
    manager->LoadCurrentUncompletedTutorial();
    EXPECT_EQ(manager->CurrentTutorialType(), T::Vanity);
    entry.content = nullptr;
}

TEST_F(TutorialManagerTest, TheVanityTutorialResumedAfterItsUpgradeIsSkipped) {
    // The house with two grades; the player owns the first, or both once the lesson's upgrade is made.
    Content content;
    auto house = std::make_shared<VanityData>();
    house->Id = static_cast<std::int32_t>(VanityType::House);
    house->Grades = MakeDataList<std::shared_ptr<VanityGrade>>();
    for (int index : {0, 1}) {
        auto grade = std::make_shared<VanityGrade>();
        grade->GradeIndex = index;
        house->Grades->push_back(grade);
    }
    // The list shares the object with `house`, so ownership changed in the loop below is what the
    // manager sees.
    content.Vanity->push_back(house);
    entry.content = &content;
    for (bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded);
        Load();
        // Load() does not touch this list, so the second round clears it itself.
        reported.clear();
        house->Grades->at(0)->IsOwned = true;
        house->Grades->at(1)->IsOwned = upgraded;
        // PreLeague is left pending so that something can start once Vanity is skipped.
        CompleteAllBut({T::Vanity, T::PreLeague});
        manager->LoadCurrentUncompletedTutorial();
        // Owning the second grade means that the upgrade was made before the tutorial could be
        // completed. The manager then ends Vanity as if played, with its report, and goes on to
        // PreLeague; with only the first grade owned it starts Vanity as usual.
        if (upgraded) {
            EXPECT_EQ(reported, std::vector<T>({T::Vanity})) << "the lesson was learned";
            EXPECT_EQ(manager->CurrentTutorialType(), T::PreLeague);
        } else {
            EXPECT_TRUE(reported.empty());
            EXPECT_EQ(manager->CurrentTutorialType(), T::Vanity) << "the upgrade is still to make";
        }
    }
    entry.content = nullptr;
}

TEST_F(TutorialManagerTest, AnUnknownTutorialIsACriticalErrorAndStartsNothing) {
    test::LogCapture capture;
    // The cast makes a value that the database does not hold; the number itself appears in the
    // logged message.
    manager->StartTutorial(static_cast<T>(555));
    EXPECT_TRUE(capture.Contains("Tutorial with Type 555 does not found in tutorial's list!"));
    EXPECT_FALSE(manager->IsTutorialActive());
    // The failed request leaves the loaded tutorials usable.
    EXPECT_EQ(manager->GetTutorial(T::Vanity)->Type, T::Vanity);
}

TEST_F(TutorialManagerTest, InitStopsWhatRunsAndForgetsTheCompletions) {
    Record();
    // FirstMatch becomes complete here, which the check after Init() needs in order to show that
    // completions are forgotten.
    CompleteAllBut({T::Vanity, T::League});
    manager->StartTutorial(T::Vanity);
    RunToStage(S::Vanity_1);
    manager->StartTutorial(T::League);
    ASSERT_EQ(manager->Queue().size(), 1u);
    log.clear();
    manager->Init();
    // Only the stage's end is raised. The tutorial was broken off, not finished, so there is no
    // "ended 110".
    EXPECT_EQ(log, std::vector<std::string>({"stage- 1100"}));  // what it lifted comes down
    EXPECT_FALSE(manager->IsTutorialActive());
    EXPECT_TRUE(manager->Queue().empty());
    EXPECT_FALSE(manager->IsTutorialComplete(T::FirstMatch));
    // A frame passes, so a routine that had survived Init() would have a chance to show itself.
    Step(0.1);
    EXPECT_TRUE(Steps().empty());
    EXPECT_FALSE(ui->IsLocked());
    // Nor does a stage on its way keep the interface locked.
    manager->StartTutorial(T::FirstMatch);
    // Exactly the delay of 1 s: the first stage has been requested and the interface is locked,
    // with the offset of 0.5 s still to run. The assertion after it makes sure that Init() really
    // meets this state.
    StepFor(1.0, 0.25);
    ASSERT_TRUE(ui->IsLocked());
    manager->Init();
    EXPECT_FALSE(ui->IsLocked());
    // Longer than the 0.5 s that were left, so the stage would have appeared by now if Init() had
    // not stopped it.
    StepFor(1.0, 0.25);
    EXPECT_FALSE(manager->IsCurrentStageRunning());
}

}  // namespace
}  // namespace tutorial_test
