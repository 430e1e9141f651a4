#pragma once
// A headless client world on a hand-stepped clock against the local game server: a copy of the
// generated content (so a test may change what the server serves), the server on an ephemeral
// loopback port, the root with device facts, HTTP, settings, the bundle manager over a cache of
// the test's own (every fetched address is recorded), the resource manager and the localization.
// The interface and the boot are added by the boot tests; ClientWorld (tests/boot) builds them, with
// the bundle and resource managers, through the client's own composition instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "boot/GameInitialLoader.h"
#include "bundles/AssetBundleManagerDovetide.h"
#include "core/Entry.h"
#include "core/MainConfig.h"
#include "data/Content.h"
#include "data/LocalizationManager.h"
#include "data/ResourceManager.h"
#include "engine/bundle/HttpBundleFetcher.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/PlatformLog.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/KeyValueSettings.h"
#include "gameserver/GameServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace boot_test {

namespace fs = std::filesystem;

using LogCapture = test::LogCapture;

class BootWorld : public ::testing::Test {
  protected:
    BootWorld() {
        fs::copy(DOVETIDE_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        bundlesDir = dir / "content" / "bundles" / ("android-" + std::string(DOVETIDE_VERSION));
        GameInitialLoader::Config.reset();
    }
    ~BootWorld() override {
        ownedManager.reset();
        loader.reset();
        server.reset();
        GameInitialLoader::Config.reset();
    }

    void SetUp() override {
        StartServer();
        ownedResources = std::make_unique<ResourceManager>(rt, dir / "content" / "packaged");
        resources = ownedResources.get();
        entry.locale = &locale;
        entry.resourceManager = resources;
        Root();
        NewManager();
    }

    // The root's platform facts, and the root registered.
    void Root() {
        entry.device = &device;
        entry.http = &http;
        entry.prefs = &prefs;
        entry.content = &content;
        entry.Awake(60);
        Content::InitializeParsers(content);
    }

    // Fetches over HTTP (or where routeUrl sends it), recording each bundle's name.
    engine::BundleFetcher RecordingFetcher() {
        return [this](const std::string& url) {
            fetched.push_back(url.substr(url.rfind('/') + 1));
            return httpFetcher(routeUrl ? routeUrl(url) : url);
        };
    }

    void StartServer() {
        gameserver::GameServerOptions options;
        options.database = dir / "state.db";
        options.contentDir = dir / "content";
        options.seed = 7;
        options.rateLimitPerSecond = 0;
        // These worlds report a whole match within a few frames, the finds in the pictures' reports.
        options.rules.findFloorSeconds = 0;
        options.threads = 16;
        options.flags = flags;
        options.minClientVersion = minClientVersion;
        server = std::make_unique<gameserver::GameServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }

    // A fresh manager over the same cache, as a new run of the client would have.
    void NewManager() {
        entry.bundles = nullptr;
        ownedManager.reset();
        loader = std::make_unique<engine::BundleLoader>(dir / "cache", RecordingFetcher());
        ownedManager = std::make_unique<AssetBundleManagerDovetide>(rt.Routines(), *loader);
        manager = ownedManager.get();
        entry.bundles = manager;
        fetched.clear();
    }

    // The configuration the server serves, as the boot would have it.
    void UseServedConfig() {
        std::string error;
        auto text = engine::ReadFileBytes(dir / "content" / "server" / "main_config.json");
        ASSERT_TRUE(text);
        GameInitialLoader::Config = MainConfig::Parse(std::string(text->begin(), text->end()), error);
        ASSERT_TRUE(GameInitialLoader::Config) << error;
        GameInitialLoader::Config->AndroidProductionBundleURL = server->BaseUrl() + "/bundles/";
        GameInitialLoader::Config->AndroidProductionServerURL = server->BaseUrl();
    }

    // Runs frames of `frame` seconds until `done` holds; false after `maxFrames` frames.
    template <class F>
    bool StepUntil(F done, int maxFrames = 6000, double frame = 1.0 / 30) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            http.WaitForActivity(0.002);
            rt.Step(frame);
        }
        return done();
    }
    void StepFor(double seconds, double frame = 1.0 / 30) {
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            http.WaitForActivity(0.001);
            rt.Step(frame);
        }
    }
    int Fetches(const std::string& name) const {
        int n = 0;
        for (const auto& f : fetched) n += f == name;
        return n;
    }
    bool MainBundlesLoaded() { return manager->Initialized() && manager->LoadProgress() >= 1.0f; }

    test::TempDir tempDir{"dovetide-boot"};
    fs::path dir = tempDir.Path();
    fs::path bundlesDir;
    gameserver::ConfigFlags flags;
    std::string minClientVersion = "0.0.0";
    std::unique_ptr<gameserver::GameServer> server;

    engine::Runtime rt{engine::Runtime::Manual};
    engine::DeviceInfo device{[] {
        engine::DeviceFacts facts;
        facts.applicationVersion = DOVETIDE_VERSION;
        facts.deviceModel = "test";
        facts.operatingSystem = "test";
        return facts;
    }()};
    engine::HttpClient http{rt.Loop()};
    engine::KeyValueSettings prefs{dir / "settings.json"};
    Content content;
    LocalizationManager locale{dir / "content" / "packaged"};
    std::unique_ptr<ResourceManager> ownedResources;
    ResourceManager* resources = nullptr;
    Entry entry{rt};
    engine::BundleFetcher httpFetcher = engine::MakeHttpFetcher(http);
    std::vector<std::string> fetched;
    // When set, bundle addresses are fetched from where it sends them (a scripted server).
    std::function<std::string(const std::string&)> routeUrl;
    std::unique_ptr<engine::BundleLoader> loader;
    std::unique_ptr<AssetBundleManagerDovetide> ownedManager;
    AssetBundleManagerDovetide* manager = nullptr;
    LogCapture log;
};

}  // namespace boot_test
