// A whole player session over real HTTP: sign-in, content, profile, matches, coins, quests, the
// daily bonus, a league period, vanity and rewards; then state across a restart.

#include <sqlite3.h>

#include "ServerFixture.h"
#include "gameserver/PlayerState.h"

namespace gameserver::test {
namespace {

// Returns a copy of the first waiting reward of this type, or JSON null when there is none.
// Callers therefore check is_null() before they read the id or positions.
json FindReward(const json& profile, int type) {
    for (const auto& reward : profile["p_rewards"]) {
        if (reward["type"] == type) return reward;
    }
    return nullptr;
}

// Reads the balance from the profile inside a reply, so it suits only requests that answer with a
// profile.
int Coins(const Reply& reply) {
    return reply.Profile()["resources"]["coins"].get<int>();
}

// Plays the running match of the current level as an honest client: the finds of each picture at a
// human pace on `clock`, its report, then the completion.
Reply FinishMatch(Client& client, engine::ManualTimeSource& clock, const std::string& id, bool win,
                  int medalsPerPicture = 0) {
    // The profile is read afresh because the level decides which pictures have to be reported.
    const auto profile = client.Get("/api/profile/").Profile();
    // p_levels is an object keyed by the level written as text ("1", "2"), so the number is
    // converted before the lookup.
    const auto level = std::to_string(profile["current_level"].get<int>());
    std::map<std::string, int> differences;
    const auto content = client.Get("/api/content/");
    // Maps each picture id to its number of differences, so that PlayPicture can be told how many
    // finds to make. A picture absent from the content would get 0 from the map's default.
    for (const auto& picture : content.body["content"]["pictures"])
        differences[picture["id"]] = static_cast<int>(picture["differences"].size());
    // The completion has to state the sum of what the pictures reported. With two pictures at 20
    // medals each, the loop arrives at 40.
    int medals = 0;
    for (const auto& picture : profile["p_levels"][level]["rounds"][0]) {
        const auto reply = PlayPicture(client, id, picture, medalsPerPicture, &clock,
                                       differences[picture.get<std::string>()]);
        // The first refused picture ends the match early and its reply is handed back, so the
        // caller's status check shows that error and no completion is sent.
        if (reply.Status() != 0) return reply;
        medals += medalsPerPicture;
    }
    // is_win and result carry the same outcome in two forms and are both derived from `win`. The
    // remaining counters are fixed numbers, not tallies of what was played.
    return client.Post("/api/complete_match/", {{"match_id", id},
                                                {"medals_count", medals},
                                                {"is_win", win},
                                                {"result", win ? 1 : 0},
                                                {"total_differences", 6},
                                                {"total_wrong_clicks", 2},
                                                {"total_hints", 0},
                                                {"total_spent_coins_hints", 0},
                                                {"total_spent_coins_fines", 0},
                                                {"is_special", false}});
}

// Starts a match of the current level and plays it (see FinishMatch).
Reply PlayMatch(Client& client, engine::ManualTimeSource& clock, const std::string& id, bool win,
                int medalsPerPicture = 0) {
    const auto start = client.Post("/api/start_match/", {{"match_id", id}, {"is_special", false}});
    // A refused start is returned as it is. Callers can tell it from a finished match only by its
    // status.
    if (start.Status() != 0) return start;
    return FinishMatch(client, clock, id, win, medalsPerPicture);
}

// One player's story in which each step builds on the balance left by the one before. Coins go
// 100, 110 after the daily bonus, 100 after a hint, 80 after a penalty, 50 after the skipped wait,
// 100 after the quest and 125 after a video. A step inserted or moved changes the numbers expected
// further down.
TEST_P(ServerTest, WholePlayerSession) {
    Start();
    EXPECT_EQ(NewClient().Get("/api/version/").Status(), 0);
    Client client = NewClient();
    const auto identity = client.Post("/identity/anonymous", json::object());
    const auto connect = Connect(client, identity.body["id_token"].get<std::string>());
    ASSERT_EQ(connect.Status(), 0) << connect.body;
    EXPECT_TRUE(connect.body["is_new_user"].get<bool>());
    EXPECT_FALSE(client.token.empty());

    const auto content = client.Get("/api/content/");
    ASSERT_EQ(content.Status(), 0);
    EXPECT_EQ(content.body["content"]["pictures"].size(), 5u);

    // A new player: initial resources, level 1 and the next two, no tutorial step, a daily bonus waiting.
    auto reply = client.Get("/api/profile/");
    auto profile = reply.Profile();
    EXPECT_EQ(Coins(reply), 100);
    EXPECT_EQ(profile["resources"]["stars"], 5);
    EXPECT_EQ(profile["current_level"], 1);
    EXPECT_EQ(profile["p_levels"].size(), 3u);
    EXPECT_EQ(profile["p_levels"]["1"]["rounds"][0].size(), 2u);
    EXPECT_TRUE(profile["tutor_steps"].empty());
    EXPECT_EQ(profile["games_to_unlock_leagues"], 3);
    EXPECT_TRUE(profile["league"].is_null());
    EXPECT_EQ(profile["active_promo"], "promo_1");
    // Exact equality is possible because the server reads the test's manual clock, which moves
    // only when the test moves it.
    EXPECT_DOUBLE_EQ(profile["server_time"].get<double>(), clock.Unix());
    const auto daily = FindReward(profile, 1);
    ASSERT_FALSE(daily.is_null());
    EXPECT_EQ(profile["last_daily_bonus"], 1);
    // The reward's id comes from the profile. Taking it adds 10 coins and removes it from the
    // waiting list, so the second take of the same id below finds nothing.
    reply = client.Post("/api/take_reward/", {{"reward_id", daily["id"]}});
    EXPECT_EQ(Coins(reply), 110);
    EXPECT_TRUE(FindReward(reply.Profile(), 1).is_null());
    EXPECT_EQ(client.Post("/api/take_reward/", {{"reward_id", daily["id"]}}).Status(), kUnknownReference);

    // Tutorial's first match: its hint is free; the win raises stars by 3 and moves to level 2.
    EXPECT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(1)}, {"is_special", false}}).Status(),
              0);
    EXPECT_EQ(Coins(client.Post("/api/open_hint/", {{"match_id", MatchId(1)}, {"tutorial_hint", true}})),
              110);
    client.Post("/api/complete_match/", json::object());  // malformed: no match id
    // This claim of a win is refused but leaves the match running: FinishMatch completes the same
    // match id right after it.
    reply = client.Post("/api/complete_match/",
                        {{"match_id", MatchId(1)}, {"medals_count", 0}, {"is_win", true}, {"result", 1}});
    EXPECT_EQ(reply.Status(), kUnknownReference) << "a win needs its pictures reported";
    reply = FinishMatch(client, clock, MatchId(1), true);
    ASSERT_EQ(reply.Status(), 0) << reply.body["error_message"];
    EXPECT_EQ(reply.Profile()["current_level"], 2);
    EXPECT_EQ(reply.Profile()["resources"]["stars"], 8);
    EXPECT_EQ(reply.Profile()["winstreak_count"], 1);
    // Step 100 marks the first-match tutorial as done. From here a hint is charged even if the
    // client calls it a tutorial hint.
    EXPECT_EQ(client.Post("/api/complete_tutorial/", {{"tutorial_step_id", 100}}).Profile()["tutor_steps"],
              json({100}));

    // Hints and the penalty are charged from now on; a completion counts once.
    EXPECT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(3)}, {"is_special", false}}).Status(),
              0);
    // A hint costs 10 (110 to 100) and the penalty on the next line costs 20 (100 to 80).
    EXPECT_EQ(Coins(client.Post("/api/open_hint/", {{"match_id", MatchId(3)}})), 100);
    EXPECT_EQ(Coins(client.Post("/api/pay_miss_penalty/", {{"match_id", MatchId(3)}})), 80);
    EXPECT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(3)}, {"is_special", false}}).Status(),
              kBadRequest)
        << "the match id was used before";
    // Two pictures at 20 medals each give the 40 medals checked below.
    reply = FinishMatch(client, clock, MatchId(3), true, 20);
    ASSERT_EQ(reply.Status(), 0) << reply.body["error_message"];
    EXPECT_EQ(reply.Profile()["current_level"], 3);
    EXPECT_EQ(reply.Profile()["resources"]["medals"], 40);
    // A repeated completion is answered with success, not an error, so a client that lost the
    // first reply can send it again. Level and medals must stay at 3 and 40.
    const auto again =
        client.Post("/api/complete_match/",
                    {{"match_id", MatchId(3)}, {"medals_count", 40}, {"is_win", true}, {"result", 1}});
    EXPECT_EQ(again.Status(), 0);
    EXPECT_EQ(again.Profile()["current_level"], 3);
    EXPECT_EQ(again.Profile()["resources"]["medals"], 40);

    // A loss resets the streak and starts the wait; skipping it costs coins.
    reply = PlayMatch(client, clock, MatchId(6), false);
    ASSERT_EQ(reply.Status(), 0);
    // This snapshot, taken at the moment of the loss, is also what the league and first quest
    // checks below read. Later requests do not change it.
    profile = reply.Profile();
    EXPECT_EQ(profile["winstreak_count"], 0);
    EXPECT_EQ(profile["last_match_time"], static_cast<std::int64_t>(clock.Unix()));
    // Match 7 is refused because of the wait, and the refusal does not use up its id: the same id
    // starts once the wait has been paid for.
    EXPECT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(7)}, {"is_special", false}}).Status(),
              kWaitRunning);
    // Skipping the wait costs 30 coins, from 80 to 50.
    EXPECT_EQ(Coins(client.Post("/api/reset_lose_timer/", json::object())), 50);
    EXPECT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(7)}, {"is_special", false}}).Status(),
              0);

    // Three games open the leagues: a period with rivals, a timer and the league's bonus.
    const auto league = profile["league"]["current"];
    // The loss was the third completed match after two wins, so lost games count towards opening
    // the leagues as well.
    ASSERT_TRUE(league.is_object());
    EXPECT_EQ(league["league_id"], 1);
    EXPECT_EQ(league["modifier"], 2);
    EXPECT_EQ(league["rivals"].size(), 9u);
    // The whole period of three days remains, because the snapshot comes from the very completion
    // that opened it.
    EXPECT_EQ(league["remain_seconds"], 3 * 86400);
    // The 40 medals of the second match were earned before the period opened and are not carried
    // into it.
    EXPECT_EQ(profile["resources"]["medals"], 0) << "a period starts from zero";

    // Quests: progress is bounded by each goal's maximum; all of today's goals give the reward.
    EXPECT_EQ(profile["quests"]["current_day"], 1);
    EXPECT_EQ(client.Post("/api/update_quest_goal/", {{"goal_id", 99}, {"goal_progress", 1.0}}).Status(),
              kUnknownReference);
    // Goal 11 has a maximum of 3. The reports of 2 and then 5 both succeed, but the stored
    // progress stops at 3.
    client.Post("/api/update_quest_goal/", {{"goal_id", 11}, {"goal_progress", 2.0}});
    reply = client.Post("/api/update_quest_goal/", {{"goal_id", 11}, {"goal_progress", 5.0}});
    EXPECT_EQ(reply.Profile()["quests"]["goals"][0], json({{"id", 11}, {"progress", 3.0}}));
    client.Post("/api/update_quest_goal/", {{"goal_id", 12}, {"goal_progress", 2.0}});
    // Goals 11 and 12 are complete here and goal 13 is not, so the day is still unfinished. The
    // report for goal 13 below is what makes the reward appear.
    EXPECT_FALSE(client.Get("/api/profile/").Profile()["quests"]["finished"].get<bool>());
    reply = client.Post("/api/update_quest_goal/", {{"goal_id", 13}, {"goal_progress", 1.0}});
    EXPECT_TRUE(reply.Profile()["quests"]["finished"].get<bool>());
    const auto quest = FindReward(reply.Profile(), 2);
    ASSERT_FALSE(quest.is_null());
    EXPECT_EQ(quest["positions"][0]["value"], 50);
    // The quest reward is claimed by the quest's day number, 1, not by the reward's id. Its 50
    // coins raise the balance from 50 to 100.
    EXPECT_EQ(Coins(client.Post("/api/take_quest_reward/", {{"quest_id", 1}})), 100);

    // Vanity: an upgrade charged in stars, the other item's grades required, only owned grades selected.
    reply = client.Post("/api/upgrade_vanity_item/", {{"id", 1}});
    ASSERT_EQ(reply.Status(), 0) << reply.body["error_message"];
    EXPECT_EQ(reply.Profile()["resources"]["stars"], 8);
    // Item 1 cannot take its second grade until item 2 has gained one. The identical request
    // succeeds after the upgrade of item 2 below.
    EXPECT_EQ(client.Post("/api/upgrade_vanity_item/", {{"id", 1}}).Status(), kNotAllowed)
        << "transport lacks a grade";
    EXPECT_EQ(client.Post("/api/upgrade_vanity_item/", {{"id", 2}}).Status(), 0);
    reply = client.Post("/api/upgrade_vanity_item/", {{"id", 1}});
    EXPECT_EQ(reply.Status(), 0);
    // An upgrade also selects the new grade: the current index and the highest open grade are both
    // 2.
    EXPECT_EQ(reply.Profile()["p_vanity_items"][0],
              json({{"id", 1}, {"current_grade_index", 2}, {"max_open_grade", 2}}));
    EXPECT_EQ(client.Post("/api/upgrade_vanity_item/", {{"id", 10}}).Status(), kUnknownReference)
        << "locked item";
    // Going back to a lower grade that is already open is allowed. Grade 3 of item 2 was not
    // opened, so it counts as an unknown reference.
    EXPECT_EQ(client.Post("/api/select_vanity_item/", {{"id", 1}, {"grade_index", 0}}).Status(), 0);
    EXPECT_EQ(client.Post("/api/select_vanity_item/", {{"id", 2}, {"grade_index", 3}}).Status(),
              kUnknownReference);

    // Rewarded videos: coins per video, a count per day.
    reply = client.Post("/api/take_video_reward", json::object());
    // One video pays 25 coins, 100 to 125, and leaves 4 of the day's 5.
    EXPECT_EQ(Coins(reply), 125);
    EXPECT_EQ(reply.Profile()["rewarded_ads_count"], 4);
    // These four use up the day's allowance, so the sixth request of the day is refused.
    for (int i = 0; i < 4; ++i) client.Post("/api/take_video_reward/", {{"reward_type", 1}});
    EXPECT_EQ(client.Post("/api/take_video_reward/", {{"reward_type", 1}}).Status(), kNotAllowed);

    // The next day brings the next daily bonus; the end of the period places, promotes and rewards.
    reply = client.Post("/api/inc_server_time/", {{"seconds", 86400}});
    // One day's shift moves the daily bonus and the quest day on by one and restores the video
    // allowance from 0 to 5.
    EXPECT_EQ(reply.Profile()["last_daily_bonus"], 2);
    EXPECT_EQ(reply.Profile()["quests"]["current_day"], 2);
    EXPECT_EQ(reply.Profile()["rewarded_ads_count"], 5);
    // The first rival's score one day into the period, kept to compare with the final score of the
    // same rival below.
    const int rivalMid = reply.Profile()["league"]["current"]["rivals"][0]["score"];
    // One day and then two make exactly the three days of the period. Nothing else moves the clock
    // in between, so the next period has its full time left in the check below.
    reply = client.Post("/api/inc_server_time/", {{"seconds", 2 * 86400}});
    profile = reply.Profile();
    ASSERT_TRUE(profile["league"]["previous"].is_object());
    EXPECT_GE(profile["league"]["previous"]["rivals"][0]["score"].get<int>(), rivalMid)
        << "rivals' scores grow";
    // Nine rivals and the player make ten places, and a player without medals takes the last. The
    // league then stays the same.
    EXPECT_EQ(profile["league"]["previous"]["place"], 10) << "no medals in the period";
    EXPECT_FALSE(profile["league"]["previous"]["league_changed"].get<bool>());
    EXPECT_FALSE(profile["league"]["previous"]["seen"].get<bool>());
    EXPECT_EQ(profile["league"]["current"]["remain_seconds"], 3 * 86400);
    EXPECT_FALSE(FindReward(profile, 3).is_null());
    // Showing the popup is what turns `seen` from false to true for the finished period.
    EXPECT_TRUE(client.Post("/api/show_change_league_popup/", json::object())
                    .Profile()["league"]["previous"]["seen"]
                    .get<bool>());

    // Profile, rate-us, messages and events.
    EXPECT_EQ(client.Post("/api/profile_update/", {{"icon", "icon_element_5"}, {"nickname", "Ana"}})
                  .Profile()["nickname"],
              "Ana");
    EXPECT_FALSE(client.Post("/api/change_show_rate_us/", {{"disabled", true}})
                     .Profile()["allow_show_rate_us"]
                     .get<bool>());
    EXPECT_EQ(client.Post("/api/send_email/", {{"subject", "hi"}, {"body", "text"}}).Status(), 0);
    // Every store keeps what a player writes, a zero byte included.
    EXPECT_EQ(
        client.Post("/api/send_email/", {{"subject", "zero"}, {"body", std::string("a\0b", 3)}}).Status(), 0);
    EXPECT_EQ(client
                  .Post("/api/send_event/", {{"type", "ad_finish"},
                                             {"ep", {{"placement", ""}, {"match_id", ""}, {"g_coins", 25}}}})
                  .Status(),
              0);
    EXPECT_EQ(client
                  .Post("/api/send_event/",
                        {{"type", "found_difference"},
                         {"ep", {{"picture_id", "pic_1"}, {"difference_id", 1}, {"match_id", ""}}}})
                  .Status(),
              kUnknownReference)
        << "a find outside a match counts for nothing";

    // Reset: the caller's own profile starts over.
    reply = client.Post("/api/reset_progress/", json::object());
    EXPECT_EQ(reply.Profile()["current_level"], 1);
    // The reset keeps the account: the user id is still the one given at the first connect.
    EXPECT_EQ(reply.Profile()["user_id"], connect.body["user_id"]);
    // The clock shift of one plus two days outlives the reset, because it is not part of the
    // player's progress.
    EXPECT_EQ(reply.Profile()["time_modifier"], 3 * 86400);
}

// Each case takes a new player, brings it to the wanted level and tutorial state, starts a match
// and measures the price of one hint as the difference in coins.
TEST_P(ServerTest, OnlyTheTutorialsHintOfAnUncompletedFirstMatchIsFree) {
    // The client shows the hint free while its first-match tutorial is at the hint stage, and that
    // tutorial is replayed until the server has it complete, also after the first win.
    struct Case {
        const char* name;
        // Set by really winning a match, so the hint is then asked for in the player's second
        // match.
        bool wonFirst;  // a match won before: level 2
        // Set by completing tutorial step 100.
        bool firstMatchDone;
        // What the client claims in the request. The claim alone does not make the hint free.
        bool tutorialHint;
        int cost;  // a hint costs 10
    };
    // A hint is free only if the client marks it as the tutorial's and the server does not yet
    // have step 100. The level plays no part: rows one and three both cost 0, and rows five and
    // six both cost 10.
    const Case cases[] = {
        {"the tutorial's hint", false, false, true, 0},
        {"another hint of the first match", false, false, false, 10},
        {"the replayed first match's hint, after the first win", true, false, true, 0},
        {"a hint at level 2 outside the tutorial", true, false, false, 10},
        {"a tutorial's hint asked for once the tutorial is done", false, true, true, 10},
        {"a tutorial's hint at level 2 once the tutorial is done", true, true, true, 10},
    };
    Start();
    // Counts on across the cases, so no two matches of this test share an id.
    int match = 0;
    for (const Case& c : cases) {
        Client client = SignIn();
        if (c.wonFirst) {
            const auto won = PlayMatch(client, clock, MatchId(++match), true);
            ASSERT_EQ(won.Status(), 0) << c.name;
            ASSERT_EQ(won.Profile()["current_level"], 2) << c.name;
        }
        if (c.firstMatchDone) {
            ASSERT_EQ(client.Post("/api/complete_tutorial/", {{"tutorial_step_id", 100}}).Status(), 0);
        }
        const std::string id = MatchId(++match);
        ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", id}, {"is_special", false}}).Status(), 0);
        // Read after the start and before the hint, so that the difference holds the price of the
        // hint and nothing else.
        const int before = Coins(client.Get("/api/profile/"));
        const auto reply =
            client.Post("/api/open_hint/", {{"match_id", id}, {"tutorial_hint", c.tutorialHint}});
        ASSERT_EQ(reply.Status(), 0) << c.name;
        EXPECT_EQ(before - Coins(reply), c.cost) << c.name;
    }
}

// With no rivals the player is alone in the league and takes first place, and with no games
// required the league is open from the first match. A promotion then needs only one match and the
// end of the period.
TEST_P(ServerTest, WinningTopPlacePromotesToTheNextLeague) {
    options.rules.gamesToUnlockLeagues = 0;
    options.rules.rivalsPerLeague = 0;
    Start();
    Client client = SignIn();
    ASSERT_EQ(client.Post("/api/complete_tutorial/", {{"tutorial_step_id", 100}}).Status(), 0);
    const auto reply = PlayMatch(client, clock, MatchId(1), true, 10);
    ASSERT_EQ(reply.Status(), 0) << reply.body["error_message"];
    EXPECT_EQ(reply.Profile()["resources"]["stars"], 5 + 3 + 2);
    // A shift by the length of a period ends the one in progress, so the reply already shows it as
    // `previous` and the next league as `current`.
    const auto profile = client.Post("/api/inc_server_time/", {{"seconds", 3 * 86400}}).Profile();
    EXPECT_EQ(profile["league"]["previous"]["place"], 1);
    EXPECT_TRUE(profile["league"]["previous"]["league_changed"].get<bool>());
    EXPECT_EQ(profile["league"]["current"]["league_id"], 2);
    // Item 10 is refused as locked for a player in league 1 (see WholePlayerSession), so its
    // presence in the profile shows what league 2 has opened.
    bool poolOpen = false;
    for (const auto& item : profile["p_vanity_items"]) poolOpen = poolOpen || item["id"] == 10;
    EXPECT_TRUE(poolOpen) << "the new league opens its vanity item";
}

// Plays a match and renames the player, restarts the server, then checks the state along both ways
// back in: the old bearer token and the device's anonymous credential.
TEST_P(ServerTest, StateKeptAcrossRestart) {
    Start();
    std::string credential;
    // The first call fills `credential`. Passing the same string again at the end signs in as that
    // user instead of making a new one.
    Client client = SignIn(&credential);
    const auto first =
        client.Post("/api/profile_update/", {{"icon", "icon_element_2"}, {"nickname", "Keeper"}});
    ASSERT_EQ(first.Status(), 0);
    ASSERT_EQ(PlayMatch(client, clock, MatchId(1), true).Status(), 0);
    const auto before = client.Get("/api/profile/").Profile();

    Restart();
    // A new client is built because the port is read from the restarted server. Only the token is
    // carried over.
    Client same(server->Port());
    same.token = client.token;
    const auto after = same.Get("/api/profile/");
    ASSERT_EQ(after.Status(), 0) << "the bearer token outlives a restart";
    EXPECT_EQ(after.Profile()["nickname"], "Keeper");
    EXPECT_EQ(after.Profile()["current_level"], before["current_level"]);
    EXPECT_EQ(after.Profile()["resources"], before["resources"]);
    // The same completion as before the restart. The server has to remember from its store that
    // match 1 was counted, or the level would rise again.
    EXPECT_EQ(same.Post("/api/complete_match/",
                        {{"match_id", MatchId(1)}, {"medals_count", 0}, {"is_win", true}, {"result", 1}})
                  .Profile()["current_level"],
              before["current_level"])
        << "the completion is still counted once";

    Client device = SignIn(&credential);  // the anonymous credential finds the same user again
    EXPECT_EQ(device.Get("/api/profile/").Profile()["user_id"], before["user_id"]);
}

// Rewrites the stored state of every player the way databases written before the state was split
// hold it: the whole state in the players table, no row for the seldom part.
void StoreStatesWhole(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    // The inner join returns only players that have a row for the seldom part, and puts both
    // halves of the state side by side.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT p.id, p.state, r.state FROM players p"
                                 " JOIN player_rare_states r ON r.player_id = p.id",
                                 -1, &read, nullptr),
              SQLITE_OK);
    // All rows are collected before any is written, so the update does not change the table while
    // the query is still walking through it.
    std::vector<std::pair<int, std::string>> whole;
    while (sqlite3_step(read) == SQLITE_ROW) {
        auto text = [&](int column) {
            // The pointer SQLite returns is valid only until the statement moves on, so the text
            // is copied into a string.
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(read, column)));
        };
        const std::string rare = text(2);
        PlayerState state;
        // Loading joins the two stored halves into one state, and SaveState called with the state
        // alone writes both back as a single text.
        ASSERT_TRUE(LoadState(text(1), &rare, state));
        whole.emplace_back(sqlite3_column_int(read, 0), SaveState(state));
    }
    sqlite3_finalize(read);
    // Without this check an empty result would rewrite nothing and the calling test would prove
    // nothing.
    ASSERT_FALSE(whole.empty());
    sqlite3_stmt* write = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE players SET state = ? WHERE id = ?", -1, &write, nullptr),
              SQLITE_OK);
    for (const auto& [id, text] : whole) {
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text. The length of -1 means that
        // it reads up to the terminating zero.
        sqlite3_bind_text(write, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(write, 2, id);
        EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
        // A statement that has been stepped must be reset before new values can be bound for the
        // next player.
        sqlite3_reset(write);
    }
    sqlite3_finalize(write);
    // Deleted only after the whole states are written, since until then these rows hold the only
    // stored copy of the seldom part.
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM player_rare_states", nullptr, nullptr, nullptr), SQLITE_OK);
    // Both statements are finalized by now. sqlite3_close refuses to close a connection that still
    // has open ones.
    sqlite3_close(db);
}

// Converts the stored state to the undivided form while the server is down, then checks three
// stages: it loads unchanged, it survives the first ordinary write, and a later change to the
// seldom part is stored too.
TEST_F(SqliteServerTest, StateStoredWholeByAnOlderServerIsKept) {
    // Opens the league at once, so the seldom part has a league to lose, beside the tutorial step
    // and vanity items.
    options.rules.gamesToUnlockLeagues = 0;
    Start();
    Client client = SignIn();
    ASSERT_EQ(client.Post("/api/complete_tutorial/", {{"tutorial_step_id", 100}}).Status(), 0);
    ASSERT_EQ(PlayMatch(client, clock, MatchId(1), true, 10).Status(), 0);
    // Builds a client on each call, because the server is replaced several times below and its
    // port has to be read again.
    auto profile = [&] {
        Client same(server->Port());
        same.token = client.token;
        return same.Get("/api/profile/").Profile();
    };
    // Picks the four profile fields that come from the seldom part, so they can be compared when
    // the rest has changed on purpose.
    auto seldom = [](json p) {
        return json{{"league", p["league"]},
                    {"rewards", p["p_rewards"]},
                    {"tutorial", p["tutor_steps"]},
                    {"vanity", p["p_vanity_items"]}};
    };
    const auto before = profile();
    // These two checks keep the later comparisons from passing on empty data.
    ASSERT_FALSE(before["p_vanity_items"].empty());
    ASSERT_FALSE(before["league"]["current"].is_null());

    // The server is stopped before its database file is rewritten, so it can neither hold the old
    // state in memory nor write over the new one.
    server.reset();
    StoreStatesWhole(options.database);
    Start();
    // The whole profile is compared, server_time included, which needs the manual clock to stand
    // still between the two reads.
    EXPECT_EQ(profile(), before);

    // The first write after loading a whole state gives its seldom part a row of its own.
    Client same(server->Port());
    same.token = client.token;
    // The icon and nickname lie outside the seldom part, so this write must carry the league,
    // rewards, tutorial and vanity along without being asked to change them.
    ASSERT_EQ(
        same.Post("/api/profile_update/", {{"icon", "icon_element_2"}, {"nickname", "Keeper"}}).Status(), 0);
    // After a restart the profile can come only from the database, not from what the previous
    // server had in memory.
    Restart();
    const auto updated = profile();
    EXPECT_EQ(updated["nickname"], "Keeper");
    EXPECT_EQ(seldom(updated), seldom(before));

    // A change of the seldom part alone is stored.
    Client again(server->Port());
    again.token = client.token;
    ASSERT_EQ(again.Post("/api/complete_tutorial/", {{"tutorial_step_id", 110}}).Status(), 0);
    const auto changed = profile();
    // Makes sure that step 110 really changed something. Otherwise the last comparison would hold
    // even if nothing had been stored.
    ASSERT_NE(changed["tutor_steps"], before["tutor_steps"]);
    Restart();
    EXPECT_EQ(seldom(profile()), seldom(changed));
}

TEST_P(ServerTest, SocialAccountFindsTheSamePlayerFromAnyDevice) {
    Start();
    std::string credential;
    Client phone = SignIn(&credential);
    const int player = phone.Get("/api/profile/").Profile()["user_id"];
    // Signs in through the social account from a new client: the login gives an access token,
    // which is exchanged with the device's credential for an id token, and that one connects.
    // Returns the id of the player it reaches.
    auto social = [&](const std::string& deviceCredential) {
        Client device = NewClient();
        const auto login = device.Post("/identity/social/login", {{"account", "tester.one"}});
        EXPECT_EQ(login.Status(), 0);
        const auto signIn = device.Post("/identity/social", {{"access_token", login.body["access_token"]},
                                                             {"credential", deviceCredential}});
        EXPECT_EQ(signIn.Status(), 0) << signIn.body;
        EXPECT_EQ(Connect(device, signIn.body["id_token"].get<std::string>()).Status(), 0);
        return device.Get("/api/profile/").Profile()["user_id"].get<int>();
    };
    // The order of these two calls matters: the first ties the account to the phone's player, and
    // the second can find that player only because of it.
    EXPECT_EQ(social(credential), player) << "linking keeps the device's progress";
    EXPECT_EQ(social(""), player) << "another device with the same account";
    // An access token that no login issued is refused by the HTTP status itself, so `http` is
    // compared here and not the status in the body.
    EXPECT_EQ(NewClient().Post("/identity/social", {{"access_token", "feed"}}).http, 401);
}

// Eight threads spend the coins of one player and write emails at the same time. A lost update
// would show as too many penalties paid, a wrong remainder or missing emails.
TEST_P(ServerTest, ConcurrentRequestsOfOnePlayerLoseNothing) {
    // The threads send 8 * 6 * 2 = 96 requests, 48 of them emails, in one burst. A refusal by a
    // limit would spoil the counts below.
    options.rateLimitPerSecond = 0;
    options.emailsPerDay = 1000;
    Start();
    Client client = SignIn();
    ASSERT_EQ(client.Post("/api/complete_tutorial/", {{"tutorial_step_id", 100}}).Status(), 0);
    // The penalties name this match, so it has to be running before the threads begin.
    ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(1)}, {"is_special", false}}).Status(),
              0);
    const int coins = client.Get("/api/profile/").Profile()["resources"]["coins"];  // 100 + the daily 10
    constexpr int kThreads = 8;
    constexpr int kEach = 6;
    // Counted by all threads together, hence atomic.
    std::atomic<int> paid{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop goes on changing it while the threads run. The
        // rest is shared by reference and outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            // Each thread has a client of its own and shares only the token, so the requests
            // really overlap at the server.
            Client own(server->Port());
            own.token = client.token;
            for (int i = 0; i < kEach; ++i) {
                if (own.Post("/api/pay_miss_penalty/", {{"match_id", MatchId(1)}}).Status() == 0) ++paid;
                own.Post("/api/send_email/", {{"subject", std::to_string(t)}, {"body", std::to_string(i)}});
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // A penalty costs 20. From 110 coins, 5 of the 48 attempts can be paid and 10 coins remain;
    // the others must be refused without taking anything.
    EXPECT_EQ(paid.load(), coins / 20);
    EXPECT_EQ(client.Get("/api/profile/").Profile()["resources"]["coins"], coins % 20);
    // The server is closed before the test opens the same store itself to count the rows.
    server.reset();
    std::string error;
    const auto store = Store::Open(options.database.string(), error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->CountRows("emails"), kThreads * kEach);
}

#ifdef DOVETIDE_CONTENT_DIR
// Built only when a content directory is given at compile time, and skipped when that directory
// holds no generated content. It checks that the server can deliver such content and that its
// first level can be won.
TEST_P(ServerTest, PlaysTheGeneratedContent) {
    options.contentDir = DOVETIDE_CONTENT_DIR;
    if (!std::filesystem::exists(options.contentDir / "server" / "content.json"))
        GTEST_SKIP() << "no generated content";
    Start();
    Client client = SignIn();
    ASSERT_EQ(client.Get("/api/content/").Status(), 0);
    // The version macro is joined to the path by the compiler, so it has to be a string literal.
    const auto config =
        NewClient().Raw("/Configs/Production/DovetideAndroid/" DOVETIDE_VERSION "/main_config.json");
    // The raw result is empty when the request itself failed, so it is checked before it is
    // dereferenced.
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    // The configuration handed to clients must send them back to this very server, whose port is
    // known only once it runs.
    EXPECT_EQ(json::parse(config->body)["AndroidProductionServerURL"], server->BaseUrl());
    const auto bundle = NewClient().Raw("/bundles/android-" DOVETIDE_VERSION "/android");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->status, 200);
    // The number of finds for each picture is taken from the served content, so this works without
    // knowing the generated pictures.
    const auto reply = PlayMatch(client, clock, MatchId(1), true);
    EXPECT_EQ(reply.Status(), 0) << reply.body["error_message"];
    EXPECT_EQ(reply.Profile()["current_level"], 2);
}
#endif

TEST_P(ServerTest, MedalsOfARareMatchAreAcceptedWhileLeaguesAreOpen) {
    // The fixture's pictures each score 10 + 20 + 30 for their differences and 10, 20 or 30 seconds of
    // time bonus by difficulty (pic_i has difficulty i % 3); the rare multiplier is 2.
    auto bound = [](const std::string& picture) {
        // The index is the number after the underscore: pic_1 gives 60 + 10 * 2 = 80, pic_2 gives
        // 90 and pic_3 gives 70.
        const int i = std::stoi(picture.substr(picture.find('_') + 1));
        return 60 + 10 * (1 + i % 3);
    };
    struct Case {
        int gamesToUnlockLeagues;
        // Multiplies the bound: 1 for an ordinary match, 2 for a rare one.
        int factor;
        // Medals added on top, to step just over the limit.
        int extra;
        bool accepted;
    };
    // Each limit is tried from both sides. For pic_1, with its bound of 80, closed leagues accept
    // 80 and refuse 160, while open leagues accept 160 and refuse 161.
    const Case cases[] = {{3, 1, 0, true}, {3, 2, 0, false}, {0, 2, 0, true}, {0, 2, 1, false}};
    int round = 0;
    for (const auto& c : cases) {
        // The rule is set before the restart, because the server that starts there is the one that
        // has to apply it.
        options.rules.gamesToUnlockLeagues = c.gamesToUnlockLeagues;
        Restart();
        Client client = SignIn();
        const std::string id = MatchId(500 + round++);
        ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", id}, {"is_special", false}}).Status(), 0);
        const auto profile = client.Get("/api/profile/").Profile();
        const auto level = std::to_string(profile["current_level"].get<int>());
        const std::string picture = profile["p_levels"][level]["rounds"][0][0];
        // Only the first picture is reported and the match is left unfinished, as the medals are
        // judged when the picture is reported.
        const auto reply = PlayPicture(client, id, picture, bound(picture) * c.factor + c.extra, &clock);
        // Any status other than 0 counts as a refusal here; which one it is does not matter.
        EXPECT_EQ(reply.Status() == 0, c.accepted)
            << "leagues after " << c.gamesToUnlockLeagues << " games, " << c.factor << "x the bound + "
            << c.extra << ": " << reply.body;
    }
}

}  // namespace

// The SQLite program runs each test on its own; the PostgreSQL one runs whole, on one cluster.
#ifdef DOVETIDE_TEST_POSTGRES
INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values(StoreKind::Postgres), StoreName);
#else
// A TEST_P body runs only through an instantiation such as this one, which also decides the store
// the fixture uses.
INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values(StoreKind::Sqlite), StoreName);
#endif

}  // namespace gameserver::test
