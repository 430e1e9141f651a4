#pragma once
// The game's services, built over the platform and handed to the root: the local game server
// (unless the client was pointed at another one), bundles, resources, localization, sound,
// effects, the interface, the server client with its sign-in and analytics stand-ins, and the boot.
// Destroyed before the root and the platform.

#include <filesystem>
#include <memory>
#include <string>

#include "app/ClientPlatform.h"
#include "app/CommandLine.h"
#include "engine/bundle/BundleLoader.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Templates.h"

class Entry;
class AssetBundleManagerDovetide;
class ResourceManager;
class LocalizationManager;
class SoundManager;
class VisualEffectManager;
class UIManager;
class UILoadingScreen;
class TooltipManager;
class ServerManager;
class FacebookManager;
class AnalyticsEventLog;
class AttributionService;
class CloudAnalytics;
class GameInitialLoader;
class LocalRewardedVideo;
class AdsManager;
class PushManager;
class RateUs;
class GameplayManager;
class ShopManager;
class QuestManager;
class TutorialManager;
class Autoplay;
class EntryLoading;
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
    GameplayManager* Gameplay() const { return _gameplay.get(); }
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
    static constexpr const char* LOCAL_SERVER_CREDENTIAL = "local-game-server";

    CommandLine _cmd;
    ClientPlatform& _platform;
    std::string _configUrl;
    engine::TemplateRegistry _templates;
    std::unique_ptr<gameserver::GameServer> _server;
    std::unique_ptr<engine::BundleLoader> _bundleLoader;
    std::unique_ptr<AssetBundleManagerDovetide> _bundles;
    std::unique_ptr<ResourceManager> _resources;
    std::unique_ptr<LocalizationManager> _locale;
    std::unique_ptr<SoundManager> _sound;
    std::unique_ptr<AnalyticsEventLog> _events;
    std::unique_ptr<AttributionService> _attribution;
    std::unique_ptr<CloudAnalytics> _cloud;
    std::unique_ptr<FacebookManager> _fb;
    std::unique_ptr<ServerManager> _serverManager;
    std::unique_ptr<LocalRewardedVideo> _video;
    std::unique_ptr<AdsManager> _ads;
    std::unique_ptr<PushManager> _push;
    std::unique_ptr<RateUs> _rateUs;
    std::unique_ptr<GameInitialLoader> _loader;
    std::unique_ptr<ShopManager> _shop;
    std::unique_ptr<QuestManager> _quests;
    std::unique_ptr<GameplayManager> _gameplay;
    std::unique_ptr<Autoplay> _autoplay;
    int _completedMatches = 0;
    double _nextScreenshot = 0;
    int _screenshotIndex = 0;
    std::unique_ptr<EntryLoading> _loading;
    engine::Node* _uiNode = nullptr;
    UIManager* _ui = nullptr;
    UILoadingScreen* _curtain = nullptr;
    std::unique_ptr<TooltipManager> _tooltips;
    std::unique_ptr<VisualEffectManager> _vfx;
    std::unique_ptr<TutorialManager> _tutorial;
    engine::FrameSubscription _frame;
    bool _playPressed = false;
    bool _bundledArtLoaded = false;
    bool _curtainSounds = false;
    bool _localServer = false;
};
