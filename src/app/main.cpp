// The Dovetide client.

#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "core/Entry.h"
#include "core/SentryLogger.h"
#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"

namespace {
constexpr int kExitTimeout = 3;
constexpr int kDefaultRefreshRate = 60;
}  // namespace

int main(int argc, char** argv) {
    CommandLine cmd;
    if (auto code = ParseCommandLine(argc, argv, cmd)) return *code;

    std::error_code ec;
    std::filesystem::create_directories(cmd.dataDir, ec);
    if (ec) {
        std::cerr << "Cannot create the data folder " << cmd.dataDir << ": " << ec.message() << '\n';
        return 1;
    }
    engine::PlatformLog::SetFile(cmd.dataDir / "dovetide.log");

    engine::Runtime runtime;
    SentryLogger sentry(cmd.sentryDsn, cmd.dataDir / "reports.jsonl");
    Entry entry(runtime);
    entry.sentryLogger = &sentry;
    entry.Awake(kDefaultRefreshRate);

    bool timedOut = false;
    runtime.Loop().Run(cmd.frames, [&] {
        if (cmd.timeoutSeconds && runtime.Frame().realTime >= *cmd.timeoutSeconds) {
            timedOut = true;
            return false;
        }
        return true;
    });
    if (timedOut) {
        engine::PlatformLog::Warning("Time-out reached; stopping");
        return kExitTimeout;
    }
    return 0;
}
