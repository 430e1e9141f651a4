// The client program plays by itself: a headless run with the simulated player against the
// embedded local game server, three matches to their end, then the server's own records of them.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifdef DOVETIDE_MATCH_SERVER_STORE
#include "gameserver/Store.h"
#endif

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
    const fs::path dir = fs::temp_directory_path() / ("dovetide-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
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
    fs::remove_all(dir);
}

}  // namespace
