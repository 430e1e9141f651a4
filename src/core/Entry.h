#pragma once
// The root object and registry of services. Exactly one is registered for the life of the process:
// it holds the long-lived services, gives the rest of the game static access to them, starts the
// boot when it is created, has the services initialised once the boot completes, and can run the
// whole boot again. It is also the front door of logging and owns the queue that hands work from
// other threads to the main thread.
//
// The registry knows services by their contracts (the interfaces in core/) or by name only: it
// creates none of them and includes none of their folders. The application wires them before the
// root is created (`Awake`), and the loading steps (`loading`, defined by the boot) act on them.
// The accessors read the registered root every time they are called, so nobody needs to (or
// should) keep a service. An accessor returns null while its service is not wired.

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/LogErrorType.h"
#include "engine/loop/FrameLoop.h"

namespace engine {
class Runtime;
class KeyValueSettings;
class DeviceInfo;
class HttpClient;
class AudioSystem;
class Scene;
}  // namespace engine

class UIManager;
class IUIPopupManager;
class ISoundManager;
class IVFXManger;
class IResourceManager;
class ILocalizationManager;
class IShopManager;
class IFBManager;
class IAssetBundleManager;
class ITooltipManager;
class ServerManager;
class IAdsManager;
class IRateUs;
class ITutorialManager;
class GameInitialLoader;
class IEntryLoading;
class SentryLogger;
class PushManager;
class IGameplayManager;
class Content;
class DynamicData;
class MainConfig;
class IQuestManager;
class MainLogger;
class AsyncTool;
struct ConnectResponse;

class Entry {
  public:
    // The wired services (configuration, not owned by the root; the application keeps them alive).
    UIManager* uiManager = nullptr;
    IUIPopupManager* popupManager = nullptr;
    ISoundManager* soundManager = nullptr;
    IVFXManger* vfxManager = nullptr;
    IResourceManager* resourceManager = nullptr;
    ILocalizationManager* locale = nullptr;
    IShopManager* shopManager = nullptr;
    IQuestManager* questManager = nullptr;
    IFBManager* fbManager = nullptr;
    IAssetBundleManager* bundles = nullptr;
    ITooltipManager* tooltips = nullptr;
    ServerManager* server = nullptr;
    IAdsManager* ads = nullptr;
    // The rate-us prompt after a match (the profile feature).
    IRateUs* rateUs = nullptr;
    ITutorialManager* tutorial = nullptr;
    GameInitialLoader* loader = nullptr;
    // The loading steps below run through this (the boot's EntryLoading); unwired, they do nothing
    // but keep IsGameLoaded.
    IEntryLoading* loading = nullptr;
    SentryLogger* sentryLogger = nullptr;
    PushManager* pushManager = nullptr;
    IGameplayManager* gameplayManager = nullptr;
    ::Content* content = nullptr;
    // Platform services the game reaches through the root: the device's key-value settings and the
    // random generator every draw of the game uses (seeded by the application, or by a test).
    engine::KeyValueSettings* prefs = nullptr;
    // Device and application facts, the HTTP client and the audio players of the platform.
    engine::DeviceInfo* device = nullptr;
    engine::HttpClient* http = nullptr;
    engine::AudioSystem* audio = nullptr;
    // The scene every window, popup and effect is built in.
    engine::Scene* scene = nullptr;

    // `runtime` is the frame loop the game runs on; it must outlive the root.
    explicit Entry(engine::Runtime& runtime);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // The creation steps: registers this object as the root (unless another root is registered,
    // in which case this one stays inert and returns false), sets the target frame rate from the
    // screen's refresh rate, keeps running in the background, creates the logger and starts loading.
    bool Awake(int screenRefreshRate);
    bool IsInert() const { return _inert; }

    // The target frame rate for a screen refresh rate: clamped to 30..60.
    static int TargetFrameRateFor(int refreshRate);

    static Entry* Instance();
    static UIManager* UI();
    static IUIPopupManager* Popups();
    static ISoundManager* Sound();
    static IVFXManger* VFX();
    static IResourceManager* Resources();
    static ILocalizationManager* Locale();
    static IShopManager* Shop();
    static IFBManager* FB();
    static IAssetBundleManager* Bundles();
    static ITooltipManager* Tooltips();
    static ServerManager* Server();
    static IAdsManager* Ads();
    static IRateUs* RateUsTrigger();
    static ITutorialManager* Tutorial();
    static ::DynamicData* DynamicData();
    static ::Content* Content();
    static PushManager* Pushes();
    static IGameplayManager* Game();
    // The main configuration held by the boot: null until downloaded and from the start of a reload.
    static MainConfig* Config();
    static IQuestManager* Quests();
    static engine::KeyValueSettings* Prefs();
    static engine::DeviceInfo* Device();
    static engine::HttpClient* Http();
    static engine::AudioSystem* Audio();
    static engine::Scene* GetScene();
    static std::mt19937& Random();

    static bool IsGameLoaded();
    static void SetIsGameLoaded(bool loaded);

    // The loading steps, each through `loading`. ReInit marks the game as not loaded at once;
    // OnCompleteLoading's last step marks it loaded.
    void StartLoading();
    static void ReInit();
    // The sign-in answer, forwarded to the boot.
    static void OnServerConnected(const ConnectResponse& resp);
    static void OnCompleteLoading(float currentTime);
    // The window lost (false) or regained (true) the player's attention: focus, or minimised and
    // restored. Each return from the background runs the loading steps' OnReturnFromBackground
    // (the social SDK's app activation); a focus gained without a loss before it does nothing.
    static void OnApplicationFocus(bool hasFocus);

    static void Log(LogErrorType type, std::string_view message);
    static void Log(std::string_view message, LogErrorType type) { Log(type, message); }
    static void LogFormat(LogErrorType type, std::string_view message, const std::vector<std::string>& args);

    // Callable from any thread: the action runs on the main thread within a frame.
    static void ExecuteInMainThread(std::function<void()> action);

    // 1970-01-01 00:00:00 UTC plus `unixTimeStamp` seconds (fractions kept).
    static DateTime UnixTimeStampToDateTime(double unixTimeStamp);

    // The engine the game runs on, and the shared routine host behind AsyncUtil.
    engine::Runtime& Runtime() const { return _runtime; }
    MainLogger* Logger() const { return _logger.get(); }
    // All 64 bits of `seed` count: a 32-bit seed gives only 2^32 match-id sequences, which
    // collide across installs.
    void SeedRandom(std::uint64_t seed) {
        std::seed_seq words{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
        _random.seed(words);
    }
    // The shared routine host, created on first use ("Async Surogate") and kept as long as the root.
    AsyncTool& SharedAsyncTool();
    // The live-data holder, created by the application with the root (tests make their own).
    void SetDynamicData(std::shared_ptr<::DynamicData> data);

  private:
    engine::Runtime& _runtime;
    std::shared_ptr<::DynamicData> _dynamicData;
    std::unique_ptr<MainLogger> _logger;
    std::mt19937 _random{0x5eedu};
    std::unique_ptr<AsyncTool> _asyncTool;
    engine::FrameSubscription _drain;
    bool _inert = false;
    bool _registered = false;
    bool _inBackground = false;
};
