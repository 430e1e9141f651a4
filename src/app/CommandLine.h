#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

// What the client was asked to do on its command line.
struct CommandLine {
    bool headless = false;
    std::filesystem::path dataDir;
    std::optional<double> timeoutSeconds;
    std::uint64_t frames = 0;  // 0: no limit
    std::string sentryDsn;
    std::filesystem::path screenshot;  // written from the last frame at exit
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;  // --window named the size; otherwise the window picks one
    bool offline = false;
    std::string configUrl;      // empty: the embedded local game server
    std::string socialAccount;  // the account the social stand-in reports as logged in
    std::filesystem::path contentDir;
    bool autostart = false;
    // "loaded": exit 0 once the game is loaded; "signing-in": once the sign-in starts; "matches:N":
    // after N completed matches; "tutorial": once every tutorial is complete and the server has
    // been told
    std::string exitOn;
    int exitOnMatches = 0;  // N of "matches:N"
    bool autoplay = false;
    double autoplayPace = 3;     // mean seconds between the simulated player's taps
    double autoplayMiss = 0.1;   // share of its taps that miss
    double screenshotEvery = 0;  // seconds between numbered screenshots; 0: none
    std::filesystem::path screenshotDir;
    bool drawEveryFrame = false;  // draw frames in which nothing changed too (to measure against)
    bool verbose = false;         // the console shows every line, not only warnings and errors
};

// Parses the command line. Returns the exit code to stop with (0 for --help and --version) or
// nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

// "540x960" as (540, 960); nothing for anything else or a size outside 64..8192.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);

// "matches:N" as N (N >= 1); nothing for anything else.
std::optional<int> ParseMatchCount(const std::string& text);

// The default data folder: dovetide under $XDG_DATA_HOME, or under ~/.local/share.
std::filesystem::path DefaultDataDir();
