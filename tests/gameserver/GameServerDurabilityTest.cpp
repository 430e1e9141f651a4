// The program killed with SIGKILL in the middle of a load keeps every completion it answered.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ServerFixture.h"
#include "ServerProcess.h"
#include "gameserver/SqliteStore.h"

namespace gameserver::test {
namespace {

// Starts a server process on a SQLite database, plays matches from one thread per player, kills
// the process, then starts a second one on the same options and compares what it holds with what
// the first had answered. The threads and the main thread share the answered list and its counts
// under one mutex, and a condition variable tells the main thread when to kill. Durability is
// checked twice: row by row in the database, then through each player's win count over HTTP.
TEST_F(SqliteServerTest, AnsweredCompletionsSurviveAKill) {
    options.secretFile = SecretFile();
    const std::filesystem::path adminToken = options.database.string() + ".admin-token";
    Child child = Spawn(options, adminToken);
    ASSERT_GT(child.port, 0);
    constexpr int kPlayers = 6;
    std::vector<std::string> tokens;
    for (int i = 0; i < kPlayers; ++i) {
        Client client(child.port);
        const std::string idToken = client.Post("/identity/anonymous", json::object()).body["id_token"];
        ASSERT_EQ(Connect(client, idToken).Status(), 0);
        tokens.push_back(client.token);
    }
    // The kill comes once every player has had a few completions answered (or as soon as a player's
    // loop has ended early, which the assertions below report), however fast this machine is.
    constexpr std::size_t kAnsweredEach = 3;
    std::mutex mutex;
    std::condition_variable progressed;
    std::vector<std::pair<int, std::string>> answered;  // player, match id
    std::vector<std::size_t> answeredBy(kPlayers, 0);
    int ended = 0;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
        threads.emplace_back([&, p] {
            // The destructor runs on every way out of the thread, early returns included, so a
            // failed player wakes the main thread instead of leaving it waiting for a count that
            // will not come.
            struct Ended {
                std::mutex& mutex;
                std::condition_variable& progressed;
                int& ended;
                ~Ended() {
                    std::lock_guard lock(mutex);
                    ++ended;
                    progressed.notify_all();
                }
            } signal{mutex, progressed, ended};
            Client client(child.port);
            client.token = tokens[static_cast<std::size_t>(p)];
            for (int n = 0; !stop; ++n) {
                // Ids of different players stay apart while n is below 100000: player 2's fourth
                // match is 200003.
                const std::string id = MatchId(p * 100000 + n);
                if (client.Post("/api/start_match/", {{"match_id", id}}).Status() != 0) return;
                const auto profile = client.Get("/api/profile/");
                if (profile.Status() != 0) return;
                // Read again for each match, since a win can move the player to another level with
                // other pictures.
                const auto level = std::to_string(profile.Profile()["current_level"].get<int>());
                for (const auto& picture : profile.Profile()["p_levels"][level]["rounds"][0]) {
                    if (PlayPicture(client, id, picture, 0, nullptr).Status() != 0) return;
                }
                const auto done =
                    client.Post("/api/complete_match/", {{"match_id", id}, {"is_win", true}, {"result", 1}});
                if (done.Status() != 0) return;
                // Only a completion answered with status 0 gets here, so one cut off by the kill
                // is not recorded.
                std::lock_guard lock(mutex);
                answered.emplace_back(p, id);
                ++answeredBy[static_cast<std::size_t>(p)];
                progressed.notify_all();
            }
        });
    }
    {
        // The block releases the mutex before the joins below; each ending thread needs it in its
        // destructor.
        std::unique_lock lock(mutex);
        progressed.wait(lock, [&] {
            return ended > 0 || std::all_of(answeredBy.begin(), answeredBy.end(),
                                            [&](std::size_t n) { return n >= kAnsweredEach; });
        });
    }
    // The kill precedes the stop flag, so the players are still sending requests when it lands.
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    stop = true;
    // Once all have joined, the answered list and the counts are read without the mutex.
    for (auto& thread : threads) thread.join();
    for (int p = 0; p < kPlayers; ++p)
        ASSERT_GE(answeredBy[static_cast<std::size_t>(p)], kAnsweredEach)
            << "the load of player " << p << " ran";

    Child again = Spawn(options, adminToken);
    ASSERT_GT(again.port, 0);
    {
        SqliteStore store;
        std::string error;
        ASSERT_TRUE(store.Open(options.database.string(), error)) << error;
        for (const auto& [player, id] : answered) {
            const auto row = store.Match(id);
            ASSERT_TRUE(row) << id;
            EXPECT_TRUE(row->completed) << id;
        }
    }
    for (int p = 0; p < kPlayers; ++p) {
        Client client(again.port);
        client.token = tokens[static_cast<std::size_t>(p)];
        const auto count =
            std::count_if(answered.begin(), answered.end(), [&](const auto& a) { return a.first == p; });
        // A thread sends one request at a time, so at most one completion per player can be stored
        // yet unanswered: with 4 answered, 4 or 5 wins pass.
        const int wins = client.Get("/api/profile/").Profile()["win_count"];
        EXPECT_GE(wins, count) << "player " << p;
        EXPECT_LE(wins, count + 1) << "at most the completion in flight at the kill";
    }
    kill(again.pid, SIGTERM);
    waitpid(again.pid, nullptr, 0);
}

}  // namespace
}  // namespace gameserver::test
