// dovetide-server: the local game server as a program.
//   dovetide-server --host 127.0.0.1 --port 0 --db PATH --content DIR
// prints "listening on http://HOST:PORT" once it accepts connections and serves until SIGINT or SIGTERM.
// SIGHUP (or every --content-reload-seconds) reads the content folder's list again.

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include "engine/log/PlatformLog.h"
#include "gameserver/GameServer.h"

namespace {
// Handlers and main loop share only these two flags. A signal handler may do very little, so each
// one just stores a 1 in a volatile sig_atomic_t, and the loop in main does the real work on the
// main thread.
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_reload = 0;
void OnSignal(int) {
    // Nothing sets this back to 0, so one signal is enough and repeats change nothing.
    g_stop = 1;
}
void OnHangUp(int) {
    g_reload = 1;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Dovetide local game server"};
    gameserver::GameServerOptions options;
    std::string database;
    std::string content;
    std::string secret;
    // Options bind by reference to their targets, so one left off the command line keeps the
    // default already held in GameServerOptions.
    app.add_option("--host", options.host, "address to bind (loopback unless told otherwise)");
    app.add_option("--port", options.port, "port to bind; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--db", database, "SQLite database file, or a PostgreSQL URI (postgresql://...)")
        ->required();
    app.add_option("--db-connections", options.databaseConnections,
                   "connections to a PostgreSQL database this process opens at most")
        ->check(CLI::Range(1, 1000));
    app.add_option("--content", content, "content folder (bundles/ and server/)")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option(
        "--secret", secret,
        "identity signing secret file (default: DB.identity-secret; required with PostgreSQL, the same "
        "file for every process)");
    app.add_flag("--technical-works", options.flags.technicalWorks,
                 "serve the configuration with technical works on");
    // 127 is binary 1111111, so the check admits any combination of the seven lowest bits and
    // nothing above them.
    app.add_option("--logging-type", options.flags.loggingType,
                   "LoggingType mask of the served configuration")
        ->check(CLI::Range(0, 127));
    app.add_option("--server-type", options.flags.serverType, "ServerType of the served configuration")
        ->check(CLI::Range(0, 1));
    app.add_flag("--test-users", options.rules.newPlayersAreTestUsers, "mark new players as test users");
    app.add_option("--games-to-unlock-leagues", options.rules.gamesToUnlockLeagues)
        ->check(CLI::Range(0, 1000));
    app.add_option("--games-to-show-rate-us", options.rules.gamesToShowRateUs,
                   "level at which a new player is first offered the rate-us prompt")
        ->check(CLI::Range(0, 1000));
    app.add_option("--league-period", options.rules.leaguePeriodSeconds, "league period in seconds")
        ->check(CLI::Range(60, 365 * 86400));
    app.add_option("--find-floor", options.rules.findFloorSeconds,
                   "seconds a find of a match needs at least, counted from the match's start")
        ->check(CLI::Range(0.0, 60.0));
    app.add_option("--min-client-version", options.minClientVersion);
    app.add_option("--rate-limit", options.rateLimitPerSecond,
                   "requests per second per player; 0 switches every rate limit off")
        ->check(CLI::Range(0.0, 1e6));
    app.add_option("--sign-ins-per-minute", options.signInsPerMinute,
                   "sign-ins per identity a minute; 0 lets every sign-in through")
        ->check(CLI::Range(0.0, 1e6));
    app.add_option("--threads", options.threads, "workers that run the routes (the store's work)")
        ->check(CLI::Range(4, 1024));
    app.add_option("--event-loops", options.eventLoops, "event loops (0: one per core this process may use)")
        ->check(CLI::Range(0, 256));
    app.add_option("--max-connections", options.maxConnections, "connections open at once in all")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--max-head-bytes", options.maxHeadBytes, "bytes of a request head (431 past them)")
        ->check(CLI::Range(1024, 1024 * 1024));
    app.add_option("--max-headers", options.maxHeaderCount, "header lines of a request (431 past them)")
        ->check(CLI::Range(8, 10000));
    app.add_option("--idle-seconds", options.idleSeconds,
                   "time a connection may wait with no request under way")
        ->check(CLI::Range(0.5, 3600.0));
    app.add_option("--transport", options.transport,
                   "event (the default) or httplib (a worker per connection)")
        ->check(CLI::IsMember({"event", "httplib"}));
    app.add_option("--connections-per-address", options.connectionsPerAddress,
                   "connections one source address may hold at once")
        ->check(CLI::Range(1, 100000));
    app.add_option("--request-seconds", options.requestSeconds,
                   "time a whole request may take from its first byte")
        ->check(CLI::Range(0.5, 3600.0));
    // Stays 0 when the option is absent, which later gives reloadTicks 0 and leaves only SIGHUP to
    // trigger a reload.
    double reloadSeconds = 0;
    app.add_option("--content-reload-seconds", reloadSeconds,
                   "read the content folder's list again this often (0: only on SIGHUP)")
        ->check(CLI::Range(0.0, 86400.0));
    std::string adminToken;
    app.add_option(
        "--admin-token", adminToken,
        "file for this start's admin token (default: DB.admin-token; required with PostgreSQL, one "
        "per process)");
    // The macro returns from main on a bad argument and also on --help, so no server is
    // constructed in either case. The bound variables hold the user's values only after this line.
    CLI11_PARSE(app, argc, argv);
    options.database = database;
    options.contentDir = content;
    options.secretFile = secret;
    options.adminTokenFile = adminToken;
    // The burst has no option of its own, so it is raised here to at least three seconds of the
    // chosen rate: with --rate-limit 50 it becomes 150 unless it was already higher. A rate of 0
    // leaves it unchanged.
    options.rateLimitBurst = std::max(options.rateLimitBurst, options.rateLimitPerSecond * 3);

    gameserver::GameServer server(options);
    std::string error;
    // On failure the reason goes to stderr and the exit code is 1. The "listening on" line is then
    // never printed, so a script can rely on it as the sign of readiness.
    if (!server.Start(&error)) {
        std::cerr << "dovetide-server: " << error << "\n";
        return 1;
    }
    std::printf("listening on %s\n", server.BaseUrl().c_str());
    // The token itself stays in its file (mode 0600): standard output may end up in a log.
    std::printf("admin token in %s\n", server.AdminTokenFile().c_str());
    // Standard output is usually block-buffered when it is a pipe or file, so without the flush a
    // waiting parent process might not see these lines while the loop runs.
    std::fflush(stdout);
    // From here on SIGINT and SIGTERM end the loop instead of the process, which lets
    // server.Stop() run.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnHangUp);
    // Ticks of 100 ms: the interval is counted in them, not on the wall clock.
    const auto reloadTicks = static_cast<long>(reloadSeconds * 10);
    long ticks = 0;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // With reloadTicks at 0 the counter is never advanced. With 25, the 25th pass since the
        // last reload triggers the next one. Several SIGHUPs within one tick merge into a single
        // reload.
        if (g_reload || (reloadTicks > 0 && ++ticks >= reloadTicks)) {
            // Cleared before the reload, not after: a SIGHUP that arrives while ReloadContent runs
            // sets the flag again and gets its own pass, where clearing it afterwards would lose
            // that request.
            g_reload = 0;
            // A reload by SIGHUP restarts the interval too, so the next timed one comes a full
            // interval later.
            ticks = 0;
            server.ReloadContent();
        }
    }
    // Reached once the loop sees g_stop, about 100 ms after the signal at most, or later if a
    // reload is under way.
    server.Stop();
    return 0;
}
