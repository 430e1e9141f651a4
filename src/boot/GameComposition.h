#pragma once
// The game's composition: the one list of the client's features and the services the boot builds
// around them. The client, the test worlds and the benches all build the game through it; a test
// picks stand-ins through the composition's own options (Parts().Set<T>(standIn) before Build),
// not by wiring services itself.
//
// Construction registers, in this order, every feature's templates, popups and window
// controllers (RegisterFeatures); Build then creates the services, in order:
//   bundles, resources, texts, sound; the analytics stand-ins, the server client and the social
//   sign-in; the interface (window manager, curtain, tooltips, effects);
//   the features' services (shop, quests, rate-us and text input, gameplay, tutorial);
//   rewarded videos and ads, push notifications, the boot's loader and loading steps, the live
//   data;
// and hands each to `entry`. Destruction (or Teardown) first removes the interface's node from the
// scene (its windows and popups hold the features' services), then takes the rest back in reverse
// order of creation: Entry's slots emptied, objects destroyed.
//
// Stand-ins the boot itself honours: a ServerManager (set it to use a test's own, pointed at a
// scripted server), an ILocalizationManager, an ISoundManager; those of the features are named in
// their headers (an ITutorialManager, an IShopManager, ...).

#include <filesystem>
#include <memory>
#include <string>

#include "engine/bundle/BundleLoader.h"
#include "engine/scene/Templates.h"
#include "ui/Composition.h"

class Entry;
class UIManager;
namespace engine {
class AudioSystem;
class HttpClient;
class InputSystem;
class Renderer;
class Runtime;
class Scene;
class SpriteRegistry;
}  // namespace engine

class GameComposition {
  public:
    // What the game stands on: the client's platform, or a test's null renderer and stepped clock.
    struct Platform {
        engine::Runtime* runtime = nullptr;
        engine::Scene* scene = nullptr;
        engine::Renderer* renderer = nullptr;  // null: no screenshots, no textures
        engine::AudioSystem* audio = nullptr;
        engine::InputSystem* input = nullptr;
        engine::SpriteRegistry* sprites = nullptr;
        engine::HttpClient* http = nullptr;  // null: no bundle downloads (unless bundleFetcher)
        // Where bundles come from; empty: over `http`. A test routes or records the downloads here.
        engine::BundleFetcher bundleFetcher;
    };
    struct Options {
        std::filesystem::path contentDir;      // "packaged" below it holds the built-in content
        std::filesystem::path dataDir;         // bundles, credential, analytics log
        std::filesystem::path bundleCache;     // empty: "bundles" under dataDir
        std::filesystem::path credentialFile;  // empty: "identity_credential" under dataDir
        std::string configUrl;                 // the configuration CDN's and the game server's base
        // The embedded server listens on a new port at every start: its players' credential is kept
        // under a name of its own (LOCAL_SERVER_CREDENTIAL), not under its address.
        bool localServer = false;
        std::string socialAccount;
    };
    static constexpr const char* LOCAL_SERVER_CREDENTIAL = "local-game-server";

    // Every feature's registration, in the client's order.
    static void RegisterFeatures(Composition& composition);

    GameComposition(Platform platform, Options options);
    ~GameComposition();
    GameComposition(const GameComposition&) = delete;
    GameComposition& operator=(const GameComposition&) = delete;

    // The options, for a builder that learns them only after construction (a test's server
    // address, say); changes after Build have no effect.
    Options& Settings() { return _options; }
    // Set stand-ins here before Build; find the built services here after it.
    Composition& Parts() { return _composition; }
    engine::TemplateRegistry& Templates() { return _templates; }
    void Build(Entry& entry);
    void Teardown() { _composition.Teardown(); }

    UIManager* UI() const;

  private:
    void BuildServices(Composition& c);
    void BuildInterface(Composition& c);
    void BuildLast(Composition& c);

    Platform _platform;
    Options _options;
    engine::TemplateRegistry _templates;
    Composition _composition{_templates};
};
