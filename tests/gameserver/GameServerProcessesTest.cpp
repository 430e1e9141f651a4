// Two server processes on one PostgreSQL database, every request of a player sent to either of
// them (nothing sticky): one player's requests never interleave, and a process killed with SIGKILL
// in the middle of a load loses no answered completion and counts none twice.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "ServerFixture.h"
#include "ServerProcess.h"
#include "gameserver/Store.h"

namespace gameserver::test {
namespace {

// One player's clients of both processes; each request goes to the next process that is up, so
// a player's requests alternate between the two.
class Balanced {
  public:
    Balanced(const std::vector<int>& ports, const std::string& token, std::vector<std::atomic<bool>>& up)
        : _up(up) {
        for (int port : ports) {
            _clients.emplace_back(port);
            _clients.back().token = token;
        }
    }
    // The answer of the first process that answers; a process that does not (killed) is marked
    // down for everyone.
    Reply Post(const std::string& path, const json& body) {
        for (std::size_t tries = 0; tries < 2 * _clients.size(); ++tries) {
            const std::size_t i = _next++ % _clients.size();
            if (!_up[i]) continue;
            Reply reply = _clients[i].Post(path, body);
            if (reply.http != 0) return reply;
            _up[i] = false;
        }
        return {};
    }
    Reply Get(const std::string& path) {
        for (std::size_t tries = 0; tries < 2 * _clients.size(); ++tries) {
            const std::size_t i = _next++ % _clients.size();
            if (!_up[i]) continue;
            Reply reply = _clients[i].Get(path);
            if (reply.http != 0) return reply;
            _up[i] = false;
        }
        return {};
    }

  private:
    std::vector<Client> _clients;
    std::vector<std::atomic<bool>>& _up;
    std::size_t _next = 0;
};

class TwoProcesses : public PostgresServerTest {
  protected:
    void SetUp() override {
        PostgresServerTest::SetUp();
        if (IsSkipped()) return;
        // No wait between matches: a start whose answer the kill cut off may have been kept, and
        // the next start counts that open match as lost.
        const auto catalogue = options.contentDir / "server" / "content.json";
        json content = json::parse(std::ifstream(catalogue));
        content["balance"]["time_between_matches"] = 0;
        std::ofstream(catalogue) << content.dump();
        for (int i = 0; i < 2; ++i) {
            children[i] = Spawn(options, dir / ("admin-token-" + std::to_string(i)));
            ASSERT_GT(children[i].port, 0) << "process " << i << " started";
        }
    }
    void TearDown() override {
        for (auto& child : children) Stop(child);
        PostgresServerTest::TearDown();
    }
    // A new player signed in at process 0; its bearer token.
    std::string NewPlayer() {
        Client client(children[0].port);
        const auto identity = client.Post("/identity/anonymous", json::object());
        EXPECT_EQ(Connect(client, identity.body["id_token"].get<std::string>()).Status(), 0);
        return client.token;
    }
    std::vector<int> Ports() const { return {children[0].port, children[1].port}; }

    Child children[2];
    std::vector<std::atomic<bool>> up = std::vector<std::atomic<bool>>(2);
};

TEST_F(TwoProcesses, RequestsOfOnePlayerNeverInterleave) {
    for (auto& u : up) u = true;
    const std::string token = NewPlayer();
    Balanced player(Ports(), token, up);
    ASSERT_EQ(player.Post("/api/complete_tutorial/", {{"tutorial_step_id", 100}}).Status(), 0);
    ASSERT_EQ(player.Post("/api/start_match/", {{"match_id", MatchId(1)}, {"is_special", false}}).Status(),
              0);
    const int coins = player.Get("/api/profile/").Profile()["resources"]["coins"];
    // Four threads per process pay the miss penalty of the same player until the coins run out: a
    // payment made on a state another process had changed meanwhile would pay twice with the
    // same coins.
    std::atomic<int> paid{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            Client own(children[t % 2].port);
            own.token = token;
            for (int i = 0; i < 5; ++i) {
                if (own.Post("/api/pay_miss_penalty/", {{"match_id", MatchId(1)}}).Status() == 0) ++paid;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(paid.load(), coins / 20);
    for (int port : Ports()) {
        Client own(port);
        own.token = token;
        EXPECT_EQ(own.Get("/api/profile/").Profile()["resources"]["coins"], coins % 20) << "port " << port;
    }
}

TEST_F(TwoProcesses, AKilledProcessLosesNoCompletionAndCountsNoneTwice) {
    for (auto& u : up) u = true;
    constexpr int kPlayers = 8;
    constexpr int kMatches = 12;
    std::vector<std::string> tokens;
    for (int i = 0; i < kPlayers; ++i) tokens.push_back(NewPlayer());
    std::mutex mutex;
    std::vector<std::set<std::string>> answered(kPlayers);  // completions answered with status 0
    std::atomic<int> completions{0};
    std::atomic<int> failures{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
        threads.emplace_back([&, p] {
            struct Done {
                std::atomic<int>& count;
                ~Done() { ++count; }
            } done{finished};
            Balanced player(Ports(), tokens[static_cast<std::size_t>(p)], up);
            for (int n = 0; static_cast<int>(answered[static_cast<std::size_t>(p)].size()) < kMatches; ++n) {
                if (n > 4 * kMatches) {
                    ++failures;
                    return;
                }
                const std::string id = MatchId(p * 1000 + n);
                // A start cut off by the kill may or may not have been kept: that id is left.
                if (player.Post("/api/start_match/", {{"match_id", id}}).Status() != 0) continue;
                const auto profile = player.Get("/api/profile/");
                if (profile.Status() != 0) continue;
                const auto level = std::to_string(profile.Profile()["current_level"].get<int>());
                bool reported = true;
                for (const auto& picture : profile.Profile()["p_levels"][level]["rounds"][0]) {
                    // A find or a report may be repeated: it counts once.
                    reported = reported && PlayPicture(player, id, picture, 0, nullptr).Status() == 0;
                }
                if (!reported) continue;
                // A completion cut off by the kill is sent again to the other process: it counts
                // once, whether or not the first one was kept.
                const json completion = {{"match_id", id}, {"is_win", true}, {"result", 1}};
                if (player.Post("/api/complete_match/", completion).Status() != 0) {
                    ++failures;
                    return;
                }
                std::lock_guard lock(mutex);
                answered[static_cast<std::size_t>(p)].insert(id);
                ++completions;
            }
        });
    }
    // The kill comes in the middle of the load, whatever the machine's speed.
    while (completions < kPlayers * kMatches / 3 && finished < kPlayers)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(children[0].pid, SIGKILL);
    waitpid(children[0].pid, nullptr, 0);
    children[0].pid = -1;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(up[0]) << "the killed process was noticed";

    int total = 0;
    for (int p = 0; p < kPlayers; ++p) {
        Client client(children[1].port);
        client.token = tokens[static_cast<std::size_t>(p)];
        const auto& mine = answered[static_cast<std::size_t>(p)];
        total += static_cast<int>(mine.size());
        EXPECT_EQ(client.Get("/api/profile/").Profile()["win_count"], static_cast<int>(mine.size()))
            << "player " << p << ": every answered completion counted once";
    }
    Stop(children[1]);
    std::string error;
    const auto store = Store::Open(options.database.string(), error);
    ASSERT_TRUE(store) << error;
    for (const auto& mine : answered) {
        for (const auto& id : mine) {
            const auto row = store->Match(id);
            ASSERT_TRUE(row) << id;
            EXPECT_TRUE(row->completed) << id;
        }
    }
    EXPECT_EQ(total, kPlayers * kMatches);
}

}  // namespace
}  // namespace gameserver::test
