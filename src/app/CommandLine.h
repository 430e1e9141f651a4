#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What the client was asked to do on its command line.
struct CommandLine {
    bool headless = false;
    std::filesystem::path dataDir;
    std::optional<double> timeoutSeconds;
    std::uint64_t frames = 0;  // 0: no limit
    std::string sentryDsn;
};

// Parses the command line. Returns the exit code to stop with (0 for --help and --version) or
// nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

// The default data folder: dovetide under $XDG_DATA_HOME, or under ~/.local/share.
std::filesystem::path DefaultDataDir();
