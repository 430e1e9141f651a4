// The server's direct JSON writers give the same text as the protocol's record writer, and the
// stored state reads back as it was written.

#include <gtest/gtest.h>

#include "engine/data/JsonFields.h"
#include "gameserver/JsonText.h"
#include "protocol/ContentResponse.h"
#include "protocol/ServerProfile.h"
#include "protocol/VoidResponse.h"

namespace gameserver::test {
namespace {

// Gives the expected text: the generic record writer fills a fresh writer on each call, so nothing
// carries over from one record to the next.
template <class T>
std::string RecordText(const T& record) {
    engine::JsonWriter writer;
    engine::json::WriteValue(writer, record);
    return writer.Text();
}

// The icon and the last flag are fixed, so callers vary only the nickname and the score.
LeagueBot Bot(std::string nickname, int score) {
    return LeagueBot{std::move(nickname), score, "icon_element_3", false};
}

// A profile with every member set, names and texts that need escapes, levels whose keys order
// differently as text and as numbers, and numbers with fractions.
ServerProfile RichProfile() {
    ServerProfile p;
    p.user_id = 42;
    p.icon = "icon_element_2";
    // Mixes a two-byte UTF-8 letter, quotes, a backslash, a tab and the control byte 1, so each
    // kind of character has to come out the same from both writers.
    p.nickname = "Zo\xc3\xab \"q\" \\ \t\x01";
    p.resources = ServerProfileResources{7, -3, 120};
    p.is_test_user = true;
    p.time_modifier = -86400;
    p.last_daily_bonus = 3;
    p.current_level = 9;
    p.win_count = 8;
    p.winstreak_count = 2;
    p.rewarded_ads_count = 5;
    p.active_promo = "promo_1";
    p.reward_ads_count = 5;
    p.games_to_unlock_leagues = 0;
    p.allow_show_rate_us = true;
    p.games_to_show_rate_us = 10;
    p.p_levels.emplace();
    // Keys 9, 10 and 11 sort as 10, 11, 9 when compared as text, so a writer using the other order
    // gives different output.
    for (int level = 9; level < 12; ++level)
        p.p_levels->emplace(level, ServerProfileLevel{level, {{{"pic_1", "pic_2"}, {"pic_3"}}}});
    ServerProfileLeague league;
    // The byte 0xff is never valid UTF-8, so both writers must treat a malformed name alike.
    league.current =
        ServerProfileCurrentLeague{2, 310, 4, 1, 3599, {{Bot("Foxbell7", 500), Bot("Kip\xff", 0)}}};
    league.previous = ServerProfilePreviousLeague{90, 1, {{Bot("Reedra1", 80)}}, true, false};
    p.league = league;
    p.last_match_time = 1703342000;
    p.p_vanity_items = {{ServerProfileVanity{1, 0, 2}, ServerProfileVanity{4, 1, 1}}};
    // 0.1f has no exact binary form: printed as a float it is 0.1, widened to double it is about
    // 0.100000001490116, so the choice of precision shows. 7.0f covers a whole value.
    p.quests = ServerProfileQuest{2, false, 7200, {{ServerProfileQuestGoal{1, 0.1f}, {3, 7.0f}}}};
    p.tutor_steps = {{100, 110}};
    // Set but left empty, which is distinct from an unset member.
    p.p_comics.emplace();
    // Takes 16 significant digits, so a writer that rounds to fewer gives another text.
    p.server_time = 1703342000.123456;
    ServerProfileRewards reward{5, 3, {{ServerProfileRewardPosition{1, 300, ""}, {2, 4, "grade 1"}}}};
    p.p_rewards = {{reward}};
    return p;
}

TEST(JsonTextTest, AnswersMatchTheProtocolWriter) {
    VoidResponse answer;
    answer.status = 3;
    answer.error_message = "not enough coins \xe2\x80\x94 \"hint\"\n";
    answer.profile = RichProfile();
    // Compares whole strings, so member order, spacing, escapes and number format must all agree.
    EXPECT_EQ(AnswerText(answer), RecordText(answer));

    // Empty optionals are written as null, whole doubles with a fraction part.
    answer.profile->league.reset();
    answer.profile->quests.reset();
    answer.profile->server_time = 1703342000.0;
    // The map stays set and only loses its entries, unlike the two members reset above.
    answer.profile->p_levels->clear();
    EXPECT_EQ(AnswerText(answer), RecordText(answer));

    // Nothing is assigned here, so both writers work from the default values alone.
    VoidResponse bare;
    EXPECT_EQ(AnswerText(bare), RecordText(bare));
}

TEST(JsonTextTest, ContentAnswerMatchesTheProtocolWriter) {
    ContentResponse response;
    response.profile = RichProfile();
    response.content.emplace();
    response.content->quests = {{ServerQuest{1, 50}, ServerQuest{2, 75}}};
    response.content->league = {{ServerLeague{1, "Bronze", {{1}}, 1}}};
    // The content is rendered beforehand and passed in as text, while the response still holds the
    // same content for the record writer to render itself. Both sides must start from equal
    // content for the comparison to mean anything.
    const std::string contentText = RecordText(*response.content);
    EXPECT_EQ(ContentAnswerText(contentText, response), RecordText(response));
}

TEST(JsonTextTest, StateReadsBackAsWritten) {
    PlayerState s;
    s.id = 17;
    s.nickname = "N\xc3\xa9 \"x\"";
    s.icon = "icon_element_4";
    s.coins = 250;
    s.stars = 12;
    s.medals = 430;
    s.testUser = true;
    s.timeModifier = 3LL * 86400 * 400;
    s.level = 14;
    s.winCount = 13;
    s.winstreak = 4;
    s.lastMatchTime = 1703342000;
    s.gamesToUnlockLeagues = 1;
    s.allowRateUs = false;
    s.gamesToShowRateUs = 19;
    s.activePromo = "promo_2";
    s.tutorSteps = {100, 120};
    s.lastDailyBonus = 2;
    s.dailyBonusDay = 19714;
    s.adsLeft = 3;
    s.adsDay = 19714;
    s.questStartDay = 19700;
    s.questDay = 19714;
    s.questFinished = true;
    s.goals = {{1, 2.5}, {4, 10}};
    s.vanity = {{1, {2, 3}}, {6, {0, 1}}};
    s.rewards = {Reward{3, 2, 14, {{1, 50, ""}, {2, 6, "p"}}}};
    s.nextRewardId = 4;
    s.hasLeague = true;
    // The quarter seconds are exact in binary, but 0.123456789 is not: it compares equal after
    // reading only if enough digits were written to restore the same double.
    s.league =
        LeaguePeriod{2, 1703000000.25, 1703259200.25, {{"Sunny4", "icon_element_1", 900, 0.123456789}}};
    s.hasPrevious = true;
    s.previous = PreviousPeriod{300, 2, {{"Mossra9", "icon_element_2", 410}}, true, true};
    s.hasMatch = true;
    s.match =
        ActiveMatch{"00000001-0000-4000-8000-000000000002", 14, true, {{"pic_1", 30}, {"pic \"2\"", 0}}};

    PlayerState read;
    // A failed load ends the test here, since comparing a partly filled state would only add
    // noise; the text is printed to show what was refused.
    ASSERT_TRUE(LoadState(StateText(s), read)) << StateText(s);
    EXPECT_EQ(read, s);
    // Nothing is lost or reordered on the way: writing the read state gives the same text.
    EXPECT_EQ(StateText(read), StateText(s));
}

}  // namespace
}  // namespace gameserver::test
