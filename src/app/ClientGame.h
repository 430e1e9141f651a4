#pragma once
// The client program over the platform: the local game server (unless the client was pointed at
// another one), the game's composition (boot/GameComposition.h) built on the platform and handed
// to the root, the simulated player, and the command line's per-frame chores (autostart,
// periodic screenshots, the bundled art). Destroyed before the root and the platform.

#include <filesystem>
#include <memory>
#include <string>

#include "app/ClientPlatform.h"
#include "app/CommandLine.h"
#include "engine/loop/FrameLoop.h"

class Entry;
class AssetBundleManagerDovetide;
class ResourceManager;
class UIManager;
class UILoadingScreen;
class GameplayManager;
class GameComposition;
class Autoplay;
namespace gameserver {
class GameServer;
}

class ClientGame {
  public:
    // Null (with the reason logged) when the embedded server cannot start.
    static std::unique_ptr<ClientGame> Create(const CommandLine& cmd, ClientPlatform& platform, Entry& entry);
    ~ClientGame();

    // The configuration CDN's base address the boot downloads from.
    const std::string& ConfigUrl() const { return _configUrl; }
    UIManager* UI() const { return _ui; }
    GameplayManager* Gameplay() const { return _gameplay; }
    // Matches whose completion the server has accepted in this run.
    int CompletedMatches() const { return _completedMatches; }
    // The simulated player found nothing to do in a running tutorial for too long.
    bool AutoplayStuck() const;

  private:
    ClientGame(const CommandLine& cmd, ClientPlatform& platform);
    bool Build(Entry& entry);
    void OnFrame();
    void PressPlayWhenOffered();
    void LoadBundledArt();
    void TakePeriodicScreenshot();
    // The curtain's clips come with the bundles' sounds, once the resources know them.
    void GiveCurtainItsSounds();

    static constexpr const char* CURTAIN_SOUND = "slide";

    CommandLine _cmd;
    ClientPlatform& _platform;
    std::string _configUrl;
    std::unique_ptr<gameserver::GameServer> _server;
    // The game itself; torn down before the embedded server stops.
    std::unique_ptr<GameComposition> _game;
    std::unique_ptr<Autoplay> _autoplay;
    AssetBundleManagerDovetide* _bundles = nullptr;
    ResourceManager* _resources = nullptr;
    UIManager* _ui = nullptr;
    UILoadingScreen* _curtain = nullptr;
    GameplayManager* _gameplay = nullptr;
    int _completedMatches = 0;
    double _nextScreenshot = 0;
    int _screenshotIndex = 0;
    engine::FrameSubscription _frame;
    bool _playPressed = false;
    bool _bundledArtLoaded = false;
    bool _curtainSounds = false;
    bool _localServer = false;
};
