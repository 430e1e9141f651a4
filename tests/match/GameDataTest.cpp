// The match state: scoring by difficulty for the first finder, leagues and rare levels, misclicks
// and warnings, round progress, round count and the invalid uses.

#include <gtest/gtest.h>

#include "core/InvalidOperationException.h"
#include "match/FakeUser.h"
#include "match/GameData.h"
#include "match/RealUser.h"
#include "server/ServerManager.h"
#include "tests/match/MatchFixture.h"
#include "tests/support/LogCapture.h"

using namespace match_test;

namespace {

class GameDataTest : public ::testing::Test {
  protected:
    GameDataTest() {
        FillBalance(content);
        round = Round({Picture(1, 0, {0, 1, 2, 0}), Picture(2, 1, {2, 2})});
        data.CurrentLevel = Level({round});
        data.CurrentRound = round;
        AddUsers(2);
    }

    // Puts the local player at index 0 and gives each bot the id that equals its index in Users,
    // so an id passed to FindDifference or StopTimerForPicture picks the matching entry.
    void AddUsers(int bots) {
        data.Users.emplace_back(UserData("me", "icon_element_1"));
        data.Users.back().Session = std::make_shared<RealUser>(data, rt.Routines());
        for (int id = 1; id <= bots; ++id) {
            data.Users.emplace_back(UserData("bot", "icon_element_2"));
            data.Users.back().Session = std::make_shared<FakeUser>(id, false, data, rt.Routines(), random);
        }
        // Done once everybody is in the list; it gives each user a zero score for each picture of
        // the round.
        for (auto& user : data.Users) user.SetRoundData(*round);
    }

    // The runtime, the generator and the content come before data because the sessions stored in
    // data.Users are built on them; members are destroyed in reverse order, so data goes before
    // they do.
    engine::Runtime rt{engine::Runtime::Manual};
    std::mt19937 random{7};
    Content content;
    GameData data{content};
    std::shared_ptr<RoundData> round;
};

// The expected scores come from FillBalance: types 0, 1 and 2 give 10, 20 and 35, a rare level
// doubles them (35 becomes 70), and with leagues off a find gives 0 whether the level is rare or
// not.
TEST_F(GameDataTest, OnlyTheFirstFinderScoresByDifficultyLeaguesAndRarity) {
    struct Case {
        bool leagues;
        bool rare;
        DifferenceType type;
        int diff;  // of picture 1: types 0, 1, 2, 0
        int first;
    } cases[] = {
        {true, false, DifferenceType::EASY, 0, 10},  {true, false, DifferenceType::MEDIUM, 1, 20},
        {true, false, DifferenceType::HARD, 2, 35},  {true, true, DifferenceType::EASY, 0, 20},
        {true, true, DifferenceType::HARD, 2, 70},   {false, false, DifferenceType::HARD, 2, 0},
        {false, true, DifferenceType::MEDIUM, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "leagues " << c.leagues << " rare " << c.rare << " diff " << c.diff);
        // A new match for each case, because a found difference is remembered: difference 2 of
        // picture 1 occurs in three cases and would score 0 from the second one on.
        GameData match{content};
        content.Profile->LeagueEnabled = c.leagues;
        match.CurrentLevel = Level({round}, c.rare);
        match.CurrentRound = round;
        match.Users = data.Users;
        for (auto& user : match.Users) user.SetRoundData(*round);

        EXPECT_EQ(match.GetScoreForDifference(1, c.diff, c.type), c.first);
        match.FindDifference(1, 1, c.diff, c.type);  // the bot finds it first
        EXPECT_EQ(match.GetScoreForDifference(1, c.diff, c.type), 0);
        match.FindDifference(0, 1, c.diff, c.type);  // the local player later: no score, still a find
        EXPECT_EQ(match.Users[1].TotalScore(), c.first);
        EXPECT_EQ(match.User().TotalScore(), 0);
        EXPECT_EQ(match.User().DifferencesFoundedTotal(), 1);
        EXPECT_EQ(match.Users[1].DifferencesFoundedTotal(), 1);
        // The same difference id of another picture is another difference.
        EXPECT_EQ(match.GetScoreForDifference(2, c.diff, c.type), c.first);
    }
}

TEST_F(GameDataTest, AMissingOrShortScoreListScoresZeroAndWarnsOnce) {
    // Without a score list the find must still be recorded, just with a score of 0.
    content.Balance->ScoresByDifficulty = nullptr;
    data.FindDifference(0, 1, 2, DifferenceType::HARD);
    EXPECT_EQ(data.User().TotalScore(), 0);
    EXPECT_EQ(data.User().DifferencesFoundedTotal(), 1);

    test::LogCapture log;
    // The list covers type 0 alone, so the EASY find adds 10 while MEDIUM and HARD add nothing.
    // The log capture starts after the find without a list, so the single warning counted below
    // stands for the two finds that the short list doesn't cover.
    content.Balance->ScoresByDifficulty = std::make_shared<std::vector<std::int32_t>>(std::vector{10});
    data.FindDifference(0, 1, 0, DifferenceType::EASY);
    data.FindDifference(0, 1, 1, DifferenceType::MEDIUM);
    data.FindDifference(0, 2, 0, DifferenceType::HARD);
    EXPECT_EQ(data.User().TotalScore(), 10);
    // One find without a list and three with the short one. Each call names a different pair of
    // picture and difference, so none of them counts as a repeat.
    EXPECT_EQ(data.User().DifferencesFoundedTotal(), 4);
    EXPECT_EQ(log.Count("finds of the others score 0"), 1);
}

TEST_F(GameDataTest, EveryFourthMisclickIsAnOverflowThatCostsAWarning) {
    for (int click = 1; click <= 16; ++click) {
        SCOPED_TRACE(click);
        const bool overflow = data.ReceiveMissclick();
        // The overflowing click clears the running count and isn't added to the totals. Click 4
        // returns true with 2 warnings left, a count of 0 and a total of 3; after click 16 the
        // total is 12.
        EXPECT_EQ(overflow, click % 4 == 0);
        EXPECT_EQ(data.MissclickWarningsLeft, 3 - click / 4);
        EXPECT_EQ(data.MissclicksCount, click % 4);
        EXPECT_EQ(data.TotalMissClicks, click - click / 4);
        EXPECT_EQ(data.User().MissClicksCount, click - click / 4);
    }
    // The warnings aren't held at zero: 3 - 16 / 4 = -1.
    EXPECT_EQ(data.MissclickWarningsLeft, -1);
    // A finished picture starts the count again.
    data.ReceiveMissclick();
    // The click before this leaves the running count at 1. Without the reset, the third click of
    // the loop below would be the fourth in a row and would overflow.
    data.ResetMissclicks();
    for (int click = 1; click <= 3; ++click) EXPECT_FALSE(data.ReceiveMissclick());
}

TEST_F(GameDataTest, RoundProgressFollowsTheCurrentPictureOfTheRound) {
    // Sets the number of finds directly instead of tapping, so the entries of found stay 0; the
    // holder's Progress needs just foundCount and the size of found.
    auto screenHolder = [&](int order, int found, int total) {
        auto holder = std::make_unique<FakeHolder>();
        holder->data = Picture(order, 0, std::vector<int>(static_cast<std::size_t>(total), 0));
        holder->found.assign(static_cast<std::size_t>(total), 0);
        holder->foundCount = found;
        return holder;
    };
    EXPECT_FLOAT_EQ(data.RoundProgress(), 0.0f);  // no picture shown yet
    struct Case {
        int order, found, total;
        float expected;
    } cases[] = {{1, 0, 4, 0.0f}, {1, 2, 4, 0.255f}, {1, 4, 4, 0.51f}, {2, 0, 2, 0.5f}, {2, 2, 2, 1.01f}};
    // With two pictures in the round, the first one adds 0.5 once it is passed, and the found
    // share of the current one is multiplied by 0.51. So 2 of 4 on picture 1 gives 0.255, and a
    // solved picture 2 gives 0.5 + 0.51 = 1.01, which is more than 1.
    for (const auto& c : cases) {
        auto holder = screenHolder(c.order, c.found, c.total);
        data.UICurrentPicture = holder.get();
        EXPECT_NEAR(data.GetRoundProgress(), c.expected, 1e-6) << c.order << " " << c.found;
        // The holder dies at the end of this pass, so the pointer to it must not stay in data.
        data.UICurrentPicture = nullptr;
    }
}

TEST_F(GameDataTest, TheRoundCountEndsTheMatchAtTheLevelsRounds) {
    EXPECT_FALSE(data.TryStartNextRound());  // one round
    GameData twoRounds{content};
    // The second round has no pictures; the limit comes from the number of rounds, not from what
    // they hold.
    twoRounds.CurrentLevel = Level({round, Round({}, 2)});
    EXPECT_TRUE(twoRounds.TryStartNextRound());
    EXPECT_FALSE(twoRounds.TryStartNextRound());
    // Each call counts one more finished round, the refused one included: the first makes 1 of 2
    // and returns true, the second makes 2 of 2 and returns false.
    EXPECT_EQ(twoRounds.RoundsFinished, 2);
}

TEST_F(GameDataTest, MisuseIsAnInvalidOperation) {
    GameData empty{content};
    try {
        (void)empty.User();
        FAIL() << "no local player";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Real user wasn't regitstered yet");
    }
    // A filled user list isn't enough: the first entry must be the local player. ReceiveMissclick
    // has the same need, since it also counts the click on that user.
    GameData botFirst{content};
    botFirst.Users.push_back(data.Users[1]);
    EXPECT_THROW((void)botFirst.User(), InvalidOperationException);
    EXPECT_THROW(botFirst.ReceiveMissclick(), InvalidOperationException);

    EXPECT_THROW(data.StopTimerForPicture(-1, 1), InvalidOperationException);
    // Three users give the valid ids 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(data.StopTimerForPicture(3, 1), InvalidOperationException);
    EXPECT_THROW(data.FindDifference(-1, 1, 0, DifferenceType::EASY), InvalidOperationException);
    EXPECT_THROW(data.FindDifference(7, 1, 0, DifferenceType::EASY), InvalidOperationException);
    // One value that names no difficulty and one just above the highest, HARD, which is 2.
    for (auto type : {DifferenceType::NONE, static_cast<DifferenceType>(3)}) {
        EXPECT_THROW(data.GetScoreForDifference(1, 0, type), InvalidOperationException);
        EXPECT_THROW(data.FindDifference(0, 1, 0, type), InvalidOperationException);
    }
    // Nothing was recorded by the refused calls.
    EXPECT_EQ(data.User().DifferencesFoundedTotal(), 0);
    EXPECT_TRUE(data.FoundedDifferences().empty());
}

TEST_F(GameDataTest, TheServersHintAndPenaltyAnswersCountInTheRound) {
    auto effects = GameData::ServerEffects();
    effects.HintOpened(data);
    effects.MissPenaltyPaid(data, 20);
    // A second payment tells the two figures apart: TotalPenaltyUses counts payments (2), while
    // SpendCoinsFines adds up their amounts (20 + 20 = 40).
    effects.MissPenaltyPaid(data, 20);
    EXPECT_EQ(data.TotalHints, 1);
    EXPECT_EQ(data.TotalPenaltyUses, 2);
    EXPECT_EQ(data.User().SpendCoinsFines, 40);
}

}  // namespace
