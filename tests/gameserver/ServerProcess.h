/*
 * Runs the server binary as a child process whose standard output goes into a pipe. Its first line
 * serves as both the ready signal and the source of the port, so Spawn blocks until that line or
 * the end of the output. Nothing stops a child automatically: each Spawn needs a Stop.
 */
#pragma once
// A dovetide-server process of the tests: started on a database and a content folder, its port
// read from its "listening on" line, stopped with SIGTERM.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace gameserver::test {

// A pid with port 0 is a child that gave no usable line; it still needs Stop.
struct Child {
    pid_t pid = -1;
    int port = 0;
};

// Starts dovetide-server on `options`' database with every rate limit off and `extra` flags, and
// reads its "listening on" line.
inline Child Spawn(const GameServerOptions& options, const std::filesystem::path& adminToken,
                   const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {DOVETIDE_SERVER_BINARY,
                                     "--host",
                                     "127.0.0.1",
                                     "--port",
                                     "0",
                                     "--db",
                                     options.database.string(),
                                     "--content",
                                     options.contentDir.string(),
                                     "--secret",
                                     options.secretFile.string(),
                                     "--admin-token",
                                     adminToken.string(),
                                     "--rate-limit",
                                     "0",
                                     "--find-floor",
                                     "0",
                                     "--db-connections",
                                     "8"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // These point into the strings of `args`, which must not change from here until execv.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    // If fork fails, the parent's path reads an empty line and returns pid -1 with port 0.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(DOVETIDE_SERVER_BINARY, argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffers copied from the
        // test program.
        _exit(127);
    }
    // While the parent held this end open, a child that died silently would never give
    // end-of-file.
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on http://127.0.0.1:", 0) != 0 || colon == std::string::npos) return {pid, 0};
    return {pid, std::stoi(line.substr(colon + 1))};
}

inline void Stop(Child& child) {
    // kill with 0 or -1 would signal a whole group of processes. Resetting pid below makes a
    // second Stop harmless.
    if (child.pid <= 0) return;
    kill(child.pid, SIGTERM);
    waitpid(child.pid, nullptr, 0);
    child.pid = -1;
}

}  // namespace gameserver::test
