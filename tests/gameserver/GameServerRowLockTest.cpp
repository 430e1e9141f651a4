// Two server processes on one PostgreSQL database, a player's requests sent to both at once. The
// race is not left to chance: a connection of the test holds the player's row lock until every
// request waits behind it, then lets them through one after the other. Each request must see
// all that the one before it committed, the seldom part of the state (rewards, tutorial steps,
// vanity items) as much as the rest.

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "ServerFixture.h"
#include "ServerProcess.h"

namespace gameserver::test {
namespace {

class PostgresRowLock : public PostgresServerTest {
  protected:
    void SetUp() override {
        PostgresServerTest::SetUp();
        if (IsSkipped()) return;
        for (int i = 0; i < 2; ++i) {
            // Leagues open at once, and the clock may be moved (the league's period ends).
            children[i] = Spawn(options, dir / ("admin-token-" + std::to_string(i)),
                                {"--test-users", "--games-to-unlock-leagues", "0"});
            ASSERT_GT(children[i].port, 0) << "process " << i << " started";
        }
        locker = PQconnectdb(options.database.c_str());
        ASSERT_EQ(PQstatus(locker), CONNECTION_OK) << PQerrorMessage(locker);
    }
    void TearDown() override {
        PQfinish(locker);
        for (auto& child : children) Stop(child);
        PostgresServerTest::TearDown();
    }

    // A new player signed in at process 0: its client there.
    Client NewPlayer() {
        Client client(children[0].port);
        const auto identity = client.Post("/identity/anonymous", json::object());
        const auto connected = Connect(client, identity.body["id_token"].get<std::string>());
        EXPECT_EQ(connected.Status(), 0);
        playerId = connected.body["user_id"].get<int>();
        return client;
    }
    Client At(int process, const std::string& token) const {
        Client client(children[process].port);
        client.token = token;
        return client;
    }

    bool Sql(const std::string& sql) {
        PGresult* result = PQexec(locker, sql.c_str());
        const auto status = PQresultStatus(result);
        PQclear(result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    // Server connections of this database waiting for a lock.
    int Waiting() {
        PGresult* result = PQexec(locker,
                                  "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                                  " AND wait_event_type = 'Lock'");
        const int count =
            PQresultStatus(result) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(result, 0, 0)) : -1;
        PQclear(result);
        return count;
    }

    struct Request {
        int process;
        std::string path;
        json body;
    };
    // Sends every request at once (each from a thread of its own) while the test holds the
    // player's row, lets them through once each process has one of them waiting for it, and
    // answers their replies. (A process runs one request of a player at a time: the others wait
    // in the process, and each of them then waits at the row for the other process's.)
    std::vector<Reply> Race(const std::string& token, const std::vector<Request>& requests) {
        EXPECT_TRUE(Sql("BEGIN"));
        EXPECT_TRUE(Sql("SELECT 1 FROM players WHERE id = " + std::to_string(playerId) + " FOR UPDATE"));
        std::vector<Reply> replies(requests.size());
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < requests.size(); ++i) {
            threads.emplace_back([&, i] {
                // Held as long as the slowest request takes to reach the row.
                httplib::Client http("127.0.0.1", children[requests[i].process].port);
                http.set_read_timeout(kHoldSeconds + 60, 0);
                const auto result = http.Post(requests[i].path, {{"Authorization", "Bearer " + token}},
                                              requests[i].body.dump(), "application/json");
                if (result) replies[i] = Reply{result->status, json::parse(result->body, nullptr, false)};
            });
        }
        std::set<int> processes;
        for (const auto& request : requests) processes.insert(request.process);
        const int waiting = static_cast<int>(processes.size());
        // Waits for the requests, not for time: no answer can come while the row is held.
        // (A bound only so that a fault cannot hang the suite: it is never reached on a sound store.)
        for (int polls = 0; Waiting() < waiting && polls < kHoldSeconds * 1000; ++polls)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(Waiting(), waiting) << "a request of each process waits for the row";
        EXPECT_TRUE(Sql("COMMIT"));
        for (auto& thread : threads) thread.join();
        return replies;
    }

    static int Count(const std::vector<Reply>& replies, int status) {
        int n = 0;
        for (const auto& reply : replies) n += reply.Status() == status;
        return n;
    }
    // The waiting reward of `type` in the profile: its id and its coins.
    static std::pair<int, int> RewardOf(const json& profile, int type) {
        for (const auto& reward : profile["p_rewards"]) {
            if (reward["type"] == type)
                return {reward["id"].get<int>(), reward["positions"][0]["value"].get<int>()};
        }
        ADD_FAILURE() << "no reward of type " << type << " in " << profile["p_rewards"];
        return {0, 0};
    }

    static constexpr int kHoldSeconds = 120;
    Child children[2];
    PGconn* locker = nullptr;
    int playerId = 0;
};

TEST_F(PostgresRowLock, ARewardTakenAtBothProcessesIsPaidOnce) {
    auto byId = [](const json&, int id) { return Request{0, "/api/take_reward/", {{"reward_id", id}}}; };
    struct Case {
        const char* name;
        int type;                                          // of the reward
        std::function<void(Client&)> prepare;              // makes the reward wait
        std::function<Request(const json&, int id)> take;  // of the reward, given the profile
    };
    const Case cases[] = {
        {"daily", 1, [](Client&) {}, byId},
        {"quest", 2,
         [](Client& player) {
             for (const auto& [goal, count] : {std::pair{11, 3}, {12, 2}, {13, 1}}) {
                 const json progress = {{"goal_id", goal}, {"goal_progress", count}};
                 EXPECT_EQ(player.Post("/api/update_quest_goal/", progress).Status(), 0);
             }
         },
         [](const json& profile, int) {
             return Request{0, "/api/take_quest_reward/", {{"quest_id", profile["quests"]["current_day"]}}};
         }},
        {"league", 3,
         [](Client& player) {
             // The league's period ends.
             EXPECT_EQ(player.Post("/api/inc_server_time/", {{"seconds", 259200}}).Status(), 0);
         },
         byId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Client player = NewPlayer();
        c.prepare(player);
        const auto before = player.Get("/api/profile/").Profile();
        const auto [id, coins] = RewardOf(before, c.type);
        Request take = c.take(before, id);
        Request other = take;
        other.process = 1;
        const auto replies = Race(player.token, {take, other});
        EXPECT_EQ(Count(replies, 0), 1) << "one take pays, the other finds nothing waiting";
        for (int process = 0; process < 2; ++process) {
            const auto after = At(process, player.token).Get("/api/profile/").Profile();
            EXPECT_EQ(after["resources"]["coins"].get<int>(), before["resources"]["coins"].get<int>() + coins)
                << "at process " << process;
        }
    }
}

TEST_F(PostgresRowLock, TutorialStepsSentToBothProcessesAreAllStored) {
    Client player = NewPlayer();
    const int steps[] = {100, 110, 119, 120, 130, 180};
    std::vector<Request> requests;
    for (int i = 0; i < 6; ++i)
        requests.push_back({i % 2, "/api/complete_tutorial/", {{"tutorial_step_id", steps[i]}}});
    const auto replies = Race(player.token, requests);
    EXPECT_EQ(Count(replies, 0), 6);
    for (int process = 0; process < 2; ++process) {
        auto stored =
            At(process, player.token).Get("/api/profile/").Profile()["tutor_steps"].get<std::vector<int>>();
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, std::vector<int>(std::begin(steps), std::end(steps))) << "at process " << process;
    }
}

TEST_F(PostgresRowLock, AVanityUpgradeAtBothProcessesIsChargedOnceAndKept) {
    Client player = NewPlayer();
    const auto before = player.Get("/api/profile/").Profile();
    // Item 2 has one grade to open, for 1 star; a tutorial step changes the seldom part beside it.
    const auto replies = Race(player.token, {{0, "/api/upgrade_vanity_item/", {{"id", 2}}},
                                             {1, "/api/upgrade_vanity_item/", {{"id", 2}}},
                                             {1, "/api/complete_tutorial/", {{"tutorial_step_id", 100}}}});
    EXPECT_EQ(Count(replies, 0), 2) << "one upgrade and the step";
    EXPECT_EQ(Count(replies, 5), 1) << "the second upgrade finds the item at its last grade";
    for (int process = 0; process < 2; ++process) {
        SCOPED_TRACE(process);
        const auto after = At(process, player.token).Get("/api/profile/").Profile();
        EXPECT_EQ(after["resources"]["stars"].get<int>(), before["resources"]["stars"].get<int>() - 1);
        int grade = -1;
        for (const auto& item : after["p_vanity_items"])
            if (item["id"] == 2) grade = item["max_open_grade"].get<int>();
        EXPECT_EQ(grade, 1) << "the upgrade is kept";
        EXPECT_EQ(after["tutor_steps"], json::array({100}));
    }
}

}  // namespace
}  // namespace gameserver::test
