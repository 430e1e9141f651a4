/*
 * Takes the client from a bare start to a loaded profile whose pictures are all present. Load
 * starts ConfigStep, a routine that downloads the configuration, sets off the checks of server
 * works, network and version, and then waits for IsLoadingComplete before it calls the completion
 * callback. Play enters separately through StartSignIn, which may have to wait for the version;
 * the connect answer and the loaded profile lead to the content check that sets the flag. Problems
 * the player can act on go through ShowWarning, whose buttons repeat a step. Attempt numbers and
 * the _alive token make answers to abandoned requests harmless.
 */
#include "boot/GameInitialLoader.h"

#include <sstream>
#include <utility>

#include "bundles/AssetBundleManagerDovetide.h"
#include "core/Entry.h"
#include "core/ITutorialManager.h"
#include "core/InformPopupData.h"
#include "core/MainLogger.h"
#include "core/StringUtil.h"
#include "core/UIpopupType.h"
#include "data/Content.h"
#include "data/ILocalizationManager.h"
#include "data/LevelData.h"
#include "data/LocalizationManager.h"
#include "data/ProfileData.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/PlatformLog.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Runtime.h"
#include "platform/AttributionService.h"
#include "protocol/ConnectResponse.h"
#include "server/ServerManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UISplashScreenController.h"
#include "vfx/VisualEffectManager.h"

// Static, so it outlives a loader and a reload. It is empty until the first version answer, and
// CheckVersion passes it on in whatever state it is.
std::string GameInitialLoader::CountryCode;

namespace {

// Real seconds since the runtime's clock began, or 0 without an Entry.
float Now() {
    Entry* entry = Entry::Instance();
    return entry ? static_cast<float>(entry->Runtime().Frame().realTime) : 0.0f;
}

// Keeps empty parts, also at the end: getline drops the one after a final separator, so it is
// added back. "1.2." gives "1", "2" and "", while an empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

}  // namespace

GameInitialLoader::GameInitialLoader(engine::Scheduler& scheduler, std::string configBaseUrl)
    : _configBaseUrl(std::move(configBaseUrl)), _host(std::make_unique<engine::RoutineHost>(scheduler)) {}

// The profile subscription and the host's routines and timers call back into this object, so they
// go before the other members. Callbacks held elsewhere, by the server or a popup, are covered by
// _alive, which expires with the loader.
GameInitialLoader::~GameInitialLoader() {
    _profileLoaded.Reset();
    _host.reset();
}

// Keeps a copy of the settings but just the pointer to the service, which must outlive the
// loader's use of it. Init follows in Load, on the first-load branch.
void GameInitialLoader::SetAttribution(AttributionService* attribution, const AttributionSettings& settings) {
    _attribution = attribution;
    _attributionSettings = std::make_unique<AttributionSettings>(settings);
}

// The device's version comes first, the built-in one is the fallback. The same text goes into the
// configuration's address and into the version comparison.
std::string GameInitialLoader::ApplicationVersion() {
    const engine::DeviceInfo* device = Entry::Device();
    if (device && !device->ApplicationVersion().empty()) return device->ApplicationVersion();
    return DOVETIDE_VERSION;
}

// Marks the time of the latest step passed; the last mark is what the completion callback
// receives.
void GameInitialLoader::Record() {
    _currentTime = Now();
}

// --- the load ------------------------------------------------------------------------------------

void GameInitialLoader::Load(LoadCallback callback) {
    // Which levels pass the log follows the configuration once it is there.
    if (Entry* entry = Entry::Instance())
        if (MainLogger* logger = entry->Logger())
            logger->SetMaskSource([]() -> std::optional<std::int32_t> {
                // Asked afresh by the log, so the mask follows each new configuration and there is
                // none while Config is empty.
                if (!Config) return std::nullopt;
                return Config->LoggingType;
            });
    Record();
    auto* locale = dynamic_cast<LocalizationManager*>(Entry::Locale());
    UIManager* ui = Entry::UI();
    // The flag still tells how the previous load ended, since ConfigStep clears it later. A reload
    // after a finished load hides the windows and leaves attribution alone; one asked for by the
    // missing-pictures popup finds the flag false and takes the other branch.
    if (IsLoadingComplete) {
        if (ui) ui->HideAllWindows();
        if (locale) locale->Init();
        if (ui) ui->Init(true);
    } else {
        if (locale) locale->Init();
        if (ui) ui->Init(false);
        Entry::Log(LogErrorType::Debug, "Appsflier init");
        if (_attribution && _attributionSettings) _attribution->Init(*_attributionSettings);
    }
    // Until the new answer is parsed, the log mask and the server's address source see no
    // configuration instead of the previous load's.
    Config.reset();
    // A load that starts behind the curtain (a reload from the pictures-not-loaded popup) shows the
    // splash screen and its Play in the open again.
    if (ui) ui->HideLoadscreen();
    if (ui) ui->GetWindow<UISplashScreenController>();
    // Kept in a member because a retry starts ConfigStep again without passing through Load.
    _callback = std::move(callback);
    StartConfigStep();
}

void GameInitialLoader::StartConfigStep() {
    // The old routine may still be alive: after the server-works popup it sits in its waiting
    // loop. Left running beside the new one, it would call the completion callback a second time.
    _configStep.Kill();
    _configStep = _host->Start(ConfigStep(), {}, "GameInitialLoader.ConfigStep");
}

engine::Routine GameInitialLoader::ConfigStep() {
    // Each download starts the later steps from nothing: the bundles are initialised again, the
    // version must be answered again and a waiting Play is forgotten.
    IsLoadingComplete = false;
    _versionOutdated = false;
    _bundlesStarted = false;
    _versionAnswered = false;
    _signInWaitsForVersion = false;
    Entry::Log(LogErrorType::Info, "Start loading main config");
    Record();
    const std::string url =
        _configBaseUrl + MainLogger::Format(CONFIG_PATH_FORMAT,
                                            {CONFIG_ENVIRONMENT, CONFIG_APPLICATION, ApplicationVersion()});
    // Stays false without an HTTP client, which then ends in the same popup as a failed download.
    bool downloaded = false;
    if (engine::HttpClient* http = Entry::Http()) {
        // A configuration server that holds its answer is a failed download after ANSWER_TIMEOUT
        // seconds on the game's clock (curl's own time-out is a backstop a little later).
        engine::HttpRequest request = engine::HttpRequest::Get(url);
        // Five seconds more than the wait below, so that the game's clock is the one that decides.
        request.timeoutSeconds = ANSWER_TIMEOUT + 5;
        engine::HttpExchange exchange = http->Send(std::move(request));
        const double sentAt = Now();
        // The condition refers to the exchange by address; it lives in the routine's frame and so
        // stays valid across the wait.
        co_await engine::Wait::Until(
            [&exchange, sentAt] { return exchange.Done() || Now() - sentAt >= ANSWER_TIMEOUT; });
        if (!exchange.Done()) {
            // Told as a silent server is at the later steps: the no-network popup, whose buttons
            // download the configuration again.
            exchange.Cancel();
            Entry::LogFormat(LogErrorType::CriticalError, "The main configuration did not come within {0} s",
                             {std::to_string(static_cast<int>(ANSWER_TIMEOUT))});
            ShowWarning("warning_label", "no_connection_description", [this] { StartConfigStep(); });
            co_return;
        }
        const engine::HttpResult result = exchange.Result();
        downloaded = result.Ok();
        if (downloaded) {
            std::string error;
            Config = MainConfig::Parse(result.body, error);
            if (!Config) Entry::Log(LogErrorType::CriticalError, error);
        }
    }
    // A downloaded configuration that cannot be parsed is treated like a failed download, though
    // its parse error has been logged above.
    if (!downloaded || !Config) {
        Entry::Log(LogErrorType::CriticalError, "There is no internet connection");
        ShowWarning("warning", "check_internet_connection", [this] { StartConfigStep(); });
        co_return;
    }
    // This only starts the checks; their answers arrive through callbacks. The routine stays
    // behind as the waiter, even while a popup of a later step is open, and goes on once the
    // content check has set the flag.
    CheckServerWorks();
    while (!IsLoadingComplete) co_await engine::Wait::Seconds(CONFIG_WAIT_STEP);
    // Called through a copy, because a new Load made from inside it would replace _callback.
    LoadCallback callback = _callback;
    if (callback) callback(_currentTime);
}

void GameInitialLoader::CheckServerWorks() {
    Entry::Log(LogErrorType::Debug, "Check technical work on the server");
    if (Config && Config->isServerWorksInProgress) {
        Entry::Log(LogErrorType::CriticalError, "Technical work in progress");
        // The flag is part of the configuration, so trying again has to download that anew.
        // CheckNetwork's popup below repeats just its own check.
        ShowWarning("warning_label", "server_works_in_progress", [this] { StartConfigStep(); });
        return;
    }
    CheckNetwork();
}

void GameInitialLoader::CheckNetwork() {
    const engine::DeviceInfo* device = Entry::Device();
    // Without a device nothing can report the network missing, and the load goes on.
    if (device && !device->IsReachable()) {
        ShowWarning("warning_label", "no_connection_description", [this] { CheckNetwork(); });
        return;
    }
    Record();
    CheckVersion();
}

void GameInitialLoader::CheckVersion() {
    ServerManager* server = Entry::Server();
    if (!server) {
        Entry::Log(LogErrorType::CriticalError, "There is no server manager: the version cannot be checked");
        return;
    }
    // The addresses are read from Config whenever the server asks, so nothing is copied that a new
    // download would make stale.
    server->SetConfigSource([]() -> std::optional<ServerConfigValues> {
        if (!Config) return std::nullopt;
        return ServerConfigValues{Config->ServerType, Config->AndroidProductionServerURL,
                                  Config->AndroidTestServerURL};
    });
    server->Init();
    // What does not need the version's answer starts with its request, so that their round trips
    // overlap: the bundle manager reads the manifest and downloads the main bundles (the country
    // code does not choose them), and the identity sign-in gets the token Play will post. The
    // player still sees the same steps: the splash screen offers Play once the bundles are there,
    // and Play signs in only once the version has passed (StartSignIn).
    if (!_bundlesStarted) {
        // The no-connection popup runs CheckVersion again; the flag keeps that from initialising
        // the bundles twice within one configuration attempt.
        _bundlesStarted = true;
        if (IAssetBundleManager* bundles = Entry::Bundles()) bundles->Initialize(CountryCode);
    }
    server->PrepareSignIn();
    // Ties the answer to this request. If this is attempt 1 and it times out, the watch raises the
    // counter to 2 and the retry becomes 3, so an answer that still carries 1 is dropped.
    const std::uint64_t attempt = ++_versionAttempt;
    _versionWatch.Kill();
    // Started before the request goes out, so that even an immediate answer finds a watch to stop.
    _versionWatch = _host->Delay(
        ANSWER_TIMEOUT,
        [this] {
            ++_versionAttempt;  // a late answer of this attempt is ignored
            // and the request itself is given up: the popup's button asks again, one at a time
            if (ServerManager* server = Entry::Server()) server->CancelVersionRequest();
            ShowWarning("warning_label", "no_connection_description", [this] { CheckVersion(); });
        },
        engine::TimeStream::Real);
    // The server holds the answer's callback and may outlive this loader. The token is tested
    // before any member is touched.
    std::weak_ptr<int> alive = _alive;
    server->GetClientVersionAndCountryCode(
        [this, alive, attempt](const std::string& version, const std::string& countryCode) {
            if (alive.expired() || attempt != _versionAttempt) return;
            _versionWatch.Kill();
            OnVersion(version, countryCode);
        });
}

void GameInitialLoader::OnVersion(const std::string& version, const std::string& countryCode) {
    CountryCode = countryCode;
    _versionAnswered = true;
    if (!_bundlesStarted) {
        _bundlesStarted = true;
        if (IAssetBundleManager* bundles = Entry::Bundles()) bundles->Initialize(CountryCode);
    }
    const std::string installed = ApplicationVersion();
    Entry::LogFormat(LogErrorType::Info, "Client version: {0}, Actual client version: {1}. Country code: {2}",
                     {installed, version, CountryCode});
    // Three outcomes: no value means the versions could not be compared, and the player is let
    // through with a log entry; true goes on; false stops at the update popup.
    const std::optional<bool> actual = IsVersionActual(installed, version);
    if (!actual) {
        Entry::LogFormat(LogErrorType::CriticalError,
                         "Can't parse and check client version, client version = {0}, actual version = {1}",
                         {installed, version});
        // Reads and clears the waiting Play in one step, so it is carried out once.
        if (std::exchange(_signInWaitsForVersion, false)) StartSignIn();
        return;
    }
    if (*actual) {
        Record();
        if (std::exchange(_signInWaitsForVersion, false)) StartSignIn();
        return;
    }
    // From here StartSignIn refuses, until a new configuration step clears the flag.
    _versionOutdated = true;
    ShowUpdateRequired();
    engine::PlatformLog::Error("Not Actual Version!");
}

void GameInitialLoader::ShowUpdateRequired() {
    // An outdated client does not go on: the store page opens and the popup comes back, so the
    // player can only update or quit.
    ShowWarning(
        "warning_label", "update_version",
        [this] {
            if (engine::DeviceInfo* device = Entry::Device()) device->OpenUrl(_storeUrl);
            ShowUpdateRequired();
        },
        [] {
            if (engine::DeviceInfo* device = Entry::Device()) device->Quit();
        },
        PICTURES_POPUP_ORDER);
}

// The first of the major and minor parts that differs decides; the third is compared when both are
// equal. Installed 1.4.0 against 1.3.9 passes at 4 > 3, and 1.3.2 against 1.3.5 fails at 2 >= 5. A
// part missing before the decision gives no value, as in 1.3 against 1.3.0, whereas 2.0 against
// 1.9.9 is settled by its first part. Parts after the third are ignored.
std::optional<bool> GameInitialLoader::IsVersionActual(const std::string& installed,
                                                       const std::string& actual) {
    if (installed.empty() || actual.empty()) return std::nullopt;
    const std::vector<std::string> mine = Split(installed, '.');
    const std::vector<std::string> theirs = Split(actual, '.');
    for (std::size_t i = 0; i < 3; ++i) {
        if (i >= mine.size() || i >= theirs.size()) return std::nullopt;
        const int a = StringUtil::TryToInt(mine[i], 0);
        const int b = StringUtil::TryToInt(theirs[i], 0);
        if (i < 2) {
            if (a != b) return a > b;
        } else {
            return a >= b;
        }
    }
    return std::nullopt;
}

// --- sign-in and the content check ---------------------------------------------------------------

void GameInitialLoader::StartSignIn() {
    if (_versionOutdated) {
        Entry::Log(LogErrorType::CriticalError, "This client version is too old to sign in");
        // Play has put the player behind the curtain; it is lifted and the interface unlocked so
        // that the update popup can be used.
        if (UIManager* ui = Entry::UI()) {
            ui->HideLoadscreen();
            ui->Lock(false);
        }
        return;
    }
    // The bundles no longer wait for the version's answer, so Play can come before it: the
    // sign-in waits for it behind the loading screen (its own time-out popup asks again).
    if (!_versionAnswered) {
        // Just remembered: OnVersion calls this method again once the answer is in.
        _signInWaitsForVersion = true;
        return;
    }
    ServerManager* server = Entry::Server();
    if (!server) {
        Entry::Log(LogErrorType::CriticalError, "There is no server manager: cannot sign in");
        return;
    }
    _signIn.Kill();
    // The answer goes where Entry::OnServerConnected sends it: to this loader.
    std::weak_ptr<int> alive = _alive;
    // The number is checked when the answer comes, so a connect given up by ShowSignInTimeout
    // cannot carry on beside its successor.
    const int attempt = ++_signInAttempt;
    _signIn = server->StartConnect([this, alive, attempt](const ConnectResponse& response) {
        if (!alive.expired() && attempt == _signInAttempt) OnServerConnected(response);
    });
    _signInWatch.Kill();
    // The watch measures from the status the connect has just set, so the first step gets its full
    // time too.
    _signInStatus = static_cast<std::int32_t>(server->Status);
    _signInStepAt = Now();
    _signInWatch = _host->Repeat(
        SIGN_IN_WATCH_STEP, [this] { WatchSignIn(); }, engine::TimeStream::Real);
    // The watch ends when the profile is loaded (StartContentCheck).
}

// The limit applies to each step of the sign-in and not to the whole: a change of status restarts
// the clock, so a slow sign-in that keeps moving is left alone.
void GameInitialLoader::WatchSignIn() {
    ServerManager* server = Entry::Server();
    const auto status = static_cast<std::int32_t>(server ? server->Status : ServerManagerStatus::Idle);
    const double now = Now();
    if (status != _signInStatus) {
        _signInStatus = status;
        _signInStepAt = now;
        return;
    }
    // The small slack lets a tick that falls on the limit count even when rounding puts it
    // slightly below.
    if (now - _signInStepAt < ANSWER_TIMEOUT - 1e-6) return;
    _signInWatch.Kill();
    ShowSignInTimeout();
}

void GameInitialLoader::ShowSignInTimeout() {
    Entry::LogFormat(LogErrorType::CriticalError,
                     "The sign-in has not moved on for {0} s: the player is asked to try again",
                     {std::to_string(static_cast<int>(ANSWER_TIMEOUT))});
    _signIn.Kill();
    ++_signInAttempt;        // a late answer to the abandoned attempt is ignored
    _profileLoaded.Reset();  // and so is the profile it would load
    // The interface is unlocked for the popup's buttons and locked again by the retry. No cancel
    // action is passed, so both buttons try again, after the server's session has been cleared.
    if (UIManager* ui = Entry::UI()) ui->Lock(false);
    ShowWarning(
        "warning_label", "no_connection_description",
        [this] {
            if (UIManager* ui = Entry::UI()) ui->Lock(true);
            if (ServerManager* server = Entry::Server()) server->Clear();
            StartSignIn();
        },
        {}, PICTURES_POPUP_ORDER);
}

void GameInitialLoader::OnServerConnected(const ConnectResponse& response) {
    // The watch tells the player; the log says why.
    if (response.status != 0)
        Entry::LogFormat(LogErrorType::CriticalError, "The server refused the sign-in (status {0})",
                         {std::to_string(response.status)});
    // A refused sign-in runs through the same steps; with no profile following, the watch is still
    // on and brings up the time-out popup.
    Record();
    if (auto* vfx = dynamic_cast<VisualEffectManager*>(Entry::VFX())) vfx->Init();
    if (ITutorialManager* tutorial = Entry::Tutorial()) tutorial->Init();
    if (_onSignedInInit) _onSignedInInit();
    // The previous subscription goes first, so that one loaded profile starts one content check
    // even after several sign-ins.
    _profileLoaded.Reset();
    if (ServerManager* server = Entry::Server())
        _profileLoaded = server->OnCompleteLoadingProfile.Subscribe([this] { StartContentCheck(); });
}

void GameInitialLoader::StartContentCheck() {
    // The profile is there, so the sign-in can no longer stall; from here the countdown limits the
    // wait.
    _signInWatch.Kill();
    _contentCheck.Kill();
    _countdown = CONTENT_CHECK_TIME;
    _contentCheck = _host->Repeat(CONTENT_CHECK_STEP, [this] { ContentCheckTick(); });
}

void GameInitialLoader::ContentCheckTick() {
    // Assumed complete until a picture proves otherwise. The flag is settled before the tick
    // returns, so ConfigStep, which looks between ticks, sees the final value. A profile without
    // levels has nothing to wait for and completes at once.
    IsLoadingComplete = true;
    std::vector<std::string> missing;
    ::Content* content = Entry::Content();
    IAssetBundleManager* bundles = Entry::Bundles();
    std::shared_ptr<ProfileData> profile = content ? content->Profile : nullptr;
    if (profile && profile->Levels) {
        for (const auto& level : *profile->Levels) {
            if (!level || !level->Rounds) continue;
            for (const auto& round : *level->Rounds) {
                if (!round || !round->Pictures) continue;
                for (const PictureData& picture : *round->Pictures) {
                    // Without a bundle manager each picture counts as missing. A picture used in
                    // two rounds is listed twice.
                    if (bundles && bundles->GetLoadingProgressForBundle(picture.ResourceID) >= 1.0f) continue;
                    IsLoadingComplete = false;
                    missing.push_back(picture.ResourceID);
                }
            }
        }
    }
    if (IsLoadingComplete) {
        _contentCheck.Kill();
        Record();
        return;
    }
    // Counts the time down by ticks. With a time of 10 and a step of 0.5, say, the twentieth tick
    // reaches 0 and reports what is missing.
    _countdown -= CONTENT_CHECK_STEP;
    if (_countdown > 0) return;
    std::string ids;
    for (const auto& id : missing) ids += (ids.empty() ? "" : ",") + id;
    if (UIManager* ui = Entry::UI()) ui->Lock(false);
    _contentCheck.Kill();
    ILocalizationManager* locale = Entry::Locale();
    // Without a localization service the key itself becomes the message.
    const std::string format = locale ? locale->Get("not_loaded_content_label") : "not_loaded_content_label";
    std::string message = MainLogger::Format(format, {ids, std::to_string(profile ? profile->UserId : 0)});
    // The texts write a line break as the two characters backslash and n.
    for (std::size_t at; (at = message.find("\\n")) != std::string::npos;) message.replace(at, 2, "\n");
    Entry::Log(LogErrorType::CriticalError, message);
    if (IUIPopupManager* popups = Entry::Popups()) {
        // The message is already localized: the popup shows it as given, under the template's own
        // title.
        InformPopupData data{InformPanel::Warning, "", ""};
        data.messageText = message;
        // Both buttons reload the game. The function goes through Entry and holds nothing of this
        // loader, so it needs no _alive test.
        auto reinit = [](UIBasePopup*) { Entry::ReInit(); };
        popups->ShowPopup(UIpopupType::INFORM, data, 1, reinit, reinit, 0, PICTURES_POPUP_ORDER);
    }
}

// --- popups --------------------------------------------------------------------------------------

void GameInitialLoader::ShowWarning(const std::string& titleKey, const std::string& messageKey,
                                    std::function<void()> confirm, std::function<void()> cancel,
                                    int orderInLayer) {
    // With no popup manager neither action runs, and the step that asked is not repeated from
    // here.
    IUIPopupManager* popups = Entry::Popups();
    if (!popups) {
        Entry::Log(LogErrorType::CriticalError, "There is no popup manager to show " + messageKey);
        return;
    }
    // With no cancel action, dismissing the popup does the same as confirming, so the player is
    // not left in a stopped load. The copy has to be made before confirm is moved away below.
    if (!cancel) cancel = confirm;
    std::weak_ptr<int> alive = _alive;
    // A popup can stay open longer than the loader lives; its buttons then do nothing.
    auto wrap = [alive](std::function<void()> action) {
        return [alive, action](UIBasePopup*) {
            if (!alive.expired() && action) action();
        };
    };
    popups->ShowPopup(UIpopupType::INFORM, InformPopupData{InformPanel::Warning, titleKey, messageKey}, 1,
                      wrap(std::move(confirm)), wrap(std::move(cancel)), 0, orderInLayer);
}
