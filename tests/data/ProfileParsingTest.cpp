// Filling the player's profile from profile records, and the values derived from it.

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/Extensions.h"

namespace {

// Shared setup: the content tables are parsed before a test body starts, because profile records
// refer to them by id or name. The event counter is cleared after that parse, so a test counts
// just the events raised by its own profile records.
class ProfileParsing : public DataFixture {
  protected:
    ProfileParsing() {
        ParseContent(kContent);
        events = 0;
    }
};

TEST_F(ProfileParsing, OnlyTheFieldsSentChange) {
    // The first record gives these fields distinct values; the second carries a single coin count.
    // Medals and stars must survive even though their parent object "resources" is sent again, so
    // absence is decided per field and not per object.
    ASSERT_TRUE(ParseProfile(
        R"({"user_id": 5, "nickname": "Ann", "resources": {"coins": 10, "medals": 20, "stars": 30},
        "current_level": 4, "win_count": 2, "winstreak_count": 1, "last_match_time": 1000, "games_to_unlock_leagues": 3,
        "time_modifier": 60, "last_daily_bonus": 2, "is_test_user": true, "games_to_show_rate_us": 5,
        "allow_show_rate_us": true, "reward_ads_count": 4})"));
    ASSERT_TRUE(ParseProfile(R"({"resources": {"coins": 11}})"));
    const ProfileData& p = *content.Profile;
    EXPECT_EQ(p.Coins, 11);
    EXPECT_EQ(p.Medals, 20);
    EXPECT_EQ(p.Stars, 30);
    EXPECT_EQ(p.UserId, 5);
    EXPECT_EQ(p.Nickname, "Ann");
    EXPECT_EQ(p.CurrentLevelID, 4);
    EXPECT_EQ(p.WinCount, 2);
    EXPECT_EQ(p.WinstreakCount, 1);
    EXPECT_EQ(p.LastMatchTime, 1000);
    EXPECT_EQ(p.GamesToUnlockLeagues, 3);
    EXPECT_EQ(p.TimeModifier, 60);
    EXPECT_EQ(p.LastDailyBonus, 2);
    EXPECT_TRUE(p.IsTestUser);
    EXPECT_EQ(p.GamesToShowRateUs, 5);
    EXPECT_EQ(p.RewardedAdsCount, 4);
    EXPECT_FALSE(p.AllowWhowRateUs);  // not nullable: absent reads as false
    EXPECT_EQ(events, 2);             // one per parse, even when little changed
}

TEST_F(ProfileParsing, RewardedAdsCountWinsOverItsOtherName) {
    // With both names in one record the result is 7, not 1. The shorter name still works alone:
    // the test above reads 4 from it.
    ASSERT_TRUE(ParseProfile(R"({"reward_ads_count": 1, "rewarded_ads_count": 7})"));
    EXPECT_EQ(content.Profile->RewardedAdsCount, 7);
}

TEST_F(ProfileParsing, IconMustNameAnElement) {
    // A name without the "icon_" prefix or a number is accepted, as "my_element" shows. A name
    // that fails the check gives the default "icon_element_1".
    const struct {
        const char* sent;
        const char* icon;
    } cases[] = {{"icon_element_5", "icon_element_5"},
                 {"dog", "icon_element_1"},
                 {"", "icon_element_1"},
                 {"my_element", "my_element"}};
    for (const auto& c : cases) {
        // The cases share one profile. "dog" arrives while the icon is "icon_element_5" and must
        // still end as "icon_element_1", so a bad name resets the icon instead of keeping the
        // previous one.
        ASSERT_TRUE(ParseProfile(std::string(R"({"icon": ")") + c.sent + R"("})"));
        EXPECT_EQ(content.Profile->Icon, c.icon) << c.sent;
    }
}

TEST_F(ProfileParsing, ServerTimeSetsTheDeviationOnlyWhenItChanges) {
    // Read once, so that the first two records carry the same server time. Its text form has six
    // decimals, which keeps the rounding error inside the 1e-6 tolerance.
    const double device = rt.Time().Unix();
    ASSERT_TRUE(ParseProfile(R"({"server_time": )" + std::to_string(device - 100) + "}"));
    EXPECT_NEAR(content.Profile->ServerTimeDeviation, 100, 1e-6);
    rt.Step(50);  // the device clock moves; the same server time again changes nothing
    ASSERT_TRUE(ParseProfile(R"({"server_time": )" + std::to_string(device - 100) + "}"));
    // Recomputing here would give (device + 50) - (device - 100) = 150. Keeping 100 shows that a
    // repeated server time is taken as old news, not as a new reading.
    EXPECT_NEAR(content.Profile->ServerTimeDeviation, 100, 1e-6);
    // A different value is compared with the device clock as it stands now: (device + 50) -
    // (device + 50) = 0.
    ASSERT_TRUE(ParseProfile(R"({"server_time": )" + std::to_string(device + 50) + "}"));
    EXPECT_NEAR(content.Profile->ServerTimeDeviation, 0, 1e-6);
}

TEST_F(ProfileParsing, QuestStatusesFollowTheCurrentDay) {
    // Day numbers count from 1, so current day 3 is index 2 in the lists. The "finished" flag
    // changes just that entry, from Current to Completed; day 4 stays Future until the current day
    // itself moves on.
    const struct {
        bool finished;
        std::vector<QuestStatus> statuses;
    } cases[] = {
        {false,
         {QuestStatus::Completed, QuestStatus::Completed, QuestStatus::Current, QuestStatus::Future,
          QuestStatus::Future}},
        {true,
         {QuestStatus::Completed, QuestStatus::Completed, QuestStatus::Completed, QuestStatus::Future,
          QuestStatus::Future}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ParseProfile(std::string(R"({"quests": {"current_day": 3, "goals": [], "finished": )") +
                                 (c.finished ? "true" : "false") + "}}"));
        std::vector<QuestStatus> statuses;
        // The statuses are written into the content's quest days, while the finished flag is kept
        // on the profile's quest. A parse therefore changes both objects.
        for (const auto& day : *content.Quests) statuses.push_back(day->Status);
        EXPECT_EQ(statuses, c.statuses) << c.finished;
        EXPECT_EQ(content.Profile->Quest->Finished, c.finished);
    }
}

TEST_F(ProfileParsing, TodaysGoalsAreTheContentsRecordsWithTruncatedProgress) {
    ASSERT_TRUE(ParseProfile(R"({"quests": {"current_day": 1, "remain_seconds": 500,
        "goals": [{"id": 7, "progress": 2.9}, {"id": 99, "progress": 1}]}})"));
    const auto& quest = *content.Profile->Quest;
    EXPECT_EQ(quest.RemainSeconds, 500);
    ASSERT_EQ(quest.Goals->size(), 1u);  // the unknown goal is skipped
    const auto goal = quest.Goals->at(0);
    // Pointer equality: the profile's list refers to the content's own goal record. Progress 2.9
    // is cut to 2, not rounded to 3.
    EXPECT_EQ(goal, content.GetQuestGoal(7));
    EXPECT_EQ(goal->CurrentProgress, 2);
    EXPECT_TRUE(goal->Active);
    // A write through the profile's list must be visible through the content lookup, which would
    // fail if the parser had made a copy.
    goal->CurrentProgress = 5;
    EXPECT_EQ(content.GetQuestGoal(7)->CurrentProgress, 5);
    // Goal 8 was not named in the record, so it must not be marked active.
    EXPECT_FALSE(content.GetQuestGoal(8)->Active);
}

TEST_F(ProfileParsing, OwnedVanityGradesUpToTheMaxOpenGrade) {
    // The limit is an inclusive index: a max open grade of 2 makes indexes 0, 1 and 2 owned and
    // leaves index 3 locked. The grade in use, 1, may be lower than the highest owned one.
    ASSERT_TRUE(ParseProfile(R"({"p_vanity_items": [{"id": 1, "current_grade_index": 1, "max_open_grade": 2},
        {"id": 42, "max_open_grade": 9}]})"));
    const auto house = content.GetVanity(1);
    EXPECT_TRUE(house->IsAvailable);
    EXPECT_EQ(house->CurrentGradeLevel, 1);
    std::vector<bool> owned;
    for (const auto& grade : *house->Grades) owned.push_back(grade->IsOwned);
    EXPECT_EQ(owned, (std::vector<bool>{true, true, true, false}));
}

TEST_F(ProfileParsing, LevelsAreKeyedByTheMapAndCopyTheContentsPictures) {
    // The map key gives the level its id, so the inner "number" of 99 has no say and level 12 is
    // the one looked up below.
    ASSERT_TRUE(ParseProfile(R"({"p_levels": {"12": {"number": 99, "rounds": [["Pic_A", "pic_b"], ["Pic_A"]]},
        "3": {"rounds": [["pic_b"]]}}})"));
    ASSERT_EQ(content.Profile->Levels->size(), 2u);
    const auto level = content.GetLevel(12);
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->IsRare);
    EXPECT_FALSE(level->Oppenets);
    ASSERT_EQ(level->Rounds->size(), 2u);
    const RoundData& first = *level->Rounds->at(0);
    EXPECT_EQ(first.Order, 1);
    EXPECT_EQ(first.BotsAmount, 1);
    // "Pic_A" in the record finds the picture "pic_a", so letter case does not matter. The copy's
    // Order is its place in the round, counted from 1, while the content's picture keeps 0.
    const PictureData& a = first.Pictures->at(0);
    EXPECT_EQ(a.ResourceID, "pic_a");
    EXPECT_EQ(a.ID, 0);
    EXPECT_EQ(a.Order, 1);
    EXPECT_EQ(a.Difficulty, 1);
    EXPECT_EQ(a.Differences, content.Pictures->at(0).Differences);  // shared, not copied
    EXPECT_EQ(first.Pictures->at(1).Order, 2);
    // Copies are values: changing one changes neither the other round's copy nor the content.
    first.Pictures->at(0).Order = 7;
    EXPECT_EQ(level->Rounds->at(1)->Pictures->at(0).Order, 1);
    EXPECT_EQ(content.Pictures->at(0).Order, 0);
    // Levels are preloaded in ascending numeric order. The record lists 12 first, and sorting the
    // keys as text would also put "12" before "3".
    EXPECT_EQ(bundles.preloaded, (std::vector<int>{3, 12}));
    EXPECT_EQ(content.Profile->CurrentLevel()->Id, 3);
}

TEST_F(ProfileParsing, UnknownPictureIsSkippedAndTheOtherParsersStillRun) {
    // An unknown picture costs one logged error but does not reject the record. Places are counted
    // over the pictures kept, so "pic_b" gets Order 1 although it was sent second.
    ASSERT_TRUE(ParseProfile(R"({"p_levels": {"1": {"rounds": [["ghost", "pic_b"]]}},
        "quests": {"current_day": 2, "goals": []}})"));
    const auto& pictures = *content.GetLevel(1)->Rounds->at(0)->Pictures;
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].ResourceID, "pic_b");
    EXPECT_EQ(pictures[0].Order, 1);
    EXPECT_EQ(CountErrors("picture ghost"), 1);
    EXPECT_EQ(content.Profile->Quest->CurrentDay, 2);
    EXPECT_EQ(events, 1);
}

TEST_F(ProfileParsing, LeagueStandingIsReplacedOnlyWhenSent) {
    ASSERT_TRUE(
        ParseProfile(R"({"league": {"current": {"league_id": 2, "score": 50, "place": 3, "modifier": 4,
        "remain_seconds": 600, "rivals": [{"nickname": "Bot", "score": 70, "icon": "icon_element_2"}]},
        "previous": {"score": 10, "place": 8, "league_changed": true}}})"));
    // This reference is used across the later parses, which works because they update the same
    // profile object instead of replacing it.
    const ProfileData& p = *content.Profile;
    EXPECT_TRUE(p.LeagueEnabled);
    // Holding the shared pointer lets the next step check that the standing is the same object,
    // not an equal new one.
    const auto current = p.League->Current;
    EXPECT_EQ(current->LeagueId, 2);
    EXPECT_EQ(current->StarsBonus, 4);
    EXPECT_EQ(current->SeconsToEnd, 600);
    EXPECT_EQ(current->Rivals->at(0).nickname, "Bot");
    EXPECT_TRUE(p.League->Previous->LeagueChanged);
    // Rivals that were not sent leave a null list, not an empty one, so code reading them has to
    // check first.
    EXPECT_FALSE(p.League->Previous->Rivals);

    ASSERT_TRUE(ParseProfile(R"({"coins": 1})"));
    EXPECT_EQ(p.League->Current, current);  // no league: untouched

    // A league that is sent replaces the whole standing: with just "previous" in it, the current
    // one becomes null instead of being kept.
    ASSERT_TRUE(ParseProfile(R"({"league": {"previous": {"score": 1}}})"));
    EXPECT_FALSE(p.League->Current);
    EXPECT_TRUE(p.LeagueEnabled);  // never set back to false here
}

TEST_F(ProfileParsing, ActivePromotionMarksItsPacks) {
    ASSERT_TRUE(ParseProfile(R"({"active_promo": "spring"})"));
    EXPECT_EQ(content.Profile->ActivePromo, "spring");
    EXPECT_EQ(content.Profile->CurrentPromoID, "spring");
    // Availability is set on the whole pack list, true for pack 3 and false for the others.
    for (const auto& pack : *content.ShopPacks) EXPECT_EQ(pack->Available, pack->Id == 3) << pack->Id;
    ASSERT_TRUE(ParseProfile(R"({"active_promo": ""})"));
    EXPECT_TRUE(content.GetShopPack(3)->Available);  // an empty promotion changes nothing
    // An unknown promotion differs from an empty one: it is applied, matches no pack, and so pack
    // 3 loses its mark.
    ASSERT_TRUE(ParseProfile(R"({"active_promo": "gone"})"));
    EXPECT_FALSE(content.GetShopPack(3)->Available);
}

TEST_F(ProfileParsing, RewardsAndTutorialSteps) {
    ASSERT_TRUE(ParseProfile(R"({"p_rewards": [{"id": 4, "type": 3, "positions": [{"type": 1, "value": 250},
        {"type": 9, "value": 1}]}], "tutor_steps": [100, 110]})"));
    const auto reward = content.Profile->Rewards->at(0);
    EXPECT_EQ(reward->Type, RewardType::LeagueReward);
    EXPECT_EQ(reward->Positions->at(0)->Value, 250);
    EXPECT_EQ(static_cast<int>(reward->Positions->at(1)->Type), 9);  // unknown kinds kept as numbers
    EXPECT_EQ(*content.Profile->TutorialSteps, (std::vector<std::int32_t>{100, 110}));
    // The steps are completed in the order sent, and each call carries the forced flag.
    EXPECT_EQ(tutorial.calls, (std::vector<std::string>{"100 complete forced", "110 complete forced"}));
}

TEST_F(ProfileParsing, RejectedRecordRaisesNoEventAndRunsNoLaterParser) {
    // The reward lacks its positions, which rejects the record midway. Resources are parsed before
    // rewards and tutorial steps after them, so coins are already 3 while the steps are untouched.
    // There is no rollback.
    EXPECT_FALSE(
        ParseProfile(R"({"resources": {"coins": 3}, "p_rewards": [{"id": 1}], "tutor_steps": [100]})"));
    EXPECT_EQ(content.Profile->Coins, 3);  // an earlier parser's work stays
    EXPECT_FALSE(content.Profile->TutorialSteps);
    EXPECT_TRUE(tutorial.calls.empty());
    EXPECT_EQ(CountErrors("p_rewards[0].positions is missing"), 1);
    // Quests without a "goals" list are refused as well; an empty list, as used in the tests
    // above, is enough to pass.
    EXPECT_FALSE(ParseProfile(R"({"quests": {"current_day": 2}})"));
    EXPECT_FALSE(content.Profile->Quest);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(content.ParseServerProfileData(nullptr));
    EXPECT_EQ(events, 0);
}

TEST_F(ProfileParsing, AnswerThatDoesNotMapReachesNoParser) {
    ProfileResponse response;
    std::string error;
    // One value of the wrong type fails the whole answer, so the valid nickname is withheld too.
    // The error names the full path to the bad field.
    EXPECT_FALSE(FromJson(R"({"status": 0, "profile": {"resources": {"coins": "many"}, "nickname": "X"}})",
                          response, error));
    EXPECT_NE(error.find("profile.resources.coins"), std::string::npos);
    EXPECT_FALSE(response.profile);  // nothing for the caller to apply
}

TEST_F(ProfileParsing, MatchAwaitTimeCountsFromTheServersClock) {
    ProfileData& p = *content.Profile;
    EXPECT_EQ(p.MatchAwaitTime(), 0);  // no last match: no wait, whatever the balance
    p.ServerTimeDeviation = 100;       // the device is 100 s ahead
    const double serverNow = rt.Time().Unix() - 100;
    // The cast drops the fraction of a second, so the elapsed time is 30 s plus that fraction.
    // With a server time of 1000.4 the last match is at 970, 30.4 s have passed, and 60 - 30.4 =
    // 29.6 remain.
    p.LastMatchTime = static_cast<std::int64_t>(serverNow) - 30;
    EXPECT_NEAR(p.MatchAwaitTime(), 30 - (serverNow - std::floor(serverNow)), 1e-6);  // TimeBetweenMatches 60
    EXPECT_NEAR(p.UtcNow().time_since_epoch().count(), serverNow, 1e-6);
    // Another 45 s take the wait to between -16 and -15. The result is not clamped at zero, so
    // callers must treat a negative wait as over.
    rt.Step(45);
    EXPECT_LT(p.MatchAwaitTime(), 0);
}

TEST_F(ProfileParsing, CurrentLevelIsTheSmallestId) {
    // The ids come from the keys, and empty level objects are accepted. Order in the record does
    // not matter: 5, 3, 4 gives 3.
    ASSERT_TRUE(ParseProfile(R"({"p_levels": {"5": {}, "3": {}, "4": {}}})"));
    EXPECT_EQ(content.Profile->CurrentLevel()->Id, 3);
    // An empty list gives a null level instead of an error.
    content.Profile->Levels = MakeDataList<std::shared_ptr<LevelData>>();
    EXPECT_FALSE(content.Profile->CurrentLevel());
}

TEST(Extensions, ForEachPictureWalksRoundByRound) {
    LevelData level;
    level.Rounds = MakeDataList<std::shared_ptr<RoundData>>();
    // Rounds of unequal size, with names made of the round's size and the picture's index, make
    // the walk order readable: "3.2" must be followed by "2.0".
    for (const int count : {3, 2}) {
        auto round = std::make_shared<RoundData>();
        round->Pictures = MakeDataList<PictureData>();
        for (int i = 0; i < count; ++i)
            round->Pictures->push_back(PictureData{0, std::to_string(count) + "." + std::to_string(i)});
        level.Rounds->push_back(round);
    }
    std::vector<std::string> walked;
    Extensions::ForEachPicture(level, [&](PictureData& p) { walked.push_back(p.ResourceID); });
    EXPECT_EQ(walked, (std::vector<std::string>{"3.0", "3.1", "3.2", "2.0", "2.1"}));
    int rounds = 0;
    Extensions::ForEachRound(level, [&](RoundData&) { ++rounds; });
    EXPECT_EQ(rounds, 2);
    Extensions::ForEachPicture(level, nullptr);  // no action: walks without effect
}

}  // namespace
