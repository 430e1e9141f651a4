/*
 * Turns the program's arguments into a CommandLine and tells the caller whether to go on: an empty
 * result means run, a number is the exit code to stop with. Simple options are bound straight to
 * the output, while those that need converting land in local strings and are resolved after
 * parsing. ParseWindowSize and ParseMatchCount serve both steps, first as validators during the
 * parse and then as converters, so the two cannot disagree about what is valid.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

// A variable that is set but empty counts as unset. With no XDG_DATA_HOME and HOME=/home/player
// the result is /home/player/.local/share/dovetide. The path is only computed here, not created.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "dovetide";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "dovetide";
    return std::filesystem::current_path() / "dovetide-data";
}

// Accepts sides from 64 to 8192 inclusive. For "540x960" the x is at index 3, stoi uses 3
// characters for 540, and the rest gives 960.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    try {
        std::size_t used = 0;
        const int w = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first character it cannot use, so the count must match the
        // whole piece; "540p" before the x uses 3 of 4 and is refused.
        if (used != x) return std::nullopt;
        const std::string rest = text.substr(x + 1);
        const int h = std::stoi(rest, &used);
        if (used != rest.size()) return std::nullopt;
        if (w < 64 || h < 64 || w > 8192 || h > 8192) return std::nullopt;
        return std::make_pair(w, h);
    } catch (const std::exception&) {
        // Reached when a side has no number, as in "x960", or one too large for an int.
        return std::nullopt;
    }
}

std::optional<int> ParseMatchCount(const std::string& text) {
    constexpr std::string_view prefix = "matches:";
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with test.
    if (text.rfind(prefix, 0) != 0) return std::nullopt;
    try {
        std::size_t used = 0;
        const std::string rest = text.substr(prefix.size());
        const int n = std::stoi(rest, &used);
        // "matches:3" gives 3, while "matches:0" and "matches:3a" are refused.
        if (used != rest.size() || n < 1) return std::nullopt;
        return n;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// When a number is returned, out may already be partly filled and should not be used for a run.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App app{"Dovetide: spot the differences faster than your rival."};
    app.set_version_flag("--version", std::string("dovetide ") + DOVETIDE_VERSION);
    std::string dataDir;
    std::string screenshot;
    std::string window;
    double timeout = 0;
    app.add_flag("--headless", out.headless, "Run with no window and no sound");
    app.add_option("--data-dir", dataDir,
                   "Folder for settings, caches and logs (default: dovetide under the XDG data folder)");
    // The option is kept so that its count can later tell a given timeout from an absent one.
    auto* timeoutOption =
        app.add_option("--timeout", timeout, "Stop with exit code 3 after this many seconds")
            ->check(CLI::PositiveNumber);
    app.add_option("--frames", out.frames, "Stop after this many frames");
    app.add_option("--screenshot", screenshot, "Write the last frame as a PNG file at exit");
    app.add_option("--window", window,
                   "Window size as WIDTHxHEIGHT (default: the last size, else 1280x720 on a landscape "
                   "display, 540x960 otherwise; headless 540x960)")
        ->check([](const std::string& v) {
            // For CLI11 an empty string means the value is valid; other text is the error to show.
            return ParseWindowSize(v) ? std::string() : "expected WIDTHxHEIGHT, e.g. 540x960";
        });
    app.add_flag("--offline", out.offline, "Start with no network reachability");
    app.add_option(
        "--config-url", out.configUrl,
        "Base address of the configuration CDN (default: start the local game server inside the client)");
    app.add_option("--social-account", out.socialAccount, "Sign in with this social test account");
    std::string content;
    app.add_option("--content", content, "The content folder (default: the one the build generated)");
    app.add_flag("--autostart", out.autostart, "Press Play as soon as the splash screen offers it");
    app.add_option("--exit-on", out.exitOn,
                   "Exit with code 0 at this point: loaded, signing-in (the loading curtain is in), "
                   "matches:N (after N completed matches), or tutorial (every tutorial complete and "
                   "reported to the server)")
        ->check([](const std::string& v) {
            return v == "loaded" || v == "signing-in" || v == "tutorial" || ParseMatchCount(v)
                       ? std::string()
                       : "expected loaded, signing-in, matches:N or tutorial";
        });
    app.add_flag("--autoplay", out.autoplay,
                 "A simulated player follows the tutorial and plays match after match; when a running "
                 "tutorial offers it nothing to do for a long time it stops the run with exit code 4");
    app.add_option("--autoplay-pace", out.autoplayPace, "Mean seconds between the simulated player's taps")
        ->check(CLI::PositiveNumber);
    app.add_option("--autoplay-miss", out.autoplayMiss, "Share of the simulated player's taps that miss")
        ->check(CLI::Range(0.0, 1.0));
    std::vector<std::string> every;
    // Both values follow one flag, as in "--screenshot-every 5 shots". They arrive as text, so the
    // seconds are checked by hand after the parse.
    app.add_option("--screenshot-every", every, "Write numbered screenshots: SECONDS DIR")->expected(2);
    app.add_flag("--draw-every-frame", out.drawEveryFrame,
                 "Draw every frame, also those in which nothing on screen changed");
    app.add_flag("--verbose", out.verbose,
                 "Show every log line on the console (by default: warnings and errors; the log file in the "
                 "data folder keeps everything)");
    // The environment variable is read only when the option is not on the command line.
    app.add_option("--sentry-dsn", out.sentryDsn, "Address of the error-reporting service")
        ->envname("DOVETIDE_SENTRY_DSN");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive as exceptions; exit prints their text and returns
        // 0, and for real errors it returns a nonzero code.
        return app.exit(e);
    }
    out.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    if (timeoutOption->count() > 0) out.timeoutSeconds = timeout;
    out.screenshot = screenshot;
    // The other accepted words give no count and leave exitOnMatches as it was.
    if (auto n = ParseMatchCount(out.exitOn)) out.exitOnMatches = *n;
    if (every.size() == 2) {
        try {
            out.screenshotEvery = std::stod(every[0]);
        } catch (const std::exception&) {
            // Zero sends unreadable text into the same refusal as a number that is not positive.
            out.screenshotEvery = 0;
        }
        // Written as a negation so that NaN, which stod can return, is refused too.
        if (!(out.screenshotEvery > 0)) {
            std::cerr << "--screenshot-every: expected a positive number of seconds\n";
            return 2;
        }
        out.screenshotDir = every[1];
    }
#ifdef DOVETIDE_CONTENT_DIR
    out.contentDir =
        content.empty() ? std::filesystem::path(DOVETIDE_CONTENT_DIR) : std::filesystem::path(content);
#else
    // Without a built-in folder, contentDir stays empty unless --content was given.
    out.contentDir = content;
#endif
    // Without --window the text is empty and has no x, so windowGiven is not set and
    // ClientPlatform picks the opening size of a visible window itself.
    if (auto size = ParseWindowSize(window)) {
        out.windowWidth = size->first;
        out.windowHeight = size->second;
        out.windowGiven = true;
    }
    return std::nullopt;
}
