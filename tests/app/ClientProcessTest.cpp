// The client program end to end: a headless run that boots against the embedded local game server,
// presses Play, reaches the loaded game and writes a screenshot of the main screen.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/Files.h"
#include "engine/render/Png.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct ClientRun {
    int exitCode = -1;
    std::string output;
};

// Runs the client with `args` (no shell involved in the arguments: they are fixed by the test),
// after `environment` (an env command line changing the variables) when one is given.
ClientRun RunClient(const std::string& args, const fs::path& log, const std::string& environment = {}) {
    const std::string command =
        environment + std::string(DOVETIDE_CLIENT) + " " + args + " > " + log.string() + " 2>&1";
    ClientRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

class ClientProcess : public ::testing::Test {
  protected:
    test::TempDir tempDir{"dovetide-client"};
    fs::path dir = tempDir.Path();
};

}  // namespace

TEST_F(ClientProcess, HeadlessAutostartReachesTheLoadedGameAndWritesTheMainScreen) {
    const fs::path shot = dir / "main.png";
    const std::string common = "--headless --verbose --autostart --exit-on loaded --timeout 120 --data-dir " +
                               (dir / "data").string() + " --screenshot " + shot.string();
    ClientRun cold = RunClient(common, dir / "cold.log");
    ASSERT_EQ(cold.exitCode, 0) << cold.output;
    EXPECT_NE(cold.output.find("Game was succesfully loaded"), std::string::npos);
    // The cold boot makes the player: the check on the warm boot below looks for a line that does
    // appear when a player is made.
    EXPECT_NE(cold.output.find("new player"), std::string::npos) << "the first run made no new player";
    auto png = engine::ReadFileBytes(shot);
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 24u);
    // PNG signature, then the IHDR width and height (big-endian) of the default window.
    EXPECT_EQ((*png)[1], 'P');
    const auto be32 = [&](std::size_t at) {
        return ((*png)[at] << 24) | ((*png)[at + 1] << 16) | ((*png)[at + 2] << 8) | (*png)[at + 3];
    };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);

    // A second run finds the same player and the bundles in its cache.
    fs::remove(shot);
    ClientRun warm = RunClient(common, dir / "warm.log");
    ASSERT_EQ(warm.exitCode, 0) << warm.output;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(warm.output.find("new player"), std::string::npos)
        << "the second run signed in as a new player";

    // Each run seeds the game's generator on its own, so the two runs' match ids differ.
    std::ifstream logFile(dir / "data" / "dovetide.log");
    std::stringstream log;
    log << logFile.rdbuf();
    std::vector<std::string> seeds;
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);)
        if (auto at = line.find("Random seed "); at != std::string::npos) seeds.push_back(line.substr(at));
    ASSERT_EQ(seeds.size(), 2u) << log.str();
    EXPECT_NE(seeds[0], seeds[1]);
}

TEST_F(ClientProcess, HelpListsTheOptionsAndATimeOutExitsWithCodeThree) {
    ClientRun help = RunClient("--help", dir / "help.log");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--headless", "--data-dir", "--timeout", "--frames", "--screenshot", "--window", "--config-url",
          "--social-account", "--autostart", "--exit-on", "--offline", "--verbose"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    ClientRun timeout =
        RunClient("--headless --offline --timeout 1 --data-dir " + (dir / "t").string(), dir / "t.log");
    EXPECT_EQ(timeout.exitCode, 3) << timeout.output;

    // The console keeps to warnings and errors; the log file in the data folder has every line.
    EXPECT_NE(timeout.output.find("[warning] Time-out reached"), std::string::npos) << timeout.output;
    EXPECT_EQ(timeout.output.find("[info]"), std::string::npos) << timeout.output;
    std::ifstream logFile(dir / "t" / "dovetide.log");
    std::stringstream log;
    log << logFile.rdbuf();
    EXPECT_NE(log.str().find("[info] Random seed"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("[warning] Time-out reached"), std::string::npos);
}

TEST_F(ClientProcess, WithoutADisplayAWindowedRunStopsAtOnceAndSaysToUseHeadless) {
    // SDL's offscreen driver is what it falls back to on a machine without a display.
    ClientRun run = RunClient("--timeout 10 --data-dir " + (dir / "d").string(), dir / "d.log",
                              "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("No display to open the window on"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos);
}

TEST_F(ClientProcess, PlayBringsTheCurtainDownBeforeTheSignIn) {
    // The run stops as the sign-in starts, which happens once Play's curtain is in.
    const fs::path shot = dir / "curtain.png";
    ClientRun run = RunClient("--headless --autostart --exit-on signing-in --timeout 120 --data-dir " +
                                  (dir / "data").string() + " --screenshot " + shot.string(),
                              dir / "curtain.log");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto png = engine::ReadFileBytes(shot);
    ASSERT_TRUE(png);
    auto pixels = engine::DecodePng(*png, "curtain.png");
    ASSERT_TRUE(pixels);
    // The curtain's deep blue panels cover the screen (the splash behind it is a light sky blue).
    std::size_t curtain = 0;
    for (std::uint32_t argb : pixels->argb) {
        const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        curtain += b > 140 && r < 90 && g < 110;
    }
    EXPECT_GT(static_cast<double>(curtain) / static_cast<double>(pixels->argb.size()), 0.8)
        << "the screen at the sign-in shows no curtain";
}
