// The server's answers and stored states are the texts the server wrote before its writer streamed
// (members in name order, numbers and strings formatted alike), a stored state reads back as it
// was written, and a profile answered again is the text made afresh.

#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "engine/data/JsonFields.h"
#include "engine/loop/TimeSource.h"
#include "gameserver/ContentCatalog.h"
#include "gameserver/HttpAnswers.h"
#include "gameserver/PlayerState.h"
#include "gameserver/PlayerTransactions.h"
#include "gameserver/Rules.h"
#include "gameserver/SqliteStore.h"
#include "protocol/ContentResponse.h"
#include "protocol/ServerProfile.h"
#include "protocol/VoidResponse.h"

namespace gameserver::test {
namespace {

// Written by the document-tree writer the server used before, for the records below.
constexpr const char* kRichAnswer =
    R"json({"error_message":"not enough coins — \"hint\"\n","profile":{"active_promo":"promo_1","allow_show_rate_us":true,"current_level":9,"games_to_show_rate_us":10,"games_to_unlock_leagues":0,"icon":"icon_element_2","is_test_user":true,"last_daily_bonus":3,"last_match_time":1703342000,"league":{"current":{"league_id":2,"modifier":1,"place":4,"remain_seconds":3599,"rivals":[{"icon":"icon_element_3","is_player":false,"nickname":"Foxbell7","score":500},{"icon":"icon_element_3","is_player":false,"nickname":"Kip�","score":0}],"score":310},"previous":{"league_changed":true,"place":1,"rivals":[{"icon":"icon_element_3","is_player":false,"nickname":"Reedra1","score":80}],"score":90,"seen":false}},"nickname":"Zoë \"q\" \\ \t\u0001","p_comics":[],"p_levels":{"10":{"number":10,"rounds":[["pic_1","pic_2"],["pic_3"]]},"11":{"number":11,"rounds":[["pic_1","pic_2"],["pic_3"]]},"9":{"number":9,"rounds":[["pic_1","pic_2"],["pic_3"]]}},"p_rewards":[{"id":5,"positions":[{"parameters":"","type":1,"value":300},{"parameters":"grade 1","type":2,"value":4}],"type":3}],"p_vanity_items":[{"current_grade_index":0,"id":1,"max_open_grade":2},{"current_grade_index":1,"id":4,"max_open_grade":1}],"quests":{"current_day":2,"finished":false,"goals":[{"id":1,"progress":0.1},{"id":3,"progress":7.0}],"remain_seconds":7200},"resources":{"coins":-3,"medals":120,"stars":7},"reward_ads_count":5,"rewarded_ads_count":5,"server_time":1703342000.123456,"time_modifier":-86400,"tutor_steps":[100,110],"user_id":42,"win_count":8,"winstreak_count":2},"status":3})json";
// The profile part matches the one in kRichAnswer because both answers carry RichProfile(). Around
// it, content comes first by name order, its unset sections appear as null, and the status and
// error message are the defaults 0 and "".
constexpr const char* kContentAnswer =
    R"json({"content":{"balance":null,"league":[{"id":1,"order":1,"stars_bonus":[1],"title":"Bronze"}],"pictures":null,"promo":null,"quest_goals":null,"quests":[{"day":1,"reward":50},{"day":2,"reward":75}],"shop_packs":null,"vanity_items":null},"error_message":"","profile":{"active_promo":"promo_1","allow_show_rate_us":true,"current_level":9,"games_to_show_rate_us":10,"games_to_unlock_leagues":0,"icon":"icon_element_2","is_test_user":true,"last_daily_bonus":3,"last_match_time":1703342000,"league":{"current":{"league_id":2,"modifier":1,"place":4,"remain_seconds":3599,"rivals":[{"icon":"icon_element_3","is_player":false,"nickname":"Foxbell7","score":500},{"icon":"icon_element_3","is_player":false,"nickname":"Kip�","score":0}],"score":310},"previous":{"league_changed":true,"place":1,"rivals":[{"icon":"icon_element_3","is_player":false,"nickname":"Reedra1","score":80}],"score":90,"seen":false}},"nickname":"Zoë \"q\" \\ \t\u0001","p_comics":[],"p_levels":{"10":{"number":10,"rounds":[["pic_1","pic_2"],["pic_3"]]},"11":{"number":11,"rounds":[["pic_1","pic_2"],["pic_3"]]},"9":{"number":9,"rounds":[["pic_1","pic_2"],["pic_3"]]}},"p_rewards":[{"id":5,"positions":[{"parameters":"","type":1,"value":300},{"parameters":"grade 1","type":2,"value":4}],"type":3}],"p_vanity_items":[{"current_grade_index":0,"id":1,"max_open_grade":2},{"current_grade_index":1,"id":4,"max_open_grade":1}],"quests":{"current_day":2,"finished":false,"goals":[{"id":1,"progress":0.1},{"id":3,"progress":7.0}],"remain_seconds":7200},"resources":{"coins":-3,"medals":120,"stars":7},"reward_ads_count":5,"rewarded_ads_count":5,"server_time":1703342000.123456,"time_modifier":-86400,"tutor_steps":[100,110],"user_id":42,"win_count":8,"winstreak_count":2},"status":0})json";
// Maps take two forms here: vanity, keyed by number, is a list of pairs such as
// [1,{"current":2,"maxOpen":3}], while finishedPictures, keyed by text, is an object. In the
// latter pic "2" precedes pic_1 because a space sorts before an underscore.
constexpr const char* kRichState =
    R"json({"abandonedMatch":"00000001-0000-4000-8000-000000000001","activePromo":"promo_2","adsDay":19714,"adsLeft":3,"allowRateUs":false,"coins":250,"dailyBonusDay":19714,"gamesToShowRateUs":19,"gamesToUnlockLeagues":1,"goals":[{"id":1,"progress":2.5},{"id":4,"progress":10.0}],"hasLeague":true,"hasMatch":true,"hasPrevious":true,"icon":"icon_element_4","id":17,"lastDailyBonus":2,"lastMatchTime":1703342000,"league":{"end":1703259200.25,"leagueId":2,"rivals":[{"delay":0.123456789,"finalScore":900,"icon":"icon_element_1","nickname":"Sunny4"}],"start":1703000000.25},"level":14,"match":{"finds":[{"at":1703341990.5,"difference":2,"picture":"pic_1"}],"finishedPictures":{"pic \"2\"":0,"pic_1":30},"hints":1,"id":"00000001-0000-4000-8000-000000000002","level":14,"penalties":2,"pictureStartedAt":1703341990.5,"pictures":["pic_1","pic \"2\""],"special":true,"startedAt":1703341980.25},"medals":430,"nextRewardId":4,"nickname":"Né \"x\"","pictures":{"changes":7,"dealt":["pic \"2\"","pic_1","pic_3","pic_4"],"known_batch":3,"levels":[{"level":14,"pictures":["pic_1","pic \"2\""]},{"level":15,"pictures":["pic_3","pic_4"]}],"pass":2},"previous":{"changed":true,"place":2,"rivals":[{"icon":"icon_element_2","nickname":"Mossra9","score":410}],"score":300,"seen":true},"questDay":19714,"questFinished":true,"questStartDay":19700,"rewards":[{"id":3,"positions":[{"parameters":"","type":1,"value":50},{"parameters":"p","type":2,"value":6}],"quest":14,"type":2}],"stars":12,"testUser":true,"timeModifier":103680000,"tutorSteps":[100,120],"vanity":[[1,{"current":2,"maxOpen":3}],[6,{"current":0,"maxOpen":1}]],"winCount":13,"winstreak":4})json";
// The same state as a server wrote it before it kept the match's record.
constexpr const char* kStateBeforeTheRecord =
    R"json({"activePromo":"promo_2","adsDay":19714,"adsLeft":3,"allowRateUs":false,"coins":250,"dailyBonusDay":19714,"gamesToShowRateUs":19,"gamesToUnlockLeagues":1,"goals":[{"id":1,"progress":2.5},{"id":4,"progress":10.0}],"hasLeague":true,"hasMatch":true,"hasPrevious":true,"icon":"icon_element_4","id":17,"lastDailyBonus":2,"lastMatchTime":1703342000,"league":{"end":1703259200.25,"leagueId":2,"rivals":[{"delay":0.123456789,"finalScore":900,"icon":"icon_element_1","nickname":"Sunny4"}],"start":1703000000.25},"level":14,"match":{"finishedPictures":{"pic \"2\"":0,"pic_1":30},"id":"00000001-0000-4000-8000-000000000002","level":14,"special":true},"medals":430,"nextRewardId":4,"nickname":"Né \"x\"","previous":{"changed":true,"place":2,"rivals":[{"icon":"icon_element_2","nickname":"Mossra9","score":410}],"score":300,"seen":true},"questDay":19714,"questFinished":true,"questStartDay":19700,"rewards":[{"id":3,"positions":[{"parameters":"","type":1,"value":50},{"parameters":"p","type":2,"value":6}],"quest":14,"type":2}],"stars":12,"testUser":true,"timeModifier":103680000,"tutorSteps":[100,120],"vanity":[[1,{"current":2,"maxOpen":3}],[6,{"current":0,"maxOpen":1}]],"winCount":13,"winstreak":4})json";

// Every rival gets the same icon and is marked as not a player, so rivals in the expected texts
// differ only in nickname and score.
LeagueBot Bot(std::string nickname, int score) {
    return LeagueBot{std::move(nickname), score, "icon_element_3", false};
}

// A profile with every member set, names and texts that need escapes, levels whose keys order
// differently as text and as numbers, and numbers with fractions.
ServerProfile RichProfile() {
    // Most values are set by position in the aggregates below, in declaration order, which is not
    // the name order of the written text. Changing any value here means changing both kRichAnswer
    // and kContentAnswer.
    ServerProfile p;
    p.user_id = 42;
    p.icon = "icon_element_2";
    p.nickname = "Zo\xc3\xab \"q\" \\ \t\x01";
    // The order is stars, coins, medals. The negative coins check that a sign is written.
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
    // Engages the optional with an empty map; the loop below needs it, since it reaches the map
    // through the arrow operator.
    p.p_levels.emplace();
    // Levels 9, 10 and 11 are added in number order, but the expected text lists them as "10",
    // "11", "9", because object keys sort as text.
    for (int level = 9; level < 12; ++level)
        p.p_levels->emplace(level, ServerProfileLevel{level, {{{"pic_1", "pic_2"}, {"pic_3"}}}});
    ServerProfileLeague league;
    // By position: league 2, score 310, place 4, modifier 1, 3599 seconds left, then the rivals.
    // The byte ff in the second nickname is not valid UTF-8; the expected text has a replacement
    // character there, so a bad name must not make the whole answer fail.
    league.current =
        ServerProfileCurrentLeague{2, 310, 4, 1, 3599, {{Bot("Foxbell7", 500), Bot("Kip\xff", 0)}}};
    // By position: score 90, place 1, the rivals, league_changed true, seen false. The two flags
    // differ so that swapping them would show in the text.
    league.previous = ServerProfilePreviousLeague{90, 1, {{Bot("Reedra1", 80)}}, true, false};
    p.league = league;
    p.last_match_time = 1703342000;
    // Each item is id, current grade, highest open grade: {1, 0, 2} is item 1 at grade 0 with
    // grades open up to 2.
    p.p_vanity_items = {{ServerProfileVanity{1, 0, 2}, ServerProfileVanity{4, 1, 1}}};
    // 0.1f must be written as 0.1. Widened to a double first, it would come out as
    // 0.10000000149011612, so the writer has to format a float as a float. 7.0f keeps its fraction
    // part as 7.0.
    p.quests = ServerProfileQuest{2, false, 7200, {{ServerProfileQuestGoal{1, 0.1f}, {3, 7.0f}}}};
    p.tutor_steps = {{100, 110}};
    // An engaged but empty list is written as [], unlike an unset one, which the bare profile in
    // the test below shows as null.
    p.p_comics.emplace();
    // Needs 16 significant digits; a writer with a shorter fixed precision would lose the
    // microseconds.
    p.server_time = 1703342000.123456;
    // Reward 5 of type 3, with positions given as type, value, parameters. An empty parameters
    // text is still written as "", not left out.
    ServerProfileRewards reward{5, 3, {{ServerProfileRewardPosition{1, 300, ""}, {2, 4, "grade 1"}}}};
    p.p_rewards = {{reward}};
    return p;
}

// Compares whole texts rather than parsed values, so a change in member order, spacing, escapes or
// number format fails even where the JSON would mean the same.
TEST(AnswerTextTest, AnswersAreTheTextsOfBefore) {
    VoidResponse answer;
    answer.status = 3;
    // The three bytes e2 80 94 are a dash in UTF-8 and stay unescaped, while the quotes and the
    // line break are escaped.
    answer.error_message = "not enough coins \xe2\x80\x94 \"hint\"\n";
    answer.profile = RichProfile();
    EXPECT_EQ(RecordText(answer), kRichAnswer);

    ContentResponse response;
    response.profile = RichProfile();
    // Only quests and league are filled in below; the other sections stay unset to check that they
    // are written as null rather than dropped.
    response.content.emplace();
    response.content->quests = {{ServerQuest{1, 50}, ServerQuest{2, 75}}};
    response.content->league = {{ServerLeague{1, "Bronze", {{1}}, 1}}};
    EXPECT_EQ(RecordText(response), kContentAnswer);

    // Empty optionals are written as null, whole doubles with a fraction part.
    VoidResponse bare;
    // The profile itself is engaged, so its plain members show their defaults, "" and false, among
    // the nulls of its optionals.
    bare.profile.emplace();
    bare.profile->server_time = 1703342000.0;
    // An engaged empty map gives {}, so it can be told from the null of p_comics beside it.
    bare.profile->p_levels.emplace();
    EXPECT_EQ(RecordText(bare),
              R"({"error_message":"","profile":{"active_promo":"","allow_show_rate_us":false,)"
              R"("current_level":null,"games_to_show_rate_us":null,"games_to_unlock_leagues":null,"icon":"",)"
              R"("is_test_user":null,"last_daily_bonus":null,"last_match_time":null,"league":null,)"
              R"("nickname":"","p_comics":null,"p_levels":{},"p_rewards":null,"p_vanity_items":null,)"
              R"("quests":null,"resources":null,"reward_ads_count":null,"rewarded_ads_count":null,)"
              R"("server_time":1703342000.0,"time_modifier":null,"tutor_steps":null,"user_id":null,)"
              R"("win_count":null,"winstreak_count":null},"status":0})");
}

// Fills a state, then checks it in turn as exact text, against an older text, through a full round
// trip, and through its two stored parts. The refused texts at the end are an empty one, a list
// instead of an object, one without an id, a string where a number belongs, and a vanity pair
// lacking its second half.
TEST(AnswerTextTest, StateReadsBackAsWritten) {
    PlayerState s;
    s.id = 17;
    s.nickname = "N\xc3\xa9 \"x\"";
    s.icon = "icon_element_4";
    s.coins = 250;
    s.stars = 12;
    s.medals = 430;
    s.testUser = true;
    // 1200 days in seconds, 103680000 in the stored text.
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
    // The progress 10 is given as a whole number but is stored as 10.0, since it is a fractional
    // type like the 2.5 beside it.
    s.goals = {{1, 2.5}, {4, 10}};
    s.vanity = {{1, {2, 3}}, {6, {0, 1}}};
    // By position: id 3, type 2, quest day 14, then the positions as type, value, parameters.
    // nextRewardId below is one past this id.
    s.rewards = {Reward{3, 2, 14, {{1, 50, ""}, {2, 6, "p"}}}};
    s.nextRewardId = 4;
    s.hasLeague = true;
    s.league =
        LeaguePeriod{2, 1703000000.25, 1703259200.25, {{"Sunny4", "icon_element_1", 900, 0.123456789}}};
    s.hasPrevious = true;
    s.previous = PreviousPeriod{300, 2, {{"Mossra9", "icon_element_2", 410}}, true, true};
    s.hasMatch = true;
    // By position: id, level, special, finished pictures, the two start times, finds, hints 1,
    // penalties 2, and the pictures. The last is a list and keeps its order, pic_1 first, whereas
    // the finished pictures are sorted by key.
    s.match = ActiveMatch{"00000001-0000-4000-8000-000000000002",
                          14,
                          true,
                          {{"pic_1", 30}, {"pic \"2\"", 0}},
                          1703341980.25,
                          1703341990.5,
                          {{"pic_1", 2, 1703341990.5}},
                          1,
                          2,
                          {"pic_1", "pic \"2\""}};
    // By position: pass 2, the dealt pictures, the pictures for each level, changes 7, known_batch
    // 3.
    s.pictures = PictureDeal{2,
                             {"pic \"2\"", "pic_1", "pic_3", "pic_4"},
                             {{14, {"pic_1", "pic \"2\""}}, {15, {"pic_3", "pic_4"}}},
                             7,
                             3};
    s.abandonedMatch = "00000001-0000-4000-8000-000000000001";

    EXPECT_EQ(SaveState(s), kRichState);
    PlayerState older;
    ASSERT_TRUE(LoadState(kStateBeforeTheRecord, older));
    // Built from the full state by resetting exactly what the older text does not hold, so every
    // other field must still be read from it. A field newly added to the state needs a reset here
    // too if the older text lacks it and the test sets it above.
    PlayerState withoutRecord = s;
    withoutRecord.abandonedMatch.clear();
    withoutRecord.match.startedAt = withoutRecord.match.pictureStartedAt = 0;
    withoutRecord.match.finds.clear();
    withoutRecord.match.hints = withoutRecord.match.penalties = 0;
    withoutRecord.match.pictures.clear();
    withoutRecord.pictures = {};
    EXPECT_EQ(older, withoutRecord) << "a state of an older server reads, its match without a record";
    PlayerState read;
    ASSERT_TRUE(LoadState(SaveState(s), read)) << SaveState(s);
    EXPECT_EQ(read, s);
    // The two stored parts together are the whole state.
    PlayerState parts;
    // Kept in a named string because LoadState takes the rare part by pointer. Comparing the
    // joined result with the full state shows that no field set above is missing from both parts.
    const std::string rare = SaveRarePart(s);
    ASSERT_TRUE(LoadState(SaveFrequentPart(s), &rare, parts));
    EXPECT_EQ(parts, s);
    // A state this server did not write is refused.
    for (const char* text :
         {"", "[]", R"({"coins": 5})", R"({"id": 1, "coins": "5"})", R"({"id": 1, "vanity": [[1]]})"})
        EXPECT_FALSE(LoadState(text, read)) << text;
}

// Two answers are compared throughout: one from a long-lived PlayerTransactions, which may reuse a
// text it gave before, and one from a new instance over the same store, rules and clock. They
// agree only if the reused text is current and each change has reached the store.
TEST(AnswerTextTest, AProfileAnsweredAgainIsTheTextMadeAfresh) {
    ::test::TempDir dir("dovetide_gs_profile_text");
    WriteContent(dir.Path() / "content");
    ContentCatalog content;
    std::string error;
    ASSERT_TRUE(content.Load(dir.Path() / "content", error)) << error;
    SqliteStore store;
    ASSERT_TRUE(store.Open((dir.Path() / "state.db").string(), error)) << error;
    RulesSettings settings;
    settings.gamesToUnlockLeagues = 0;  // rivals, a place and the period's seconds in the profile
    Rules rules(content, settings, 7);
    engine::ManualTimeSource time;
    // The quarter second leaves room for the half-second step below: from a whole second, .25
    // becomes .75 and the second stays the same.
    const double start = time.Unix() + 1000.25;
    time.SetUnix(start);
    PlayerTransactions players(store, rules, time);
    const auto player = players.PlayerOf("uid");
    ASSERT_TRUE(player);
    // Runs without an operation, so the state is only answered, not changed. The profile arrives
    // as finished text through the last argument, and the response's own profile must stay empty.
    auto profile = [&](PlayerTransactions& transactions) {
        BaseResponse response;
        std::string text;
        EXPECT_TRUE(transactions.Run(player->id, nullptr, response, text));
        EXPECT_FALSE(response.profile.has_value());
        return text;
    };
    // Made afresh by transactions that have answered nothing yet (the state read from the store).
    auto afresh = [&] {
        PlayerTransactions other(store, rules, time);
        return profile(other);
    };

    const std::string first = profile(players);
    EXPECT_EQ(first, afresh());
    EXPECT_EQ(json::parse(first)["league"]["current"]["rivals"].size(), 9u);
    // Within the second nothing but the time changed: the text is answered again with it.
    time.SetUnix(start + 0.5);
    // It must differ from the first text, as server_time moved by half a second, and yet equal a
    // text made from nothing.
    const std::string again = profile(players);
    EXPECT_NE(again, first);
    EXPECT_EQ(again, afresh());
    EXPECT_DOUBLE_EQ(json::parse(again)["server_time"].get<double>(), start + 0.5);
    // The seconds left changed, the rivals moved on: made anew.
    for (const double later : {1.0, 3600.0, 86400.0}) {
        // The steps are a second, an hour and a day after the previous moment, each counted from
        // the same start rather than added up.
        time.SetUnix(start + 0.5 + later);
        EXPECT_EQ(profile(players), afresh()) << later;
    }
    // So after each change of the state: of the running match alone (nothing the profile shows),
    // of its seldom part, of the rest, of the medals the league shows, of the level.
    const std::vector<PlayerTransactions::Operation> changes = {
        [&](PlayerState& s, double now) {
            return rules.StartMatch(s, "00000001-0000-4000-8000-000000000003", false, now);
        },
        [&](PlayerState& s, double now) {
            // Relies on the operation before it: the match started there supplies both the id and
            // the picture. The picture is finished with no medals and no finds.
            const std::string picture = rules.MatchPictures(s).at(0);
            return rules.FinishPicture(s, s.match.id, picture, 0, {}, 0, 0, now);
        },
        [&](PlayerState& s, double) { return rules.CompleteTutorial(s, 100); },
        [&](PlayerState& s, double) { return rules.TakeVideoReward(s, 1); },
        [&](PlayerState& s, double) {
            // Changes the state directly instead of through a rule; the default Outcome counts as
            // kOk, as the status check in the loop requires.
            s.medals += 500;
            return Outcome{};
        },
        [&](PlayerState& s, double) {
            s.level = 9;  // levels 9, 10 and 11: keys that order otherwise as text
            return Outcome{};
        },
    };
    // The operations run in list order on the one stored player, so each builds on the state left
    // by those before it.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        BaseResponse response;
        std::string text;
        ASSERT_TRUE(players.Run(player->id, changes[i], response, text));
        EXPECT_EQ(response.status, kOk) << i << ": " << response.error_message;
        // First the text returned by the change itself is checked, then, on the next line, the one
        // given when the profile is asked for again with no further change.
        EXPECT_EQ(text, afresh()) << i;
        EXPECT_EQ(profile(players), afresh()) << i;
    }
    // The 500 medals added above are the whole score, so none of the earlier operations may have
    // granted any.
    EXPECT_EQ(json::parse(afresh())["league"]["current"]["score"], 500);
    EXPECT_EQ(json::parse(afresh())["p_levels"].size(), 3u);
    EXPECT_TRUE(json::parse(afresh())["p_levels"].contains("11"));

    // In an answer the profile takes the place of the empty one.
    VoidResponse answer;
    // The message contains the same characters as an empty profile member. Once written, its
    // quotes carry backslashes, and it must come through unchanged while the real member is
    // replaced.
    answer.status = 3;
    answer.error_message = "\"profile\":null";
    // The profile text from the earlier answer is put in as it stands, between error_message and
    // status, so the name order of the members holds.
    EXPECT_EQ(WithProfile(RecordText(answer), again),
              R"({"error_message":"\"profile\":null","profile":)" + again + R"(,"status":3})");
}

}  // namespace
}  // namespace gameserver::test
