// The bot: the spotting draw against its exact odds, the earliest finds, the adaptive tick, the
// outside slow-down, the stall before the round's last difference, and whole rounds.

#include <gtest/gtest.h>

#include <cmath>

#include "match/FakeUser.h"
#include "match/GameData.h"
#include "match/RealUser.h"
#include "tests/match/MatchFixture.h"

using namespace match_test;
using Logic = FakeUser::UserLogic;

namespace {

// P(U[0.75, 1] + U[-0.3, 0.4] < s).
double DrawBelow(double s) {
    // The two widths are 0.25 and 0.7 and the least sum is 0.45, so x runs from 0 to 0.95. The
    // density of the sum rises until 0.25, is flat until 0.7 and then falls, which gives the three
    // formulas. For s = 1, x is 0.55 and the result is (0.55 - 0.125) / 0.7, about 0.607.
    const double wa = 0.25, wb = 0.7, x = s - 0.45;
    if (x <= 0) return 0;
    if (x <= wa) return x * x / (2 * wa * wb);
    if (x <= wb) return (x - wa / 2) / wb;
    if (x < wa + wb) return 1 - (wa + wb - x) * (wa + wb - x) / (2 * wa * wb);
    return 1;
}

// The exact odds of each outcome of the spotting draw at think time t.
std::map<DifferenceType, double> Odds(double t) {
    // The windows are open below and closed above: 4 is too early for easy and 12 still counts.
    // Hard has no upper end and is certain from t = 49, where t / 35 reaches 1.4, the largest
    // possible sum.
    const double easy = (t > 4 && t <= 12) ? DrawBelow(t / 12) : 0;
    const double medium = (t > 8 && t <= 22) ? DrawBelow(t / 22) : 0;
    const double hard = t > 17 ? DrawBelow(t / 35) : 0;
    std::map<DifferenceType, double> odds;
    odds[DifferenceType::EASY] = easy;
    // The difficulties are tried in turn, so medium needs easy to fail and hard needs both to
    // fail. The four odds add up to 1. At t = 10 easy has about 0.37, medium about 0.00004, hard 0
    // and none the rest.
    odds[DifferenceType::MEDIUM] = (1 - easy) * medium;
    odds[DifferenceType::HARD] = (1 - easy) * (1 - medium) * hard;
    odds[DifferenceType::NONE] = (1 - easy) * (1 - medium) * (1 - hard);
    return odds;
}

class BotTest : public ::testing::Test {
  protected:
    BotTest() { FillBalance(content); }

    // A match of the local player (who does nothing) and one bot on `round`.
    FakeUser& Play(std::shared_ptr<RoundData> round, bool canWinUser) {
        // Seat 0 is the player and seat 1 the bot, matching the index given to FakeUser. A test
        // that calls this twice must first kill the host's routines, or the earlier bot would
        // still be running.
        data.CurrentLevel = Level({round});
        data.CurrentRound = round;
        data.Users.clear();
        data.Users.emplace_back(UserData("me", "icon_element_1"));
        data.Users[0].Session = std::make_shared<RealUser>(data, rt.Routines());
        data.Users.emplace_back(UserData("bot", "icon_element_2"));
        bot = std::make_shared<FakeUser>(1, canWinUser, data, rt.Routines(), random);
        data.Users[1].Session = bot;
        for (auto& user : data.Users) user.SetRoundData(*round);
        bot->AddObserver(&listener);
        // The listener takes the part of the match: it enters the bot's finds in data, from which
        // the scores and the lead come.
        listener.onEvent = [this](const Event& e) {
            if (e.kind == "found") data.FindDifference(e.user, e.a, e.b, e.type);
            if (e.kind == "picture") data.StopTimerForPicture(e.user, e.a);
        };
        // Started last, when the users, the round data and the observer are in place, so that no
        // event is missed.
        host.Start(bot->Start(round));
        return *bot;
    }
    // Frames of `frame` seconds until `seconds` have passed or `stop` holds.
    void Run(double seconds, const std::function<bool()>& stop = {}, double frame = 0.05) {
        // The small margin stops rounding in the summed frames from adding one frame too many. The
        // condition is tested after a step, so at least one frame runs even if it already holds.
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            rt.Step(frame);
            if (stop && stop()) return;
        }
    }
    double Now() const { return rt.Frame().realTime; }

    engine::Runtime rt{engine::Runtime::Manual};
    // A fixed seed makes the draws repeat from run to run.
    std::mt19937 random{20261224};
    Content content;
    GameData data{content};
    RecordingListener listener{rt};
    std::shared_ptr<FakeUser> bot;
    // Declared last, so it is destroyed before the bot, the listener and the data its routines
    // work with.
    engine::RoutineHost host{rt.Routines()};
};

TEST_F(BotTest, TheSpottingDrawFollowsItsOdds) {
    // A picture without differences will do, as the draws are asked for directly and no frame is
    // stepped.
    FakeUser& fake = Play(Round({Picture(1, 0, {})}), true);
    constexpr int N = 100000;
    // The times lie on both sides of the window ends: easy is possible at 12 and not at 12.5,
    // medium at 22 and not at 22.5.
    for (double t :
         {0.5, 4.0, 4.5, 5.5, 7.0, 9.0, 10.0, 12.0, 12.5, 15.0, 17.5, 20.0, 22.0, 22.5, 30.0, 40.0}) {
        std::map<DifferenceType, int> seen;
        for (int i = 0; i < N; ++i) ++seen[fake.Logic().GetFoundedDifferenceType(static_cast<float>(t))];
        // All four outcomes are listed, so one that was never drawn is compared as 0.
        for (const auto& [type, p] : Odds(t)) {
            // Six standard deviations, and a little for the draws being floats.
            const double tolerance = 6 * std::sqrt(p * (1 - p) / N) + 2e-4;
            EXPECT_NEAR(static_cast<double>(seen[type]) / N, p, tolerance)
                << "t " << t << " type " << static_cast<int>(type);
        }
    }
}

TEST_F(BotTest, NothingIsSpottedBeforeTheEarliestThinkTimeOfEachDifficulty) {
    FakeUser& fake = Play(Round({Picture(1, 0, {})}), true);
    // An easy find needs t / 12 above 0.45: 5 / 12 is 0.417 and 5.5 / 12 is 0.458. The odds there
    // are about 0.0002, so 400000 draws give some 80 finds. Medium at 10 has about 0.00004, hence
    // two million draws. Hard is held back by its window alone, as 17 / 35 is already 0.486.
    struct Case {
        DifferenceType type;
        float tooEarly, earliest;
        int draws;  // enough for the earliest find to show up for sure
    } cases[] = {{DifferenceType::EASY, 5.0f, 5.5f, 400000},
                 {DifferenceType::MEDIUM, 9.5f, 10.0f, 2000000},
                 {DifferenceType::HARD, 17.0f, 17.5f, 100000}};
    for (float t = 0.5f; t <= 4.0f; t += 0.5f) {
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ(fake.Logic().GetFoundedDifferenceType(t), DifferenceType::NONE);
    }
    for (const auto& c : cases) {
        int early = 0, onTime = 0;
        for (int i = 0; i < c.draws; ++i) {
            early += fake.Logic().GetFoundedDifferenceType(c.tooEarly) == c.type;
            onTime += fake.Logic().GetFoundedDifferenceType(c.earliest) == c.type;
        }
        EXPECT_EQ(early, 0) << static_cast<int>(c.type);
        EXPECT_GT(onTime, 0) << static_cast<int>(c.type);
    }
}

TEST_F(BotTest, TheAdaptiveSpeedFollowsTheLead) {
    FakeUser& fake = Play(Round({Picture(1, 0, {})}), true);
    // The lead is the bot's finds minus the player's. Each find is worth a sixth, up to three
    // finds either way: 2 ahead gives 1 - 2/6. The exception is -1, which leaves the speed at 1.
    const std::pair<int, float> cases[] = {{-5, 1.5f},     {-3, 1.5f}, {-2, 1.333333f},
                                           {-1, 1.0f},     {0, 1.0f},  {1, 0.833333f},
                                           {2, 0.666667f}, {3, 0.5f},  {4, 0.5f}};
    for (auto [lead, speed] : cases) {
        // New users clear the finds of the case before; the bot keeps its seat.
        data.Users[0] = GameUser(UserData("me", ""));
        data.Users[0].Session = std::make_shared<RealUser>(data, rt.Routines());
        data.Users[1] = GameUser(UserData("bot", ""));
        data.Users[1].Session = bot;
        // Picture 9 is not in the round, as only the number of finds matters here. The indexes
        // differ so that each counts as a new find.
        for (int i = 0; i < std::abs(lead); ++i) data.Users[lead > 0 ? 1 : 0].RegisterFoundedDifference(9, i);
        EXPECT_NEAR(fake.Logic().CheckForUserProgress(), speed, 1e-5) << lead;
    }
}

TEST_F(BotTest, TheTickFollowsTheLeadAndTheOutsideTimescale) {
    // The tick is 0.5 divided by the speed for the lead and by the timescale: a lead of 3 at 0.25
    // gives 0.5 / 0.5 / 0.25 = 4 seconds.
    struct Case {
        int lead;
        float timescale;
        double tick;
    } cases[] = {{0, 1, 0.5},  {3, 1, 1.0},     {-3, 1, 1.0 / 3}, {-1, 1, 0.5},
                 {2, 1, 0.75}, {0, 0.25f, 2.0}, {3, 0.25f, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lead " << c.lead << " timescale " << c.timescale);
        host.KillAll();
        GameData match{content};
        match.CurrentRound = Round({Picture(1, 0, {2})});  // hard only: no find in these ticks
        match.Users.emplace_back(UserData("me", ""));
        match.Users[0].Session = std::make_shared<RealUser>(match, rt.Routines());
        auto fake = std::make_shared<FakeUser>(1, true, match, rt.Routines(), random);
        match.Users.emplace_back(UserData("bot", ""));
        match.Users[1].Session = fake;
        for (int i = 0; i < std::abs(c.lead); ++i)
            match.Users[c.lead > 0 ? 1 : 0].RegisterFoundedDifference(9, i);
        // Set before the start, so that the first tick already follows it.
        fake->Timescale = c.timescale;
        host.Start(fake->Start(match.CurrentRound));
        for (float expected : {0.5f, 1.0f}) {
            // One millisecond short of the tick nothing may change, and the next step completes
            // it. Think time grows by 0.5 a tick, however long the tick lasts.
            rt.Step(c.tick - 0.001);
            EXPECT_EQ(fake->Logic().ThinkTime(), expected - 0.5f);
            rt.Step(0.001);
            EXPECT_EQ(fake->Logic().ThinkTime(), expected);
        }
        // match and fake end with this pass while the host lives on, so the bot is stopped while
        // they still exist.
        fake->Stop();
    }
}

TEST_F(BotTest, APausedBotDoesNotThink) {
    FakeUser& fake = Play(Round({Picture(1, 0, {2})}), true);
    Run(2);
    const float t = fake.Logic().ThinkTime();
    fake.Pause();
    Run(10);
    EXPECT_EQ(fake.Logic().ThinkTime(), t);
    fake.Continue();
    Run(1);
    // Two ticks of half a second. Time saved up during the pause would show as more than 1.
    EXPECT_EQ(fake.Logic().ThinkTime(), t + 1.0f);
}

TEST_F(BotTest, ABotPlaysTheRoundPictureByPictureAndFinishesItWithoutALastPictureEvent) {
    auto round = Round({Picture(1, 0, {0, 0, 1}), Picture(2, 2, {2, 0})});
    FakeUser& fake = Play(round, true);
    EXPECT_EQ(fake.PictureTimer, 80);  // the timer starts from the round's last picture
    EXPECT_EQ(fake.CurrentPictureOrder(), 1);
    Run(
        2000, [&] { return listener.Count("round") > 0; }, 0.25);

    std::vector<Event> expected;
    std::map<std::pair<int, int>, int> finds;
    for (const auto& e : listener.events) {
        if (e.kind != "found") continue;
        ++finds[{e.a, e.b}];
        // Pictures are numbered from 1 and differences from 0.
        const auto& picture = (*round->Pictures)[static_cast<std::size_t>(e.a - 1)];
        EXPECT_EQ(static_cast<int>(e.type), (*picture.Differences)[static_cast<std::size_t>(e.b)].Difficulty);
    }
    EXPECT_EQ(finds.size(), 5u);
    for (const auto& [key, n] : finds) EXPECT_EQ(n, 1);
    // Picture 1's three finds, its picture event, picture 2's two finds, the round event.
    ASSERT_EQ(listener.events.size(), 7u);
    EXPECT_EQ(listener.events[3], (Event{"picture", 1, 1}));
    EXPECT_EQ(listener.events[4].a, 2);
    EXPECT_EQ(listener.events[6], (Event{"round", 1, 1}));
    EXPECT_EQ(data.Users[1].DifferencesFoundedTotal(), 5);
    EXPECT_EQ(data.Users[1].PictureTimers().count(2), 0u);  // no bonus for the last picture
    // Picture 1 at the usual scores (10 + 10 + 20), picture 2 (35 + 10).
    EXPECT_EQ(data.Users[1].PictureScores(), (std::map<int, int>{{1, 40}, {2, 45}}));
}

TEST_F(BotTest, TheLastDifferenceWaitsTwoMinutesUnlessTheBotMayWin) {
    for (bool canWin : {false, true}) {
        SCOPED_TRACE(canWin);
        // Both passes share the fixture, so the events and routines of the first must be gone
        // before the second starts.
        listener.events.clear();
        host.KillAll();
        FakeUser& fake = Play(Round({Picture(1, 0, {0, 2})}), canWin);
        Run(600, [&] { return fake.IsPaused() || listener.Count("found") == 2; });
        if (canWin) {
            EXPECT_EQ(listener.Count("round"), 1);
            EXPECT_FALSE(fake.IsPaused());
            continue;
        }
        ASSERT_TRUE(fake.IsPaused());
        ASSERT_EQ(listener.Count("found"), 1);
        const double stalled = Now();
        const float timer = fake.PictureTimer;
        // Ends 0.15 seconds before the two minutes are up; the three frames run below reach them.
        Run(119.9 - 0.05);
        EXPECT_TRUE(fake.IsPaused());
        EXPECT_EQ(fake.PictureTimer, timer);  // its countdown is held too
        EXPECT_EQ(listener.Count("found"), 1);
        Run(0.15);
        EXPECT_FALSE(fake.IsPaused());
        // The end of the stall lifts the ban on winning, so the bot does not stall a second time.
        EXPECT_TRUE(fake.CanWinUser());
        EXPECT_GE(Now() - stalled, 120 - 1e-6);
        // The last difference is hard: it comes at a later hard draw.
        Run(300, [&] { return listener.Count("round") > 0; });
        EXPECT_EQ(listener.Count("found"), 2);
        EXPECT_EQ(listener.Count("round"), 1);
    }
}

TEST_F(BotTest, APictureWithoutDifferencesIsNeverSolvedAndNeverCrashes) {
    FakeUser& fake = Play(Round({Picture(1, 0, {}), Picture(2, 0, {0})}), true);
    Run(1000, {}, 0.5);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_TRUE(fake.Logic().IsRunning());
    // The bot is still on picture 1, so the easy difference of picture 2 is out of its reach.
    EXPECT_FALSE(fake.TryFind(DifferenceType::EASY));
}

TEST_F(BotTest, AStoppedBotStaysStoppedEvenWhenItsStallEnds) {
    // The only difference is also the last one, so this bot stalls without having found anything.
    FakeUser& fake = Play(Round({Picture(1, 0, {2})}), false);
    Run(600, [&] { return fake.IsPaused(); });
    ASSERT_TRUE(fake.IsPaused());
    fake.Stop();
    EXPECT_FALSE(fake.IsActive);
    EXPECT_FALSE(fake.Logic().IsRunning());
    EXPECT_FALSE(fake.HasCountdown());
    // Long enough for the two minutes of the stall to run out, which must not wake the bot.
    Run(130, {}, 0.5);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_FALSE(fake.HasCountdown());
}

}  // namespace
