#pragma once
// The boot: takes the client from a cold start (or a re-initialisation) to the point where the main
// screen can open.
//
// Stages of one load: configuration download -> technical-works check -> network check -> version
// check (starts the bundle download) -> Play on the splash screen -> sign-in, content and profile
// -> content check -> completion (the callback given to Load, once per load).
//
// Stops, each a warning popup whose buttons retry the failed step:
//   configuration not downloaded  "warning" / "check_internet_connection"   a new configuration step
//   technical works               "warning_label" / "server_works_in_progress"  a new configuration step
//   no network                    "warning_label" / "no_connection_description"  the network check again
//   version too old               "warning_label" / "update_version"  store page (confirm; the popup
//                                 comes back and Play signs nobody in), quit (cancel)
//   pictures not loaded in 30 s   "not_loaded_content_label" with the ids and the user id   Entry::ReInit
// A configuration download or a version request that gets no answer within ANSWER_TIMEOUT
// seconds shows the no-network popup (its buttons ask again), and so does a sign-in whose loading (sign-in,
// content, profile: the server manager's status) has not moved on for ANSWER_TIMEOUT seconds, so a slow
// server that answers each step is waited for and one that refuses or never answers is told. Its buttons
// start that request again (the sign-in's popup is drawn above the loading screen and unlocks the interface
// while it is up).
//
// The configuration is GET base + "/Configs/Production/DovetideAndroid/{version}/main_config.json";
// it is held process-wide in Config (absent from the start of every load until downloaded).
// Starting a configuration step ends the one still waiting for the end of the load, so each load
// calls its callback exactly once. Main thread only; every routine and timer runs on the loader's
// own host and dies with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MainConfig.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"

struct ConnectResponse;
class AttributionService;
struct AttributionSettings;

class GameInitialLoader {
  public:
    using LoadCallback = std::function<void(float)>;

    static constexpr const char* CONFIG_PATH_FORMAT = "/Configs/{0}/{1}/{2}/main_config.json";
    static constexpr const char* CONFIG_ENVIRONMENT = "Production";
    static constexpr const char* CONFIG_APPLICATION = "DovetideAndroid";
    static constexpr double CONFIG_WAIT_STEP = 0.2;
    static constexpr double CONTENT_CHECK_STEP = 0.5;
    static constexpr double CONTENT_CHECK_TIME = 30;
    static constexpr double ANSWER_TIMEOUT = 20;
    static constexpr double SIGN_IN_WATCH_STEP = 0.1;
    static constexpr int PICTURES_POPUP_ORDER = 11000;  // above the loading screen
    // The page the update popup opens: the game's store page (on the desktop, the project's
    // release page; a build setting).
    static constexpr const char* DEFAULT_STORE_URL = DOVETIDE_STORE_URL;

    // The downloaded main configuration; null until downloaded and from the start of every load.
    // (The process-wide configuration holder of core, under the loader's name.)
    static inline std::shared_ptr<MainConfig>& Config = MainConfigHolder::Current;
    // The player's country code from the version answer.
    static std::string CountryCode;

    bool IsLoadingComplete = false;

    // `configBaseUrl` is the configuration CDN's base address (no trailing slash needed).
    GameInitialLoader(engine::Scheduler& scheduler, std::string configBaseUrl);
    ~GameInitialLoader();
    GameInitialLoader(const GameInitialLoader&) = delete;
    GameInitialLoader& operator=(const GameInitialLoader&) = delete;

    void SetConfigBaseUrl(std::string url) { _configBaseUrl = std::move(url); }
    const std::string& ConfigBaseUrl() const { return _configBaseUrl; }
    void SetStoreUrl(std::string url) { _storeUrl = std::move(url); }
    // The attribution service set up on the first load (none: that step is skipped).
    void SetAttribution(AttributionService* attribution, const AttributionSettings& settings);
    // Run when the sign-in has answered, after the effects manager's Init (the tutorial's Init).
    void SetOnSignedInInit(std::function<void()> init) { _onSignedInInit = std::move(init); }

    // Starts a load; `callback` gets the time of the last stage and runs once, at the end.
    void Load(LoadCallback callback);
    // The sign-in answer (through Entry::OnServerConnected).
    void OnServerConnected(const ConnectResponse& response);
    // Started by the splash screen's Play once the loading screen is in: ServerManager.Connect with
    // Entry::OnServerConnected, watched for ANSWER_TIMEOUT seconds until the profile is loaded.
    void StartSignIn();

    // The version comparison: true when `installed` may run against the server's `actual`, false
    // when it is too old, nothing when the parts it needs are missing.
    static std::optional<bool> IsVersionActual(const std::string& installed, const std::string& actual);
    // The installed application version (the device's, else the build's).
    static std::string ApplicationVersion();

    float CurrentTime() const { return _currentTime; }
    bool IsContentCheckRunning() const { return _contentCheck.IsAlive(); }
    engine::RoutineHost& Host() { return *_host; }

  private:
    engine::Routine ConfigStep();
    void StartConfigStep();
    void CheckServerWorks();
    void CheckNetwork();
    void CheckVersion();
    void OnVersion(const std::string& version, const std::string& countryCode);
    void StartContentCheck();
    void ContentCheckTick();
    void ShowWarning(const std::string& titleKey, const std::string& messageKey,
                     std::function<void()> confirm, std::function<void()> cancel = {}, int orderInLayer = 0);
    void WatchSignIn();
    void ShowSignInTimeout();
    void ShowUpdateRequired();
    void Record();

    std::string _configBaseUrl;
    std::string _storeUrl = DEFAULT_STORE_URL;
    AttributionService* _attribution = nullptr;
    std::unique_ptr<AttributionSettings> _attributionSettings;
    std::function<void()> _onSignedInInit;
    LoadCallback _callback;
    float _currentTime = 0;
    double _countdown = 0;
    std::uint64_t _versionAttempt = 0;
    // The server asks for a newer client: the load goes no further than its popup.
    bool _versionOutdated = false;
    // This load has started the bundle manager (with the version request, not after its answer).
    bool _bundlesStarted = false;
    // The version has answered in this load; Play came before it and its sign-in waits.
    bool _versionAnswered = false;
    bool _signInWaitsForVersion = false;
    engine::RoutineHandle _configStep;
    engine::RoutineHandle _signIn;
    engine::TimerHandle _contentCheck;
    engine::TimerHandle _versionWatch;
    engine::TimerHandle _signInWatch;
    // The sign-in's last step forward: the server manager's status then, and when it was reached.
    std::int32_t _signInStatus = -1;
    double _signInStepAt = 0;
    // Counts sign-in attempts; an answer or a loaded profile that belongs to an attempt the time-out
    // abandoned is ignored, so a late answer cannot complete the boot behind the popup.
    int _signInAttempt = 0;
    engine::Event<>::Subscription _profileLoaded;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    // Declared last: destroyed first, so no routine outlives the members it touches.
    std::unique_ptr<engine::RoutineHost> _host;
};
