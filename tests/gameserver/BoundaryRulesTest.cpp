// The rules at their edges, on a state value and the small content of ServerFixture.h (hint 10,
// penalty 20, skipping the wait 30 coins; the house's first upgrade 3 stars; daily bonus 10/20/30;
// quests 50/60/70; two leagues; rare multiplier 2): prices exactly equal to the balance, the end of
// a league period among rivals, the daily bonus after the last day of its table, a quest reward,
// the medal bound of a rare picture, an identity token at its expiry second.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "gameserver/ContentCatalog.h"
#include "gameserver/Identity.h"
#include "gameserver/Rules.h"
#include "gameserver/SqliteStore.h"

namespace gameserver::test {
namespace {

constexpr double kNow = 1'767'225'600.0 + 3600;  // 2026-01-01 01:00 UTC

class BoundaryRules : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new ::test::TempDir("dovetide-rules");
        WriteContent(dir->Path());
        catalog = new ContentCatalog;
        std::string error;
        ASSERT_TRUE(catalog->Load(dir->Path(), error)) << error;
    }
    static void TearDownTestSuite() {
        delete catalog;
        delete dir;
    }

    PlayerState NewPlayer(RulesSettings settings = {}) {
        rules = std::make_unique<Rules>(*catalog, settings, 11);
        return rules->NewPlayer(1, kNow);
    }
    std::vector<const Reward*> RewardsOf(const PlayerState& s, int type) const {
        std::vector<const Reward*> found;
        for (const auto& r : s.rewards)
            if (r.type == type) found.push_back(&r);
        return found;
    }

    static inline ::test::TempDir* dir = nullptr;
    static inline ContentCatalog* catalog = nullptr;
    std::unique_ptr<Rules> rules;
};

// A price exactly equal to the balance is paid and leaves 0; one less is refused and charges
// nothing (the state stays as it was, to the last field).
TEST_F(BoundaryRules, APriceEqualToTheBalanceIsPaidAndOneLessIsRefusedWithNothingCharged) {
    const std::string match = MatchId(1);
    struct Row {
        const char* what;
        int price;
        bool stars;  // paid in stars, else coins
        std::function<void(Rules&, PlayerState&)> prepare;
        std::function<Outcome(Rules&, PlayerState&)> pay;
    };
    const Row rows[] = {
        {"hint", catalog->HintCost(), false,
         [&](Rules& r, PlayerState& s) { ASSERT_EQ(r.StartMatch(s, match, false, kNow).status, kOk); },
         [&](Rules& r, PlayerState& s) { return r.OpenHint(s, match, false); }},
        {"miss penalty", catalog->MissPenaltyCost(), false,
         [&](Rules& r, PlayerState& s) { ASSERT_EQ(r.StartMatch(s, match, false, kNow).status, kOk); },
         [&](Rules& r, PlayerState& s) { return r.PayMissPenalty(s, match); }},
        {"skipping the wait", catalog->ResetTimerCost(), false,
         [](Rules&, PlayerState& s) { s.lastMatchTime = static_cast<std::int64_t>(kNow) - 1; },
         [](Rules& r, PlayerState& s) { return r.ResetLoseTimer(s, kNow); }},
        {"vanity upgrade", 3, true, [](Rules&, PlayerState&) {},
         [](Rules& r, PlayerState& s) { return r.UpgradeVanity(s, 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_GT(row.price, 1);
        for (int balance : {row.price, row.price - 1}) {
            PlayerState s = NewPlayer();
            row.prepare(*rules, s);
            (row.stars ? s.stars : s.coins) = balance;
            const PlayerState before = s;
            const Outcome outcome = row.pay(*rules, s);
            if (balance == row.price) {
                EXPECT_EQ(outcome.status, kOk) << outcome.error;
                EXPECT_EQ(row.stars ? s.stars : s.coins, 0);
                EXPECT_EQ(row.stars ? s.coins : s.stars, row.stars ? before.coins : before.stars);
            } else {
                EXPECT_EQ(outcome.status, kNotEnough) << "balance one short";
                EXPECT_TRUE(s == before) << "a refusal changes nothing";
            }
        }
    }
    // What was bought took effect: the wait is over, the grade is open.
    PlayerState s = NewPlayer();
    s.lastMatchTime = static_cast<std::int64_t>(kNow) - 1;
    s.coins = catalog->ResetTimerCost();
    ASSERT_EQ(rules->ResetLoseTimer(s, kNow).status, kOk);
    EXPECT_EQ(rules->StartMatch(s, match, false, kNow).status, kOk);
    s.stars = 3;
    ASSERT_EQ(rules->UpgradeVanity(s, 1).status, kOk);
    EXPECT_EQ(s.vanity.at(1).maxOpen, 1);
}

// The end of a period among nine rivals scoring 900, 800, ... 100: the player's place counts the
// rivals at or above the player's medals; places 1-3 move up, and the reward follows the place.
TEST_F(BoundaryRules, APeriodsEndPromotesTheTopThreeAndRewardsByPlace) {
    struct Row {
        int medals;
        int place;
        bool promoted;
        int coins;
    };
    const Row rows[] = {
        {950, 1, true, 300},  {850, 2, true, 200},  {750, 3, true, 150},
        {650, 4, false, 100}, {700, 4, false, 100},  // a tie ranks the player below the rival
        {550, 5, false, 50},  {50, 10, false, 50},
    };
    RulesSettings settings;
    settings.gamesToUnlockLeagues = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("medals " + std::to_string(row.medals));
        PlayerState s = NewPlayer(settings);
        ASSERT_TRUE(s.hasLeague);
        ASSERT_EQ(s.league.rivals.size(), 9u);
        const int first = s.league.leagueId;
        for (std::size_t i = 0; i < s.league.rivals.size(); ++i) {
            s.league.rivals[i].finalScore = 900 - 100 * static_cast<int>(i);
            s.league.rivals[i].delay = 0;
        }
        s.medals = row.medals;
        const double end = s.league.end;
        rules->Tick(s, end - 1);
        EXPECT_FALSE(s.hasPrevious) << "the period runs to its last second";
        rules->Tick(s, end);
        ASSERT_TRUE(s.hasPrevious);
        EXPECT_EQ(s.previous.place, row.place);
        EXPECT_EQ(s.previous.changed, row.promoted);
        EXPECT_EQ(s.league.leagueId, row.promoted ? catalog->NextLeague(first)->id : first);
        EXPECT_EQ(s.medals, 0) << "the next period starts from 0";
        const auto league = RewardsOf(s, 3);
        ASSERT_EQ(league.size(), 1u);
        EXPECT_EQ(league[0]->positions.at(0).value, row.coins);
    }
}

// Day by day, each day's bonus taken: the table's days in order, then the first day again. A day
// whose bonus is still waiting moves nothing on.
TEST_F(BoundaryRules, TheDailyBonusStartsOverAfterTheLastDayOfItsTable) {
    PlayerState s = NewPlayer();
    std::vector<int> days, coins;
    for (int d = 0; d < 7; ++d) {
        const double now = kNow + d * 86400.0;
        rules->Tick(s, now);
        const auto daily = RewardsOf(s, 1);
        ASSERT_EQ(daily.size(), 1u) << "day " << d;
        days.push_back(s.lastDailyBonus);
        coins.push_back(daily[0]->positions.at(0).value);
        ASSERT_EQ(rules->TakeReward(s, daily[0]->id).status, kOk);
    }
    EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(coins, (std::vector<int>{10, 20, 30, 10, 20, 30, 10}));

    rules->Tick(s, kNow + 7 * 86400.0);
    rules->Tick(s, kNow + 8 * 86400.0);  // yesterday's bonus not taken
    EXPECT_EQ(RewardsOf(s, 1).size(), 1u);
    EXPECT_EQ(s.lastDailyBonus, 2);
}

// The last of today's goals filled makes one quest reward with the day's coins; filling more adds
// none, it is taken once, and a second take is refused without coins.
TEST_F(BoundaryRules, AFinishedQuestsRewardIsMadeOnceAndTakenOnce) {
    PlayerState s = NewPlayer();
    ASSERT_EQ(s.goals.size(), 3u);
    for (std::size_t i = 0; i < s.goals.size(); ++i) {
        const int id = s.goals[i].id;
        ASSERT_EQ(rules->UpdateQuestGoal(s, id, catalog->Goal(id)->max_count).status, kOk);
        EXPECT_EQ(RewardsOf(s, 2).size(), i + 1 == s.goals.size() ? 1u : 0u) << "after goal " << id;
    }
    ASSERT_EQ(rules->UpdateQuestGoal(s, s.goals[0].id, 5).status, kOk);
    ASSERT_EQ(RewardsOf(s, 2).size(), 1u);
    EXPECT_EQ(RewardsOf(s, 2)[0]->positions.at(0).value, 50);
    const int questDay = RewardsOf(s, 2)[0]->quest;
    EXPECT_EQ(questDay, 1);
    const int coins = s.coins;
    ASSERT_EQ(rules->TakeQuestReward(s, questDay).status, kOk);
    EXPECT_EQ(s.coins, coins + 50);
    EXPECT_EQ(rules->TakeQuestReward(s, questDay).status, kUnknownReference);
    EXPECT_EQ(s.coins, coins + 50);
    ASSERT_EQ(rules->UpdateQuestGoal(s, s.goals[1].id, 1).status, kOk);
    EXPECT_TRUE(RewardsOf(s, 2).empty()) << "a taken reward does not come back the same day";
}

// A picture's medal bound is its differences' scores plus its difficulty's time bonus, the whole
// of it times the rare multiplier in a rare match: exactly the bound is accepted, one more refused.
TEST_F(BoundaryRules, APicturesMedalBoundMultipliesItsTimeBonusInARareMatch) {
    const std::vector<int> scores = {10, 20, 30}, times = {10, 20, 30};
    for (bool special : {false, true}) {
        SCOPED_TRACE(special ? "rare" : "normal");
        PlayerState s = NewPlayer();
        ASSERT_FALSE(s.hasLeague) << "no league: only the request makes a match rare";
        const std::string match = MatchId(special ? 2 : 3);
        ASSERT_EQ(rules->StartMatch(s, match, special, kNow).status, kOk);
        const auto pictures = s.match.pictures;
        double at = kNow;
        for (const auto& id : pictures) {
            const PictureInfo* picture = catalog->Picture(id);
            ASSERT_TRUE(picture);
            int bound = times.at(static_cast<std::size_t>(picture->difficulty));
            for (int d : picture->differences) bound += scores.at(static_cast<std::size_t>(d));
            bound *= special ? 2 : 1;
            // Every difference found, long after the floors allow.
            std::vector<std::int32_t> found;
            for (std::size_t k = 0; k < picture->differences.size(); ++k)
                found.push_back(static_cast<std::int32_t>(k + 1));
            at += 100;
            EXPECT_EQ(rules->FinishPicture(s, match, id, bound + 1, found, 0, 0, at).status, kBadRequest)
                << id;
            EXPECT_EQ(rules->FinishPicture(s, match, id, bound, found, 0, 0, at).status, kOk) << id;
        }
    }
}

// An identity token is good up to the second before its expiry and refused from that second on.
TEST(IdentityTokenExpiry, ATokenIsRefusedFromItsExpirySecondOn) {
    engine::ManualTimeSource time(1'767'225'600.0);
    SqliteStore unused;
    Identity identity(unused, time);
    identity.SetSecret("secret");
    const std::string token = identity.IssueToken("user-1", 3600);
    struct Row {
        double after;
        bool good;
    };
    for (const Row row :
         {Row{0, true}, Row{3599, true}, Row{3599.5, true}, Row{3600, false}, Row{3601, false}}) {
        time.SetUnix(1'767'225'600.0 + row.after);
        EXPECT_EQ(identity.VerifyToken(token).has_value(), row.good) << row.after << " s after issue";
    }
}

}  // namespace
}  // namespace gameserver::test
