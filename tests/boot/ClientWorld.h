#pragma once
// The client as it boots, headless, against the local game server: BootWorld's server, root and
// recorded bundle downloads, and everything else (bundle and resource managers, texts, server
// client, interface, features, boot loader) built by the client's own composition, so that a
// wiring fault of the game shows here too. The renderer and the audio device are null ones, the
// clock stepped by hand; there is no input device.

#include <memory>

#include "../bundles/BootWorld.h"
#include "boot/GameComposition.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"
#include "platform/AttributionService.h"
#include "server/ServerManager.h"
#include "sound/SoundManager.h"
#include "ui/UIManager.h"

namespace boot_test {

class ClientWorld : public BootWorld {
  protected:
    void SetUp() override {
        StartServer();
        if (HasFatalFailure()) return;
        auto& options = game.Settings();
        options.contentDir = dir / "content";
        options.dataDir = dir;
        options.bundleCache = dir / "cache";
        options.credentialFile = dir / "credential";
        options.configUrl = server->BaseUrl();
        // The expected texts are read from the same localization the game shows.
        game.Parts().Set<ILocalizationManager>(&locale);
        // Registered before the build, unlike the client's root: Awake would start the boot, which
        // these tests start (and start again) themselves.
        Root();
        game.Build(entry);
        Composition& parts = game.Parts();
        ui = &parts.Need<UIManager>();
        boot = &parts.Need<GameInitialLoader>();
        serverManager = &parts.Need<ServerManager>();
        attribution = &parts.Need<AttributionService>();
        resources = &parts.Need<ResourceManager>();
        manager = &parts.Need<AssetBundleManagerDovetide>();
        // No attribution data ever arrives here: without this, every sign-in would first wait out
        // the conversion data's budget. The tests of that wait hand the attribution back.
        serverManager->SetAttribution(nullptr);
    }

    GameComposition::Platform Platform() {
        GameComposition::Platform platform;
        platform.runtime = &rt;
        platform.scene = &scene;
        platform.renderer = &renderer;
        platform.audio = &audio;
        platform.sprites = &sprites;
        platform.http = &http;
        platform.bundleFetcher = RecordingFetcher();
        return platform;
    }

    engine::FontLibrary fonts;
    engine::NullRenderer renderer{{540, 960}};
    engine::SpriteRegistry sprites{renderer};
    // The audio, and a test's own sound manager on it, outlive the scene, whose nodes hold players
    // made on them (the curtain's sound source, the splash's sounds).
    engine::NullAudioBackend* audioBackend = new engine::NullAudioBackend;
    engine::AudioSystem audio{std::unique_ptr<engine::AudioBackend>(audioBackend), rt.GetClock()};
    std::unique_ptr<SoundManager> sound;
    engine::Scene scene{engine::SceneOptions{{1080, 1920}, &fonts, &sprites}};
    engine::ScenePresenter presenter{rt.Loop(), scene, renderer};
    GameComposition game{Platform(), {}};
    engine::TemplateRegistry& templates = game.Templates();
    UIManager* ui = nullptr;
    GameInitialLoader* boot = nullptr;
    ServerManager* serverManager = nullptr;
    AttributionService* attribution = nullptr;
};

}  // namespace boot_test
