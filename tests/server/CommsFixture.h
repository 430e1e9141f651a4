#pragma once
// A root on a hand-stepped clock with what the server client needs (device facts, settings in a
// temporary folder, the HTTP client, the content model), the local game server in-process or the
// scripted test server, and a capture of the platform log.
//
// HTTP answers need real time while the manual clock only moves when stepped: RunUntil steps the
// clock in small increments and lets a little real time pass in each, with a bound on both.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Entry.h"
#include "core/IUIPopupManager.h"
#include "core/InformPopupData.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/PlatformLog.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/KeyValueSettings.h"
#include "gameserver/GameServer.h"
#include "platform/AnalyticsEventLog.h"
#include "platform/AttributionService.h"
#include "server/ServerManager.h"
#include "tests/gameserver/ServerFixture.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempDir.h"

namespace comms {

// Records the popups asked for.
struct RecordingPopups : IUIPopupManager {
    std::vector<InformPopupData> shown;
    std::vector<int> orders;
    UIBasePopup* ShowPopup(UIpopupType, std::any data, int, Callback, Callback, double, int order) override {
        if (auto* inform = std::any_cast<InformPopupData>(&data)) shown.push_back(*inform);
        orders.push_back(order);
        return nullptr;
    }
    void HideAll() override {}
};

inline engine::DeviceFacts TestDeviceFacts() {
    engine::DeviceFacts facts;
    facts.reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    facts.deviceModel = "test-model";
    facts.operatingSystem = "TestOS 1.0";
    facts.platform = "linux";
    facts.applicationVersion = "0.1.0";
    return facts;
}

// The game server's clock: the device's hand-stepped clock shifted by `offset` seconds.
struct OffsetClock final : engine::TimeSource {
    explicit OffsetClock(const engine::TimeSource& device) : base(device) {}
    double Monotonic() const override { return base.Monotonic(); }
    double Unix() const override { return base.Unix() + offset; }
    void Sleep(double) override {}
    const engine::TimeSource& base;
    std::atomic<double> offset{0};
};

class CommsFixture : public testing::Test {
  protected:
    CommsFixture()
        : listener([this](engine::LogChannel, std::string_view message) {
              std::lock_guard lock(logMutex);
              logLines.emplace_back(message);
          }) {
        prefs = std::make_unique<engine::KeyValueSettings>(folder / "prefs.json");
        entry.content = &content;
        entry.prefs = prefs.get();
        entry.device = &device;
        entry.http = &http;
        entry.server = &server;
        entry.SetDynamicData(std::make_shared<DynamicData>());
        entry.Awake(60);
        Content::InitializeParsers(content);
        server.SetCredentialFile(folder / "identity_credential");
        server.SetAttribution(&attribution);
    }

    // The local game server on an ephemeral port, on its own clock, with the test content.
    std::string StartGameServer() {
        gameserver::test::WriteContent(folder / "content");
        gameserver::GameServerOptions options;
        options.database = folder / "state.db";
        options.contentDir = folder / "content";
        options.time = &serverClock;
        options.seed = 7;
        options.rules.newPlayersAreTestUsers = true;
        options.rateLimitPerSecond = 0;
        options.threads = 8;
        game = std::make_unique<gameserver::GameServer>(options);
        std::string error;
        EXPECT_TRUE(game->Start(&error)) << error;
        return game->BaseUrl();
    }

    // Init against `base` (both configured addresses), with the attribution's data already there.
    void InitAgainst(const std::string& base) {
        server.SetConfigSource([base] { return std::optional<ServerConfigValues>({0, base, base}); });
        attribution.Init({});
        server.Init();
    }

    // Steps the clock by `step` until `done`, letting real time pass; false after `realLimit`
    // seconds of real time.
    bool RunUntil(const std::function<bool()>& done, double realLimit = 10, double step = 0.05) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > realLimit)
                return false;
            rt.Step(step);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    // Steps the clock for `seconds` of manual time.
    void RunFor(double seconds, double step = 0.05) {
        const double until = rt.Frame().time + seconds;
        RunUntil([&] { return rt.Frame().time >= until - 1e-9; }, 60, step);
    }

    // Signs in and loads content and profile.
    void ConnectAndLoad() {
        bool connected = false;
        server.StartConnect([&](const ConnectResponse&) { connected = true; });
        ASSERT_TRUE(RunUntil([&] { return server.Status == ServerManagerStatus::DataLoaded; }))
            << "status " << static_cast<int>(server.Status);
        EXPECT_TRUE(connected);
    }

    std::vector<std::string> Log() {
        std::lock_guard lock(logMutex);
        return logLines;
    }
    bool LogHas(const std::string& text) {
        for (const auto& line : Log())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::size_t LogCount(const std::string& text) {
        std::size_t n = 0;
        for (const auto& line : Log())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    engine::Runtime rt{engine::Runtime::Manual};
    test::TempDir tempDir{"dovetide-comms"};
    std::filesystem::path folder = tempDir.Path();
    std::mutex logMutex;
    std::vector<std::string> logLines;
    engine::ScopedLogListener listener;
    OffsetClock serverClock{rt.Time()};
    std::unique_ptr<gameserver::GameServer> game;
    std::unique_ptr<engine::KeyValueSettings> prefs;
    engine::DeviceInfo device{TestDeviceFacts()};
    engine::HttpClient http{rt.Loop()};
    Content content;
    AnalyticsEventLog events{folder / "analytics.jsonl"};
    AttributionService attribution{&events};
    Entry entry{rt};
    ServerManager server{rt.Routines()};
};

}  // namespace comms
