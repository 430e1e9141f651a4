// The player's days only move forward: a clock that steps back (another server process, behind
// the last one) pays no day's budget again and keeps today's quest; and reward ids are never
// given twice to one player, a reset of the progress included.

#include "ServerFixture.h"

namespace gameserver::test {
namespace {

std::vector<json> RewardsOf(const json& profile, int type) {
    std::vector<json> found;
    for (const auto& reward : profile["p_rewards"])
        if (reward["type"] == type) found.push_back(reward);
    return found;
}

TEST_P(ServerTest, AClockThatStepsBackADayPaysNothingAgainAndKeepsTodaysQuest) {
    clock.SetUnix(1'767'225'600.0 + 12 * 3600);  // midday
    Start();
    Client player = SignIn();
    auto profile = player.Get("/api/profile/").Profile();
    const auto daily = RewardsOf(profile, 1);
    ASSERT_EQ(daily.size(), 1u);
    ASSERT_EQ(player.Post("/api/take_reward/", {{"reward_id", daily[0]["id"]}}).Status(), 0);
    ASSERT_EQ(player.Post("/api/take_video_reward/", {{"reward_type", 1}}).Status(), 0);
    ASSERT_EQ(player.Post("/api/update_quest_goal/", {{"goal_id", 11}, {"goal_progress", 2}}).Status(), 0);
    const auto today = player.Get("/api/profile/").Profile();

    // A day back, and back again across two midnights: nothing of the day comes back.
    for (const double back : {86400.0, 13 * 3600.0}) {
        SCOPED_TRACE(back);
        clock.SetUnix(1'767'225'600.0 + 12 * 3600 - back);
        profile = player.Get("/api/profile/").Profile();
        EXPECT_TRUE(RewardsOf(profile, 1).empty()) << "no second daily bonus";
        EXPECT_EQ(profile["reward_ads_count"], today["reward_ads_count"]) << "the videos are not refilled";
        EXPECT_EQ(profile["quests"]["goals"], today["quests"]["goals"]) << "the quest progress is kept";
        EXPECT_EQ(profile["last_daily_bonus"], today["last_daily_bonus"]);
    }
    // The next day comes as it would have.
    clock.SetUnix(1'767'225'600.0 + 86400 + 60);
    profile = player.Get("/api/profile/").Profile();
    EXPECT_EQ(RewardsOf(profile, 1).size(), 1u);
    EXPECT_EQ(profile["reward_ads_count"], 5);
    EXPECT_EQ(profile["quests"]["goals"][0]["progress"], 0);
    // A test user's move of the clock goes on working.
    ASSERT_EQ(player.Post("/api/take_reward/", {{"reward_id", RewardsOf(profile, 1)[0]["id"]}}).Status(), 0);
    profile = player.Post("/api/inc_server_time/", {{"seconds", 86400}}).Profile();
    EXPECT_EQ(RewardsOf(profile, 1).size(), 1u);
}

TEST_P(ServerTest, RewardIdsAreNeverGivenTwiceAcrossAReset) {
    Start();
    Client player = SignIn();
    const auto before = player.Get("/api/profile/").Profile()["p_rewards"];
    ASSERT_FALSE(before.empty());
    const auto after = player.Post("/api/reset_progress/", json::object()).Profile()["p_rewards"];
    ASSERT_FALSE(after.empty()) << "the new player's daily bonus";
    for (const auto& old : before) {
        for (const auto& fresh : after) EXPECT_NE(fresh["id"], old["id"]);
        // A take of the old reward that comes after the reset finds nothing.
        const auto stale = player.Post("/api/take_reward/", {{"reward_id", old["id"]}});
        EXPECT_EQ(stale.Status(), 2);
        EXPECT_EQ(stale.Profile()["p_rewards"], after);
    }
}

}  // namespace
}  // namespace gameserver::test
