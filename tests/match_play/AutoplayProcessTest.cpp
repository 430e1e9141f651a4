// The client program plays by itself: a headless run with the simulated player against the
// embedded local game server, three matches to their end, then the server's own records of them.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifdef DOVETIDE_MATCH_SERVER_STORE
#include "gameserver/Store.h"
#endif
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The log's lines that hold any of `words`, for a failure message.
std::string LinesNaming(const std::string& log, const std::vector<std::string>& words) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line)) {
        for (const auto& word : words) {
            if (line.find(word) != std::string::npos) {
                out += line.substr(0, 300) + "\n";
                break;
            }
        }
    }
    return out;
}

TEST(AutoplayProcess, ThreeMatchesPlayedToTheirEndAreCompletedOnTheServer) {
    const test::TempDir dir("dovetide-autoplay");
    const fs::path log = dir / "client.log";
    // The time-out only guards against a hang; the test asserts nothing about how long it took.
    const std::string command = std::string(DOVETIDE_CLIENT) +
                                " --headless --autostart --autoplay --autoplay-pace 0.4 --autoplay-miss 0.25"
                                " --exit-on matches:3 --timeout 1500 --data-dir " +
                                (dir / "data").string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "data" / "dovetide.log");  // every line, the console shows only warnings
    std::stringstream text;
    text << in.rdbuf();
    const std::string output = text.str();
    ASSERT_TRUE(WIFEXITED(status)) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    ASSERT_EQ(WEXITSTATUS(status), 0) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);

    // The completions the client sent, in order, with their outcome.
    std::vector<std::pair<std::string, bool>> sent;
    const std::string marker = "Post fire /api/complete_match/ ";
    for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1)) {
        const std::string line = output.substr(at, output.find('\n', at) - at);
        const std::size_t id = line.find("\"match_id\":\"");
        if (id == std::string::npos) continue;
        const std::size_t start = id + 12;
        sent.push_back({line.substr(start, line.find('"', start) - start),
                        line.find("\"is_win\":true") != std::string::npos});
    }
    ASSERT_GE(sent.size(), 3u);
    std::set<std::string> ids;
    for (const auto& [id, win] : sent) ids.insert(id);
    EXPECT_EQ(ids.size(), sent.size()) << "every match has its own id";
    EXPECT_NE(output.find("/api/finish_picture/"), std::string::npos);
    EXPECT_NE(output.find("\"type\":\"found_difference\""), std::string::npos);

#ifdef DOVETIDE_MATCH_SERVER_STORE
    std::string error;
    const auto store = gameserver::Store::Open((dir / "data" / "server" / "state.db").string(), error);
    ASSERT_TRUE(store) << error;
    int player = 0, level = 0;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        auto row = store->Match(sent[i].first);
        ASSERT_TRUE(row) << sent[i].first;
        EXPECT_TRUE(row->completed) << sent[i].first << "\n"
                                    << LinesNaming(output, {sent[i].first, "refused"});
        EXPECT_EQ(row->result, sent[i].second ? 1 : 0);
        if (i == 0) {
            player = row->playerId;
        } else {
            EXPECT_EQ(row->playerId, player) << "one player";
            EXPECT_EQ(row->level, sent[i - 1].second ? level + 1 : level) << "a win advances the level";
        }
        level = row->level;
    }
#endif
}

#ifdef DOVETIDE_SERVER
// The rate-us prompt through the real programs: the game server offers it from level 1, the
// simulated player leaves every second result through its close button, and back on the main
// screen the client opens the prompt (which tells the server it was shown).
TEST(AutoplayProcess, LeavingAResultForTheMainScreenOffersTheRateUsPrompt) {
    const test::TempDir dir("dovetide-rateus");
    const fs::path serverOut = dir / "server.out";
    const std::string server = std::string(DOVETIDE_SERVER) + " --host 127.0.0.1 --port 0 --db " +
                               (dir / "state.db").string() + " --content " + DOVETIDE_CONTENT_DIR +
                               " --games-to-show-rate-us 1 > " + serverOut.string() + " 2>&1 & echo $!";
    FILE* started = ::popen(server.c_str(), "r");
    ASSERT_TRUE(started);
    int pid = 0;
    const bool read = std::fscanf(started, "%d", &pid) == 1;
    ::pclose(started);
    ASSERT_TRUE(read);
    // The server is stopped however the test ends.
    const std::unique_ptr<int, void (*)(int*)> stop(&pid, [](int* server) {
        ::kill(*server, SIGTERM);
        ::waitpid(*server, nullptr, 0);
    });
    std::string url;
    for (int i = 0; i < 600 && url.empty(); ++i) {  // until the server says where it listens
        std::ifstream out(serverOut);
        std::string word;
        while (out >> word)
            if (word.rfind("http", 0) == 0) url = word;
        if (url.empty()) ::usleep(50000);
    }
    ASSERT_FALSE(url.empty()) << "the game server did not start";
    const std::string command = std::string(DOVETIDE_CLIENT) + " --config-url " + url +
                                " --headless --autostart --autoplay --autoplay-pace 0.3 --autoplay-miss 0"
                                " --exit-on matches:3 --timeout 1500 --data-dir " +
                                (dir / "data").string() + " > " + (dir / "client.log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "data" / "dovetide.log");
    std::stringstream text;
    text << in.rdbuf();
    const std::string output = text.str();
    const std::string tail = output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    ASSERT_TRUE(WIFEXITED(status)) << tail;
    ASSERT_EQ(WEXITSTATUS(status), 0) << tail;
    EXPECT_NE(output.find("Post fire /api/change_show_rate_us/"), std::string::npos)
        << "the prompt was never offered\n"
        << LinesNaming(output, {"rate", "RateUs", "complete_match"});
}
#endif

}  // namespace
