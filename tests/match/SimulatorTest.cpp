// The balancing simulator plays whole matches of the real rules: who wins follows the player's
// pace, the bot's stall shows in the figures, medals follow the leagues switch, and a match nobody
// can finish ends at the time limit.

#include <gtest/gtest.h>

#include "tests/match/MatchFixture.h"
#include "tools/sim/Report.h"
#include "tools/sim/Simulator.h"

using namespace match_test;

namespace {

class SimulatorTest : public ::testing::Test {
  protected:
    SimulatorTest() { FillBalance(content); }
    sim::Report Run(const LevelData& level, double pace, const sim::MatchSettings& settings,
                    int matches = 300) {
        sim::Simulator simulator(content, 5);
        sim::PlayerModel player;
        player.pace = pace;
        sim::Report report;
        for (int i = 0; i < matches; ++i) report.Add(simulator.Play(level, player, settings));
        return report;
    }
    Content content;
    std::shared_ptr<LevelData> level = Level({Round({Picture(1, 0, {0, 0, 1}), Picture(2, 1, {1, 2, 0})})});
};

TEST_F(SimulatorTest, TheWinnerFollowsThePlayersPaceAndTheStallFavoursThePlayer) {
    struct Case {
        double pace;
        bool canWinUser;
        double botWinsAtLeast, botWinsAtMost;
        bool stalls;
    } cases[] = {
        {0.5, false, 0, 0, false},   // far faster than the bot's earliest finds
        {60, true, 99, 100, false},  // far slower, and the bot may take the last difference at once
        {60, false, 60, 100, true},  // the stall gives the slow player two minutes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pace " << c.pace << " canWinUser " << c.canWinUser);
        sim::MatchSettings settings;
        settings.canWinUser = c.canWinUser;
        const sim::Report report = Run(*level, c.pace, settings);
        const sim::LevelFigures all = report.All();
        EXPECT_EQ(all.matches, 300);
        EXPECT_EQ(all.undecided, 0);
        EXPECT_GE(report.BotWinRate(), c.botWinsAtLeast);
        EXPECT_LE(report.BotWinRate(), c.botWinsAtMost);
        EXPECT_EQ(all.stalls > 0, c.stalls);
        if (c.stalls) {
            EXPECT_GT(all.stallDecided, 0);
            EXPECT_LE(all.stallDecided, all.playerWins);
        }
        // A match lasts at least the six finds of the faster side.
        std::vector<double> seconds = all.seconds;
        EXPECT_GT(sim::Quantile(seconds, 0), 6 * std::min(c.pace, 5.5) * 0.05);
    }
}

TEST_F(SimulatorTest, MedalsNeedLeaguesAndGoToTheFirstFinders) {
    sim::MatchSettings settings;
    settings.leagues = false;
    const auto off = Run(*level, 3.5, settings, 100).All();
    // No find scores; the bot's time bonus still counts on its (hidden) score.
    EXPECT_EQ(off.playerMedals, 0);
    EXPECT_EQ(off.rare, 0);

    settings.leagues = true;
    settings.rareChance = 0;
    const auto on = Run(*level, 0.5, settings, 100).All();
    // The fast player takes every difference first: 10+10+20 and 20+35+10, and the first picture's
    // time bonus (the last picture's is still converting when the match is reported).
    EXPECT_GE(on.playerMedals, 100 * (105 + 110));
    EXPECT_EQ(on.botMedals, 0);
}

TEST_F(SimulatorTest, AMatchNobodyCanFinishEndsUndecidedAtTheTimeLimit) {
    auto stuck = Level({Round({Picture(1, 0, {}), Picture(2, 0, {0})})});
    sim::MatchSettings settings;
    settings.maxSeconds = 600;
    // The player is far too slow to finish within the limit, and the bot never leaves picture 1.
    const auto all = Run(*stuck, 5000, settings, 5).All();
    EXPECT_EQ(all.undecided, 5);
    for (double s : all.seconds) EXPECT_LE(s, 600 + 1e-6);
}

TEST_F(SimulatorTest, TheSameSeedPlaysTheSameMatches) {
    sim::MatchSettings settings;
    auto one = Run(*level, 6, settings, 50).All();
    auto two = Run(*level, 6, settings, 50).All();
    EXPECT_EQ(one.seconds, two.seconds);
    EXPECT_EQ(one.botWins, two.botWins);
    EXPECT_EQ(one.playerMedals, two.playerMedals);
}

}  // namespace
