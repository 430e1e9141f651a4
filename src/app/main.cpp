// The Dovetide client.

#include <cstdint>
#include <filesystem>
#include <iostream>

#include "app/ClientGame.h"
#include "app/ClientPlatform.h"
#include "app/CommandLine.h"
#include "core/Entry.h"
#include "core/ITutorialManager.h"
#include "core/SentryLogger.h"
#include "data/Content.h"
#include "engine/device/Entropy.h"
#include "engine/log/PlatformLog.h"
#include "server/ServerManager.h"
#include "ui/UILoadingScreen.h"
#include "ui/UIManager.h"

namespace {
constexpr int kExitTimeout = 3;
constexpr int kExitPlatform = 2;
constexpr int kExitAutoplayStuck = 4;

// The loading curtain covers part of the screen: shown, or still playing its way out.
bool CurtainOnScreen() {
    UIManager* ui = Entry::UI();
    auto* curtain = ui ? dynamic_cast<UILoadingScreen*>(ui->LoadingScreen()) : nullptr;
    if (!curtain) return false;
    return curtain->IsShown() || (curtain->Graphics() && curtain->Graphics()->ActiveSelf());
}
// Every tutorial is complete and no report to the server is waiting or in flight.
bool TutorialDoneAndReported() {
    ITutorialManager* tutorial = Entry::Tutorial();
    ServerManager* server = Entry::Server();
    if (!tutorial || !server || !server->queueResolver || !tutorial->IsTutorialFullComplete()) return false;
    return server->queueResolver->mainQueue.empty() && !server->queueResolver->isSendingNow;
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine cmd;
    if (auto code = ParseCommandLine(argc, argv, cmd)) return *code;
    engine::PlatformLog::SetConsoleLevel(cmd.verbose ? engine::LogChannel::Info
                                                     : engine::LogChannel::Warning);

    std::error_code ec;
    std::filesystem::create_directories(cmd.dataDir, ec);
    if (ec) {
        std::cerr << "Cannot create the data folder " << cmd.dataDir << ": " << ec.message() << '\n';
        return 1;
    }
    engine::PlatformLog::SetFile(cmd.dataDir / "dovetide.log");

    auto platform = ClientPlatform::Create(cmd);
    if (!platform) return kExitPlatform;
    auto& runtime = platform->runtime;

    SentryLogger sentry(cmd.sentryDsn, cmd.dataDir / "reports.jsonl");
    Content content;
    Entry entry(runtime);
    // Each process draws its own match ids, loading texts and music; the seed is logged so that a
    // reported run can be replayed.
    const std::uint64_t seed = engine::EntropySeed();
    entry.SeedRandom(seed);
    engine::PlatformLog::Info("Random seed " + std::to_string(seed));
    platform->Wire(entry);
    entry.sentryLogger = &sentry;
    entry.content = &content;
    auto game = ClientGame::Create(cmd, *platform, entry);
    if (!game) return kExitPlatform;
    entry.Awake(platform->device->Facts().refreshRate);

    bool timedOut = false;
    bool stuck = false;
    runtime.Loop().Run(cmd.frames, [&] {
        // Loaded, and the curtain has left the screen.
        if (cmd.exitOn == "loaded" && Entry::IsGameLoaded() && !CurtainOnScreen()) {
            engine::PlatformLog::Info("Loaded: the main screen is up and the curtain gone");
            return false;
        }
        // The sign-in starts once Play's curtain is in.
        if (cmd.exitOn == "signing-in" && Entry::Server() &&
            Entry::Server()->Status == ServerManagerStatus::Connecting)
            return false;
        if (cmd.exitOnMatches > 0 && game->CompletedMatches() >= cmd.exitOnMatches) return false;
        if (cmd.exitOn == "tutorial" && Entry::IsGameLoaded() && TutorialDoneAndReported()) return false;
        if (game->AutoplayStuck()) {
            stuck = true;
            return false;
        }
        if (cmd.timeoutSeconds && runtime.Frame().realTime >= *cmd.timeoutSeconds) {
            timedOut = true;
            return false;
        }
        return true;
    });

    if (!cmd.screenshot.empty()) {
        // One more frame draws the screen as it stands and writes it before presenting.
        bool written = false;
        platform->renderer->RequestScreenshot(cmd.screenshot, [&](bool ok) { written = ok; });
        runtime.RunFrame();
        if (!written) engine::PlatformLog::Error("Could not write the screenshot " + cmd.screenshot.string());
    }
    if (stuck) {
        engine::PlatformLog::Error("The simulated player is stuck; stopping");
        return kExitAutoplayStuck;
    }
    if (timedOut) {
        engine::PlatformLog::Warning("Time-out reached; stopping");
        return kExitTimeout;
    }
    return 0;
}
