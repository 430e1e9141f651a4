// The participants: the picture countdown on real time, pause and continue, the timer switch of a
// finished picture, observers, and the local player's round routine with its misclicks.

#include <gtest/gtest.h>

#include "match/GameData.h"
#include "match/RealUser.h"
#include "tests/match/MatchFixture.h"

using namespace match_test;

namespace {

// A participant that only counts and keeps the base behaviour.
struct CountingUser : AbstractGameUser {
    CountingUser(int id, engine::Scheduler& s, const Content& c) : AbstractGameUser(s, c), id(id) {}
    int id;
    int pauses = 0, continues = 0;
    int ID() const override { return id; }
    engine::Routine Start(std::shared_ptr<RoundData>) override { co_return; }
    void Pause() override {
        ++pauses;
        AbstractGameUser::Pause();
    }
    void Continue() override {
        ++continues;
        AbstractGameUser::Continue();
    }
};

class ParticipantsTest : public ::testing::Test {
  protected:
    // The screen and its progress widget are set before any test starts the local routine, which
    // uses both. The listener observes the local player alone; a test about the other participant
    // adds it there itself.
    ParticipantsTest() {
        FillBalance(content);
        round = Round({Picture(1, 0, {0, 1, 2, 0}), Picture(2, 1, {2, 2})});
        data.CurrentLevel = Level({round});
        data.CurrentRound = round;
        data.UIGameScreen = &screen;
        data.UICurrentPictureProgress = &screen.progress;
        data.Users.emplace_back(UserData("me", "icon_element_1"));
        data.Users[0].Session = local = std::make_shared<RealUser>(data, rt.Routines());
        data.Users.emplace_back(UserData("bot", "icon_element_2"));
        data.Users[1].Session = other = std::make_shared<CountingUser>(1, rt.Routines(), content);
        for (auto& user : data.Users) user.SetRoundData(*round);
        local->AddObserver(&listener);
    }
    void Seconds(double s, double frame = 0.25) {
        // The small margin stops rounding from adding a frame: ten steps of 0.1 add up to slightly
        // less than 1, so a plain t < s would run an eleventh frame for one second.
        for (double t = 0; t < s - 1e-9; t += frame) rt.Step(frame);
    }

    engine::Runtime rt{engine::Runtime::Manual};
    Content content;
    GameData data{content};
    FakeScreen screen;
    RecordingListener listener{rt};
    std::shared_ptr<RoundData> round;
    std::shared_ptr<RealUser> local;
    std::shared_ptr<CountingUser> other;
};

TEST_F(ParticipantsTest, TheCountdownTicksWholeSecondsOfRealTimeDownToZero) {
    rt.GetClock().SetTimeScale(0.25);  // a slowed game does not slow the timer
    other->OnStart();
    other->PictureTimer = 3;
    Seconds(0.75);
    EXPECT_EQ(other->PictureTimer, 3);
    // The first tick needs a full second: 0.75 s leaves the timer at 3, and this last quarter
    // brings it to 2.
    Seconds(0.25);
    EXPECT_EQ(other->PictureTimer, 2);
    // Far longer than the 2 seconds left, to show that the timer stops at 0 instead of running on
    // to -8.
    Seconds(10);
    EXPECT_EQ(other->PictureTimer, 0);

    other->PictureTimer = 5;
    // Stop ends the countdown but keeps the value, so the timer still reads 5 three seconds later.
    other->Stop();
    Seconds(3);
    EXPECT_EQ(other->PictureTimer, 5);
    EXPECT_FALSE(other->HasCountdown());
}

TEST_F(ParticipantsTest, PauseTwiceIsUndoneByOneContinueAndContinueAloneDoesNothing) {
    other->OnStart();
    other->PictureTimer = 50;
    // A Continue without a pause must not start a second countdown beside the running one; the
    // timer would then lose more than 2 in the next two seconds and miss 48.
    other->Continue();  // not paused: nothing
    EXPECT_FALSE(other->IsPaused());
    Seconds(2);
    EXPECT_EQ(other->PictureTimer, 48);
    other->Pause();
    other->Pause();
    Seconds(5);
    EXPECT_EQ(other->PictureTimer, 48);
    // Pauses don't add up: one Continue undoes both, and a single countdown goes on from 48 to 46.
    other->Continue();
    EXPECT_FALSE(other->IsPaused());
    Seconds(2);
    EXPECT_EQ(other->PictureTimer, 46);
}

TEST_F(ParticipantsTest, StoppingAPictureTimerKeepsTheTimeLeftAndSwitchesToTheNextPicture) {
    GameUser& bot = data.Users[1];
    other->OnStart();
    other->SetPictureTimer((*round->Pictures)[0]);
    EXPECT_EQ(other->PictureTimer, 120);
    Seconds(3);
    // The arguments are the user and the picture's order. After 3 of 120 seconds, 117 is returned
    // and stored for picture 1, and the timer is set for the next picture in the same call.
    EXPECT_FLOAT_EQ(data.StopTimerForPicture(1, 1), 117);
    EXPECT_EQ(other->PictureTimer, 100);  // picture 2 is of difficulty 1
    Seconds(1);
    // The last picture: the time left is kept and the timer goes to difficulty 0's time.
    EXPECT_FLOAT_EQ(data.StopTimerForPicture(1, 2), 99);
    EXPECT_EQ(other->PictureTimer, 120);
    EXPECT_EQ(bot.PictureTimers(), (std::map<int, float>{{1, 117.0f}, {2, 99.0f}}));
}

TEST_F(ParticipantsTest, WithoutPictureTimesTheTimerStaysAtZero) {
    // A missing list and an empty one must behave alike: no time is set, and the countdown doesn't
    // take the timer below 0.
    for (auto times : {DataList<std::int32_t>{}, MakeDataList<std::int32_t>()}) {
        content.Balance->TimesByDifficulty = times;
        other->PictureTimer = 0;
        other->OnStart();
        other->SetPictureTimer((*round->Pictures)[0]);
        Seconds(2);
        EXPECT_EQ(other->PictureTimer, 0);
        EXPECT_EQ(data.StopTimerForPicture(1, 1), 0);
        EXPECT_EQ(other->PictureTimer, 0);
    }
}

TEST_F(ParticipantsTest, ObserversAreCalledOnceAndMayLeaveDuringACall) {
    RecordingListener second{rt};
    other->AddObserver(&listener);
    // Adding the same observer twice must not make it hear an event twice.
    other->AddObserver(&listener);
    other->AddObserver(&second);
    // Both observers are removed from inside the first call, so the notifier has to cope with its
    // list changing while it goes through it. The picture notice sent afterwards then reaches
    // nobody.
    listener.onEvent = [&](const Event&) {
        other->RemoveObserver(&listener);
        other->RemoveObserver(&second);
    };
    other->NotifyDifferenceFound(1, 2, DifferenceType::HARD);
    other->NotifyPictureFinished(1);
    EXPECT_EQ(listener.events, (std::vector<Event>{{"found", 1, 1, 2, DifferenceType::HARD}}));
    // Whichever of the two was called first removed the other before its turn.
    EXPECT_EQ(listener.events.size() + second.events.size(), 1u);
}

TEST_F(ParticipantsTest, ScoresArePerPictureAndTheTotalGoesToThePanel) {
    FakePanel panel;
    GameUser& me = data.User();
    me.View = &panel;
    // The fixture already did this without a panel. It is repeated now that View is set, because
    // SetRoundData is what passes the pictures and the nickname to the panel.
    me.SetRoundData(*round);
    EXPECT_EQ(panel.pictures, 2);
    EXPECT_EQ(panel.nickname, "me");
    EXPECT_EQ(me.PictureScores(), (std::map<int, int>{{1, 0}, {2, 0}}));
    EXPECT_EQ(me.AddScore(1, 10), 10);
    EXPECT_EQ(me.AddScore(2, 35), 35);
    // AddScore returns the score of that picture, 10 + 20 = 30, while the panel is given the total
    // over both pictures, 30 + 35 = 65.
    EXPECT_EQ(me.AddScore(1, 20), 30);
    EXPECT_EQ(panel.score, 65);
    // Setting the round data again starts the scores from zero.
    me.SetRoundData(*round);
    EXPECT_EQ(me.TotalScore(), 0);
}

TEST_F(ParticipantsTest, TheLocalRoundShowsEachPictureUntilSolvedAndReportsIt) {
    engine::RoutineHost host(rt.Routines());
    // Filled with leftovers so that the checks below prove that starting a round clears them.
    data.TotalHints = 4;
    data.TotalMissClicks = 2;
    bool ended = false;
    // Runs the routine up to its first wait within this call, so the holders and the first picture
    // are there before any frame is stepped.
    host.Start(local->Start(round), [&] { ended = true; });
    // Every holder exists, hidden, before the first is shown.
    EXPECT_EQ(screen.journal,
              (std::vector<std::string>{"create 1", "hide 1", "create 2", "hide 2", "show 1"}));
    EXPECT_EQ(data.TotalHints, 0);
    EXPECT_EQ(data.TotalMissClicks, 0);
    EXPECT_EQ(data.UICurrentPicture, screen.holders[0].get());
    EXPECT_EQ(local->PictureTimer, 120);
    EXPECT_TRUE(local->HasCountdown());

    int hintsSeen = -1;
    // Reads HintsUsed during the notice itself, because it goes back to 0 for the next picture;
    // observers must still see the 2 hints used on the finished one.
    listener.onEvent = [&](const Event& e) {
        if (e.kind == "picture") hintsSeen = data.User().HintsUsed;
    };
    data.User().HintsUsed = 2;
    screen.holders[0]->Find(2);
    screen.holders[0]->Find(2);  // a found area does not report again
    EXPECT_EQ(listener.events, (std::vector<Event>{{"found", 0, 1, 2, DifferenceType::HARD}}));
    EXPECT_EQ(data.TotalDifferencesFound, 1);
    screen.holders[0]->SolveAll();
    EXPECT_EQ(listener.Count("picture"), 0);  // seen at the next check, 0.5 s on
    Seconds(0.5);
    EXPECT_EQ(listener.Count("picture"), 1);
    EXPECT_EQ(hintsSeen, 2);
    EXPECT_EQ(data.User().HintsUsed, 0);
    EXPECT_EQ(data.UICurrentPicture, screen.holders[1].get());
    // Each picture sets the widget once when it is shown, to its number of differences: 4, then 2.
    EXPECT_EQ(screen.progress.sets, (std::vector<int>{4, 2}));
    EXPECT_EQ(local->PictureTimer, 100);

    screen.holders[1]->SolveAll();
    EXPECT_FALSE(ended);
    Seconds(0.5);
    EXPECT_TRUE(ended);
    // Must stop the test if it fails: with fewer than two events, size() - 2 would wrap around to
    // a huge index.
    ASSERT_GE(listener.events.size(), 2u);
    // The last picture is reported before the round it completes.
    EXPECT_EQ(listener.events[listener.events.size() - 2], (Event{"picture", 0, 2}));
    EXPECT_EQ(listener.events.back(), (Event{"round", 0, 1}));
    EXPECT_EQ(data.TotalDifferencesFound, 6);
}

TEST_F(ParticipantsTest, MisclicksOnAHolderCountAndEveryFourthAsksForThePenaltyStep) {
    engine::RoutineHost host(rt.Routines());
    host.Start(local->Start(round));
    for (int i = 0; i < 8; ++i) screen.holders[0]->onMiss();
    // Clicks 4 and 8 overflow, and each asks the screen for a penalty of 5. These two aren't
    // counted, which leaves 8 - 2 = 6 misclicks, and they bring the warnings from 3 to 1.
    EXPECT_EQ(screen.penalties, (std::vector<float>{5, 5}));
    EXPECT_EQ(data.TotalMissClicks, 6);
    EXPECT_EQ(data.MissclickWarningsLeft, 1);
}

TEST_F(ParticipantsTest, AHolderThatOutlivesItsParticipantReportsNothing) {
    engine::RoutineHost host(rt.Routines());
    host.Start(local->Start(round));
    // The routine is ended before its participant goes away. Clearing Users and resetting local
    // then drops both of the fixture's shared pointers to it; keeping either would keep it alive
    // and the test would prove nothing.
    host.KillAll();
    local->RemoveObserver(&listener);
    data.Users.clear();
    local.reset();  // the participant is gone, the screen's holders are not
    screen.holders[0]->Find(0);
    screen.holders[0]->onMiss();
    EXPECT_TRUE(listener.events.empty());
    // data still exists here, so a count of 0 shows that the holder's handler did nothing once its
    // participant was gone.
    EXPECT_EQ(data.MissclicksCount, 0);
}

}  // namespace
