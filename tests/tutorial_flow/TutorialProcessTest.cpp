// A new player in the client program, headless, with the simulated player against the embedded
// local game server: led through every tutorial of the chain, each stage in its order, each
// tutorial reported to the server; killed in the middle of a tutorial and started again, it
// resumes at that tutorial's first stage. The simulated player tries the back key on every stage;
// the run only completes if that never lets the player out.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/TutorialStageType.h"
#include "gameserver/PlayerState.h"
#include "gameserver/Store.h"

namespace {

namespace fs = std::filesystem;
using S = TutorialStageType;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Tail(const std::string& text, std::size_t n = 6000) {
    return text.substr(text.size() > n ? text.size() - n : 0);
}

// The numbers logged after `marker` up to the next non-digit, in order.
std::vector<int> NumbersAfter(const std::string& log, const std::string& marker) {
    std::vector<int> out;
    for (std::size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        std::size_t p = at + marker.size();
        std::string digits;
        while (p < log.size() && std::isdigit(static_cast<unsigned char>(log[p]))) digits += log[p++];
        if (!digits.empty()) out.push_back(std::stoi(digits));
    }
    return out;
}

std::size_t Count(const std::string& log, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
    return n;
}

// The ids of the stages that started, in order ("Tutorial stage FirstMatch_0_1 (990) started").
std::vector<int> Started(const std::string& log) {
    std::vector<int> out;
    const std::string marker = "Tutorial stage ";
    for (std::size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        const std::size_t end = log.find('\n', at);
        const std::string line = log.substr(at, end - at);
        const std::size_t id = line.find(" (");
        if (line.find(") started") == std::string::npos || id == std::string::npos) continue;
        out.push_back(std::atoi(line.c_str() + id + 2));
    }
    return out;
}

std::vector<int> Ids(std::initializer_list<S> stages) {
    std::vector<int> out;
    for (S s : stages) out.push_back(static_cast<int>(s));
    return out;
}

const std::vector<int> FIRST_MATCH =
    Ids({S::FirstMatch_0_1, S::FirstMatch_0_2, S::FirstMatch_0_3, S::FirstMatch_0_4, S::FirstMatch_0_5,
         S::FirstMatch_1, S::FirstMatch_2, S::FirstMatch_3, S::FirstMatch_4});
const std::vector<int> VANITY = Ids({S::Vanity_1, S::Vanity_2, S::Vanity_3, S::Vanity_4});
const std::vector<int> PRE_LEAGUE = Ids({S::Preleague_0});
const std::vector<int> LEAGUE = Ids({S::League_0, S::League_1, S::League_2, S::League_3, S::League_4});
const std::vector<int> LEAGUE_RATING = Ids({S::LeagueRating_1, S::LeagueRating_2, S::LeagueRating_3});
const std::vector<int> FINISH = Ids({S::TutorFinish});

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class TutorialProcess : public ::testing::Test {
  protected:
    TutorialProcess()
        : dir(fs::temp_directory_path() / ("dovetide-tutorial-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TutorialProcess() override { fs::remove_all(dir); }

    std::vector<std::string> Arguments(const std::string& exitOn) const {
        return {DOVETIDE_CLIENT,   "--headless",
                "--autostart",     "--autoplay",
                "--autoplay-pace", pace,
                "--autoplay-miss", "0.1",
                "--exit-on",       exitOn,
                "--timeout",       "1500",
                "--data-dir",      (dir / "data").string()};
    }
    fs::path LogFile() const { return dir / "data" / "dovetide.log"; }

    // One run of the client per stage of `stages`, in turn: each run is killed as soon as its stage
    // has started, and the next run resumes after the kill. The logs of the runs, in order (the
    // log of a run is moved aside before the next).
    std::vector<std::string> KillAtEachInTurn(const std::vector<int>& stages) {
        std::vector<std::string> logs;
        for (int stage : stages) {
            const bool killed = RunUntilThenKill("(" + std::to_string(stage) + ") started");
            logs.push_back(ReadText(LogFile()));
            fs::rename(LogFile(), dir / ("run-" + std::to_string(logs.size()) + ".log"));
            EXPECT_TRUE(killed) << "stage " << stage << " never started:\n" << Tail(logs.back());
            if (!killed) break;
            EXPECT_EQ(Started(logs.back()).back(), stage);
        }
        return logs;
    }
    static std::string Joined(const std::vector<std::string>& logs) {
        std::string all;
        for (const auto& log : logs) all += log;
        return all;
    }
    // Nothing the tutorial asked of the server was refused: the replayed first match's hint is
    // free, the replayed vanity lesson does not buy a grade the stars cannot pay.
    static void ExpectNothingRefused(const std::string& log) {
        EXPECT_EQ(log.find("refused: not enough"), std::string::npos) << "a tutorial's step was refused";
        EXPECT_EQ(log.find("Autoplay is stuck"), std::string::npos);
    }

    // Runs the client to its end; its exit status.
    int Run(const std::string& exitOn) {
        std::string command;
        for (const auto& a : Arguments(exitOn)) command += a + " ";
        command += "> " + (dir / "console.log").string() + " 2>&1";
        return std::system(command.c_str());
    }

    // Runs the client until its log holds `line`, then kills it at once (no orderly exit); false
    // when the client ended by itself first.
    bool RunUntilThenKill(const std::string& line) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string console = (dir / "console.log").string();
            std::FILE* out = std::freopen(console.c_str(), "a", stdout);
            std::FILE* err = std::freopen(console.c_str(), "a", stderr);
            (void)out, (void)err;
            auto args = Arguments("matches:99");
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            std::_Exit(127);
        }
        // The wait only polls the log; the test asserts nothing about how long it took.
        for (;;) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return false;
            if (ReadText(LogFile()).find(line) != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status);
    }

    // The state the server stored for the one player of this data folder.
    gameserver::PlayerState StoredPlayer(const std::string& log) {
        gameserver::PlayerState state;
        std::string error;
        auto store = gameserver::Store::Open((dir / "data" / "server" / "state.db").string(), error);
        EXPECT_TRUE(store) << error;
        if (!store) return state;
        EXPECT_EQ(store->CountRows("players"), 1) << "one player across the runs";
        // The player of the first reported match.
        const std::string marker = "\"match_id\":\"";
        const std::size_t at = log.find(marker);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no match was reported";
            return state;
        }
        const std::size_t start = at + marker.size();
        auto match = store->Match(log.substr(start, log.find('"', start) - start));
        if (!match) {
            ADD_FAILURE() << "the server has no such match";
            return state;
        }
        auto stored = store->PlayerState(match->playerId);
        if (!stored ||
            !gameserver::LoadState(stored->frequent, stored->rare ? &*stored->rare : nullptr, state))
            ADD_FAILURE() << "the player's state cannot be read";
        return state;
    }
    std::vector<int> StoredTutorials(const std::string& log) { return StoredPlayer(log).tutorSteps; }

    fs::path dir;
    std::string pace = "0.4";
};

TEST_F(TutorialProcess, ANewPlayerIsLedThroughTheWholeChainAndEachTutorialIsReported) {
    const int status = Run("tutorial");
    const std::string log = ReadText(LogFile());
    ASSERT_TRUE(WIFEXITED(status)) << Tail(log);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "4: the simulated player was stuck\n" << Tail(log);

    EXPECT_EQ(Started(log), Join({FIRST_MATCH, VANITY, PRE_LEAGUE, FINISH, LEAGUE, LEAGUE_RATING}));
    const std::vector<int> chain = {100, 110, 119, 180, 120, 130};
    EXPECT_EQ(NumbersAfter(log, "\"tutorial_step_id\":"), chain) << "each tutorial reported once, in order";
    const gameserver::PlayerState player = StoredPlayer(log);
    EXPECT_EQ(player.tutorSteps, chain);
    // The vanity tutorial's upgrade went through: the house has its first grade.
    ASSERT_TRUE(player.vanity.count(1));
    EXPECT_GE(player.vanity.at(1).maxOpen, 1);
    EXPECT_EQ(log.find("refused: not enough stars"), std::string::npos) << "the first upgrade is affordable";

    // The back key was tried on every stage and let nobody out: no match left without a winner.
    EXPECT_EQ(Count(log, "Autoplay presses the back key at tutorial stage "), Started(log).size());
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("/api/complete_match/") != std::string::npos) {
            EXPECT_EQ(line.find("\"result\":2"), std::string::npos) << "a match was left: " << line;
        }
    EXPECT_EQ(log.find("Autoplay is stuck"), std::string::npos);
}

TEST_F(TutorialProcess, KilledDuringTheVanityTutorialItResumesAtTheVanitysFirstStage) {
    const std::string vanityUpgrade = "Tutorial stage Vanity_3 (1102) started";
    ASSERT_TRUE(RunUntilThenKill(vanityUpgrade)) << Tail(ReadText(LogFile()));
    const std::string first = ReadText(LogFile());
    EXPECT_EQ(Started(first), Join({FIRST_MATCH, Ids({S::Vanity_1, S::Vanity_2, S::Vanity_3})}));
    EXPECT_EQ(StoredTutorials(first), std::vector<int>{100})
        << "the first match was reported, the vanity not";

    fs::rename(LogFile(), dir / "first.log");
    const int status = Run("matches:1");  // the rest of the first part of the chain, then a match
    const std::string second = ReadText(LogFile());
    ASSERT_TRUE(WIFEXITED(status)) << Tail(second);
    ASSERT_EQ(WEXITSTATUS(status), 0) << Tail(second);
    EXPECT_EQ(Started(second), Join({VANITY, PRE_LEAGUE, FINISH})) << "resumed at the vanity's first stage";
    EXPECT_NE(second.find("Load uncompleted tutorial Vanity"), std::string::npos);
    EXPECT_EQ(NumbersAfter(second, "\"tutorial_step_id\":"), (std::vector<int>{110, 119, 180}));
    EXPECT_EQ(StoredTutorials(first + second), (std::vector<int>{100, 110, 119, 180}));
}

TEST_F(TutorialProcess, KilledAtEveryStageOfTheFirstMatchItReplaysTheFirstMatchWithItsFreeHint) {
    pace = "0.25";  // nine runs, most of them into the match: the simulated player taps faster
    // The last run is killed at the vanity's first stage: the first match was completed after all.
    const std::vector<int> stages = Join({FIRST_MATCH, Ids({S::Vanity_1})});
    const std::vector<std::string> logs = KillAtEachInTurn(stages);
    ASSERT_EQ(logs.size(), stages.size());
    for (std::size_t i = 1; i < logs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(logs[i].find("Load uncompleted tutorial FirstMatch"), std::string::npos);
        EXPECT_EQ(Started(logs[i]).front(), static_cast<int>(S::FirstMatch_0_1)) << "from its first stage";
    }
    ExpectNothingRefused(Joined(logs));
    EXPECT_EQ(StoredTutorials(Joined(logs)), std::vector<int>{100});
}

TEST_F(TutorialProcess, KilledAtEveryStageOfTheVanityAndTheClosingWordsTheChainGoesOn) {
    const std::vector<int> stages = Join({VANITY, PRE_LEAGUE, FINISH});
    const std::vector<std::string> logs = KillAtEachInTurn(stages);
    ASSERT_EQ(logs.size(), stages.size());
    // Killed after the upgrade (at Vanity_4), the vanity's lesson is done: the chain goes on.
    EXPECT_NE(logs[4].find("the vanity tutorial is skipped"), std::string::npos) << Tail(logs[4]);
    EXPECT_NE(logs[5].find("Load uncompleted tutorial PreLeague"), std::string::npos);

    const int status = Run("matches:1");
    const std::string last = ReadText(LogFile());
    ASSERT_TRUE(WIFEXITED(status)) << Tail(last);
    ASSERT_EQ(WEXITSTATUS(status), 0) << Tail(last);
    EXPECT_EQ(Started(last), FINISH);
    ExpectNothingRefused(Joined(logs) + last);
    EXPECT_EQ(StoredTutorials(Joined(logs) + last), (std::vector<int>{100, 110, 119, 180}));
}

TEST_F(TutorialProcess, KilledAtEveryStageOfTheLeagueTutorialsEachResumesWithItsScreenOpen) {
    pace = "0.25";  // the way to the leagues is long: the matches before them go faster
    const std::vector<int> stages = Join({LEAGUE, LEAGUE_RATING});
    const std::vector<std::string> logs = KillAtEachInTurn(stages);
    ASSERT_EQ(logs.size(), stages.size());
    for (std::size_t i = 1; i < logs.size(); ++i) {
        SCOPED_TRACE(i);
        // The rating begins on the league screen: the league tutorial, which opens it, comes first.
        EXPECT_NE(logs[i].find("Load uncompleted tutorial League"), std::string::npos);
        EXPECT_EQ(Started(logs[i]).front(), static_cast<int>(S::League_0));
    }
    for (std::size_t i = LEAGUE.size() + 1; i < logs.size(); ++i)
        EXPECT_NE(logs[i].find("League is played again"), std::string::npos) << i;

    const int status = Run("tutorial");
    const std::string last = ReadText(LogFile());
    ASSERT_TRUE(WIFEXITED(status)) << Tail(last);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "4: the simulated player was stuck\n" << Tail(last);
    EXPECT_EQ(Started(last), Join({LEAGUE, LEAGUE_RATING}));
    ExpectNothingRefused(Joined(logs) + last);
    EXPECT_EQ(StoredTutorials(Joined(logs) + last), (std::vector<int>{100, 110, 119, 180, 120, 130}));
}

}  // namespace
