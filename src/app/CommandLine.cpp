#include "app/CommandLine.h"

#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "dovetide";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "dovetide";
    return std::filesystem::current_path() / "dovetide-data";
}

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App app{"Dovetide: spot the differences faster than your rival."};
    app.set_version_flag("--version", std::string("dovetide ") + DOVETIDE_VERSION);
    std::string dataDir;
    double timeout = 0;
    app.add_flag("--headless", out.headless, "Run with no window and no sound");
    app.add_option("--data-dir", dataDir, "Folder for settings, caches and logs (default: dovetide under the XDG data folder)");
    auto* timeoutOption =
        app.add_option("--timeout", timeout, "Stop with exit code 3 after this many seconds")->check(CLI::PositiveNumber);
    app.add_option("--frames", out.frames, "Stop after this many frames");
    app.add_option("--sentry-dsn", out.sentryDsn, "Address of the error-reporting service")
        ->envname("DOVETIDE_SENTRY_DSN");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    out.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    if (timeoutOption->count() > 0) out.timeoutSeconds = timeout;
    return std::nullopt;
}
