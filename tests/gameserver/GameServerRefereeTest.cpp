// The server referees every match from its own record: finds at a human pace, picture reports that
// agree with them, wins that need every picture, medals the record allows; a match left open is
// lost. Each refusal leaves the state as it was and is logged with the match and the reason.

#include <mutex>
#include <vector>

#include "ServerFixture.h"
#include "engine/log/PlatformLog.h"
#include "gameserver/Rules.h"

namespace gameserver::test {
namespace {

// The fixture's pictures: differences worth 10, 20, 30; pic_i has a timer of 10 * (1 + i % 3) s.
int Timer(const std::string& picture) {
    return 10 * (1 + std::stoi(picture.substr(picture.find('_') + 1)) % 3);
}

// The profile without its clock, to compare states.
json State(Client& client) {
    json profile = client.Get("/api/profile/").Profile();
    profile.erase("server_time");
    return profile;
}

std::vector<std::string> Pictures(Client& client) {
    const auto profile = client.Get("/api/profile/").Profile();
    const auto level = std::to_string(profile["current_level"].get<int>());
    return profile["p_levels"][level]["rounds"][0].get<std::vector<std::string>>();
}

json Completion(const std::string& match, bool win, int medals) {
    return {{"match_id", match},     {"medals_count", medals},       {"is_win", win},
            {"result", win ? 1 : 0}, {"total_differences", 6},       {"total_wrong_clicks", 0},
            {"total_hints", 0},      {"total_spent_coins_hints", 0}, {"total_spent_coins_fines", 0},
            {"is_special", false}};
}

// Log lines of the server while it lives.
struct LogLines {
    LogLines() {
        id = engine::PlatformLog::AddListener([this](engine::LogChannel, std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
    ~LogLines() { engine::PlatformLog::RemoveListener(id); }
    std::vector<std::string> With(const std::string& text) {
        std::lock_guard lock(mutex);
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
    int id = 0;
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_P(ServerTest, ACheatingScriptWinsNothingAndAHumanPaceIsAccepted) {
    Start();
    Client cheat = SignIn();
    const json before = State(cheat);
    // Eight matches in a row, without waiting: every picture reported with the most its content
    // gives, every win with the level's most.
    for (int n = 0; n < 8; ++n) {
        const std::string id = MatchId(100 + n);
        cheat.Post("/api/start_match/", {{"match_id", id}, {"is_special", false}});
        int medals = 0;
        for (const auto& picture : Pictures(cheat)) {
            cheat.Post("/api/finish_picture/", PictureReport(id, picture, 60 + Timer(picture)));
            medals += 60 + Timer(picture);
        }
        cheat.Post("/api/complete_match/", Completion(id, true, medals));
        clock.Advance(0.01);
    }
    const json after = State(cheat);
    EXPECT_EQ(after["current_level"], before["current_level"]) << "no level";
    EXPECT_EQ(after["resources"]["medals"], 0) << "no medals";
    EXPECT_EQ(after["resources"]["stars"], before["resources"]["stars"]) << "no stars";
    EXPECT_EQ(after["win_count"], 0);
    EXPECT_EQ(after["winstreak_count"], 0);

    // A player at a human pace, with the medals the finds give, wins; the record outlives a
    // restart of the server in the middle of the match.
    Client human = SignIn();
    const std::string id = MatchId(1);
    ASSERT_EQ(human.Post("/api/start_match/", {{"match_id", id}, {"is_special", false}}).Status(), 0);
    const auto pictures = Pictures(human);
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_EQ(PlayPicture(human, id, pictures[0], 60 + Timer(pictures[0]) - 6, &clock).Status(), 0);
    Restart();
    Client same = NewClient();
    same.token = human.token;
    const auto last = PlayPicture(same, id, pictures[1], 60, &clock);
    ASSERT_EQ(last.Status(), 0) << last.body;
    const int credited = 120 + Timer(pictures[0]) - 6;
    const auto won = same.Post("/api/complete_match/", Completion(id, true, 1));
    ASSERT_EQ(won.Status(), 0) << won.body;
    EXPECT_EQ(won.Profile()["current_level"], 2);
    EXPECT_EQ(won.Profile()["resources"]["medals"], credited)
        << "the medals the server accepted, not the client's";
}

TEST_P(ServerTest, FindsArriveBunchedOrLostAndAreJudgedCumulatively) {
    options.rules.findFloorSeconds = 1;  // and 2 s of slack for a start held in the client's queue
    Start();
    Client client = SignIn();
    const std::string id = MatchId(1);
    ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", id}, {"is_special", false}}).Status(), 0);
    const auto pictures = Pictures(client);
    // A queue that held the finds of a fast player sends them in one burst: each is judged by its
    // place in the match, not by the gap to the one before.
    clock.Advance(1);
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(client.Post("/api/send_event/", FindEvent(id, pictures[0], d)).Status(), 0) << d;
    ASSERT_EQ(client.Post("/api/finish_picture/", PictureReport(id, pictures[0], 60)).Status(), 0);
    // Finds lost on the way: the report carries them and is judged by its own arrival.
    clock.Advance(4.99);
    EXPECT_EQ(client.Post("/api/finish_picture/", PictureReport(id, pictures[1], 60)).Status(), kBadRequest)
        << "six finds cannot be made in less than six floors (a report has no slack)";
    clock.Advance(0.02);
    ASSERT_EQ(client.Post("/api/finish_picture/", PictureReport(id, pictures[1], 60)).Status(), 0);
    const auto won = client.Post("/api/complete_match/", Completion(id, true, 120));
    ASSERT_EQ(won.Status(), 0) << won.body;
    EXPECT_EQ(won.Profile()["resources"]["medals"], 120);
}

TEST_P(ServerTest, RefusesWhatCouldNotHaveHappenedAndChangesNothing) {
    options.rules.newPlayersAreTestUsers = false;
    options.rules.findFloorSeconds = 1;  // and 2 s of slack for the start
    Start();
    LogLines log;
    // Each row: what the player did first in a fresh match (its id, its pictures, its client),
    // then the request that is refused.
    using Setup = std::function<json(Client&, const std::string&, const std::vector<std::string>&)>;
    const double pace = 2.0;
    auto findsOf = [&](Client& c, const std::string& id, const std::string& picture, int n) {
        for (int d = 0; d < n; ++d) {
            clock.Advance(pace);
            c.Post("/api/send_event/", FindEvent(id, picture, d));
        }
    };
    struct Case {
        const char* what;
        const char* path;
        Setup setup;
        int status;
    };
    const Case cases[] = {
        {"a find of a difference the picture does not have", "/api/send_event/",
         [&](Client&, const std::string& id, const auto& p) {
             clock.Advance(pace);
             return FindEvent(id, p[0], 3);
         },
         kUnknownReference},
        {"a find of a picture of no level", "/api/send_event/",
         [&](Client&, const std::string& id, const auto&) {
             clock.Advance(pace);
             return FindEvent(id, "pic_9", 0);
         },
         kUnknownReference},
        {"a find already made", "/api/send_event/",
         [&](Client& c, const std::string& id, const auto& p) {
             findsOf(c, id, p[0], 1);
             clock.Advance(pace);
             return FindEvent(id, p[0], 0);
         },
         kBadRequest},
        {"a find of a picture that is not the current one", "/api/send_event/",
         [&](Client&, const std::string& id, const auto& p) {
             clock.Advance(pace);
             return FindEvent(id, p[1], 0);
         },
         kUnknownReference},
        {"a find sooner than its floor after the start", "/api/send_event/",
         [&](Client& c, const std::string& id, const auto& p) {
             // The third find 0.9 s after the start: three floors less the slack is 1 s.
             clock.Advance(0.9);
             c.Post("/api/send_event/", FindEvent(id, p[0], 0));
             c.Post("/api/send_event/", FindEvent(id, p[0], 1));
             return FindEvent(id, p[0], 2);
         },
         kBadRequest},
        {"a find of another match", "/api/send_event/",
         [&](Client&, const std::string&, const auto& p) {
             clock.Advance(pace);
             return FindEvent(MatchId(999), p[0], 0);
         },
         kUnknownReference},
        {"a find after the completion", "/api/send_event/",
         [&](Client& c, const std::string& id, const auto& p) {
             findsOf(c, id, p[0], 1);
             c.Post("/api/complete_match/", Completion(id, false, 0));
             clock.Advance(pace);
             return FindEvent(id, p[0], 1);
         },
         kUnknownReference},
        {"medals above the scores of the recorded finds", "/api/finish_picture/",
         [&](Client& c, const std::string& id, const auto& p) {
             findsOf(c, id, p[0], 2);
             // Differences 0 and 1 give 10 + 20; an unfinished picture has no time bonus.
             return PictureReport(id, p[0], 31, {1, 2, 0});
         },
         kBadRequest},
        {"a time bonus past the picture's timer", "/api/finish_picture/",
         [&](Client& c, const std::string& id, const auto& p) {
             findsOf(c, id, p[0], 3);
             return PictureReport(id, p[0], 60 + Timer(p[0]) + 1);
         },
         kBadRequest},
        {"the rare multiplier in a match that could not be rare", "/api/finish_picture/",
         [&](Client& c, const std::string& id, const auto& p) {
             findsOf(c, id, p[0], 3);
             return PictureReport(id, p[0], 2 * 60);
         },
         kBadRequest},
        {"a found list that leaves out a recorded find", "/api/finish_picture/",
         [&](Client& c, const std::string& id, const auto& p) {
             findsOf(c, id, p[0], 1);
             clock.Advance(10);
             return PictureReport(id, p[0], 0, {0, 1, 2});
         },
         kBadRequest},
        {"finds the record lacks, reported sooner than their floors", "/api/finish_picture/",
         [&](Client&, const std::string& id, const auto& p) {
             clock.Advance(0.9);
             return PictureReport(id, p[0], 0);
         },
         kBadRequest},
        {"a picture reported again with more than it was accepted with", "/api/finish_picture/",
         [&](Client& c, const std::string& id, const auto& p) {
             PlayPicture(c, id, p[0], 30, &clock);
             return PictureReport(id, p[0], 31);
         },
         kBadRequest},
        {"a win with a picture missing", "/api/complete_match/",
         [&](Client& c, const std::string& id, const auto& p) {
             PlayPicture(c, id, p[0], 0, &clock);
             return Completion(id, true, 0);
         },
         kUnknownReference},
        {"a win with a picture whose differences were not all found", "/api/complete_match/",
         [&](Client& c, const std::string& id, const auto& p) {
             PlayPicture(c, id, p[0], 0, &clock);
             PlayPicture(c, id, p[1], 0, &clock, 2);
             return Completion(id, true, 0);
         },
         kBadRequest},
        {"medals_count above what the level gives", "/api/complete_match/",
         [&](Client& c, const std::string& id, const auto& p) {
             PlayPicture(c, id, p[0], 0, &clock);
             PlayPicture(c, id, p[1], 0, &clock);
             return Completion(id, true, 2 * 60 + Timer(p[0]) + Timer(p[1]) + 1);
         },
         kBadRequest},
    };
    int n = 0;
    for (const Case& c : cases) {
        Client client = SignIn();
        const std::string id = MatchId(++n);
        ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", id}, {"is_special", false}}).Status(), 0);
        const auto pictures = Pictures(client);
        const json body = c.setup(client, id, pictures);
        const json before = State(client);
        const auto reply = client.Post(c.path, body);
        EXPECT_EQ(reply.http, 200) << c.what;
        EXPECT_EQ(reply.Status(), c.status) << c.what << ": " << reply.body;
        EXPECT_EQ(State(client), before) << c.what << ": the state is untouched";
        const std::string reason = reply.body.value("error_message", "");
        const auto lines = log.With(reason);
        EXPECT_FALSE(reason.empty() || lines.empty()) << c.what << ": the refusal is logged";
        for (const auto& line : lines) {
            EXPECT_NE(line.find("match "), std::string::npos) << line;
            EXPECT_EQ(line.find(client.token), std::string::npos) << "no token in the log: " << line;
        }
    }
    // The refused finds of one match are logged once.
    Client client = SignIn();
    const std::string id = MatchId(500);
    ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", id}, {"is_special", false}}).Status(), 0);
    for (int i = 0; i < 5; ++i) client.Post("/api/send_event/", FindEvent(id, "pic_9", i));
    EXPECT_EQ(log.With("match " + id + ": find refused").size(), 1u);
}

TEST_P(ServerTest, RetriedReportsAreAcceptedOnceWithTheSameAnswer) {
    Start();
    Client client = SignIn();
    const std::string id = MatchId(1);
    ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", id}, {"is_special", false}}).Status(), 0);
    const auto pictures = Pictures(client);
    ASSERT_EQ(PlayPicture(client, id, pictures[0], 40, &clock).Status(), 0);
    const json first = State(client);
    const auto again = client.Post("/api/finish_picture/", PictureReport(id, pictures[0], 40));
    EXPECT_EQ(again.Status(), 0);
    EXPECT_EQ(State(client), first);
    // The same find sent again (its answer was lost) is refused and counts for nothing.
    EXPECT_EQ(client.Post("/api/send_event/", FindEvent(id, pictures[0], 2)).Status(), kBadRequest);
    ASSERT_EQ(PlayPicture(client, id, pictures[1], 50, &clock).Status(), 0);
    const auto won = client.Post("/api/complete_match/", Completion(id, true, 90));
    ASSERT_EQ(won.Status(), 0);
    const json after = State(client);
    EXPECT_EQ(after["resources"]["medals"], 90);
    const auto repeated = client.Post("/api/complete_match/", Completion(id, true, 90));
    EXPECT_EQ(repeated.Status(), 0);
    EXPECT_EQ(State(client), after) << "counted once";
}

TEST_P(ServerTest, AMatchLeftOpenCountsAsLostOnce) {
    Start();
    Client client = SignIn();
    // The tutorial's first match, left and started again, is lost without a wait.
    ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(10)}, {"is_special", false}}).Status(),
              0);
    ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(1)}, {"is_special", false}}).Status(),
              0);
    ASSERT_EQ(client.Post("/api/complete_tutorial/", {{"tutorial_step_id", 100}}).Status(), 0);
    // A win first, for a streak to lose.
    for (const auto& picture : Pictures(client))
        ASSERT_EQ(PlayPicture(client, MatchId(1), picture, 0, &clock).Status(), 0);
    ASSERT_EQ(client.Post("/api/complete_match/", Completion(MatchId(1), true, 0)).Status(), 0);

    // The game is killed in the middle of a match and started again: the new start finds the
    // open match, counts it lost and the wait between matches runs.
    ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(2)}, {"is_special", false}}).Status(),
              0);
    ASSERT_EQ(PlayPicture(client, MatchId(2), Pictures(client)[0], 0, &clock).Status(), 0);
    clock.Advance(5);
    const auto start = client.Post("/api/start_match/", {{"match_id", MatchId(3)}, {"is_special", false}});
    EXPECT_EQ(start.Status(), kWaitRunning);
    EXPECT_EQ(start.Profile()["winstreak_count"], 0);
    EXPECT_EQ(start.Profile()["last_match_time"], static_cast<std::int64_t>(clock.Unix()));
    EXPECT_EQ(start.Profile()["current_level"], 2);
    const json lost = State(client);
    // The returning client's own report of the loss, and another start, count it no more.
    EXPECT_EQ(client.Post("/api/complete_match/", Completion(MatchId(2), false, 0)).Status(), 0);
    EXPECT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(4)}, {"is_special", false}}).Status(),
              kWaitRunning);
    EXPECT_EQ(State(client), lost);
    EXPECT_EQ(client.Post("/api/send_event/", FindEvent(MatchId(2), Pictures(client)[0], 0)).Status(),
              kUnknownReference);

    // A match open for hours is lost when the player is next seen, and once.
    clock.Advance(61);
    ASSERT_EQ(client.Post("/api/start_match/", {{"match_id", MatchId(5)}, {"is_special", false}}).Status(),
              0);
    const int games = State(client)["games_to_unlock_leagues"];
    clock.Advance(options.rules.abandonSeconds + 1);
    const json seen = State(client);
    EXPECT_EQ(seen["last_match_time"], static_cast<std::int64_t>(clock.Unix()));
    EXPECT_EQ(seen["games_to_unlock_leagues"], std::max(0, games - 1));
    EXPECT_EQ(client.Post("/api/complete_match/", Completion(MatchId(5), true, 0)).Status(), 0);
    EXPECT_EQ(State(client), seen);
}

}  // namespace

// Instantiated on each store with the other ServerTest suites (GameServerSessionTest.cpp).

}  // namespace gameserver::test
