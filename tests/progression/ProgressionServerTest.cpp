// Quests, leagues and the daily bonus against the local game server, in-process, on its movable
// clock: the server decides, the client's managers count and report.

#include <algorithm>

#include "collection/ShopManager.h"
#include "progression/QuestManager.h"
#include "tests/server/CommsFixture.h"

namespace progression_test {
namespace {

constexpr int DAY = 86400;

class ProgressionServer : public comms::CommsFixture {
  protected:
    void SetUp() override {
        InitAgainst(StartGameServer());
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
        for (const auto& picture : pictures) {
            for (std::size_t d = 0; d < picture.Differences->size(); ++d)
                quests.IncrementGoal(QuestGoalType::FindDifferences, 1);
            quests.IncrementGoal(QuestGoalType::CompletePictures, 1);
            server.FinishPicture(picture.ResourceID, 10, 0, 0, 0, 2, {0, 1, 2}, {});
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
    ASSERT_EQ(find->MaxProgress, 3);
    quests.IncrementGoal(QuestGoalType::FindDifferences, 1);
    quests.IncrementGoal(QuestGoalType::FindDifferences, 1);
    EXPECT_EQ(find->CurrentProgress, 2) << "counted locally at once";
    Settle();
    // Had the client sent its totals (1, then 2), the server would stand at 3.
    EXPECT_EQ(Goal(QuestGoalType::FindDifferences)->CurrentProgress, 2);

    quests.IncrementGoal(QuestGoalType::FindDifferences, 5);
    EXPECT_EQ(Goal(QuestGoalType::FindDifferences)->CurrentProgress, 3) << "clamped to the target";
    quests.IncrementGoal(QuestGoalType::FindDifferences, 1);
    Settle();
    EXPECT_EQ(Goal(QuestGoalType::FindDifferences)->CurrentProgress, 3);
}

TEST_F(ProgressionServer, GoalsRaisedByMatchesReachTheirTargetsAndTheQuestRewardWaits) {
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
    QuestManager fresh;
    entry.questManager = &fresh;
    fresh.IncrementGoal(QuestGoalType::FindDifferences, 1);
    EXPECT_EQ(Goal(QuestGoalType::FindDifferences)->CurrentProgress, 0);
    entry.questManager = &quests;
}

TEST_F(ProgressionServer, LeaguesOpenAfterTheServersCountThenAPeriodEndsAndIsSeenOnce) {
    ASSERT_EQ(Profile().GamesToUnlockLeagues, 3);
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
    ASSERT_TRUE(RunUntil([&] { return taken; }, 30));
    MoveClock(DAY);
    Settle();
    EXPECT_EQ(Profile().LastDailyBonus, first + 1);
    EXPECT_EQ(RewardsOf(RewardType::DailyReward), 1);
}

}  // namespace
}  // namespace progression_test
