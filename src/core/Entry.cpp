/*
 * Keeps one registered root in a static pointer and routes the static accessors, logging and
 * loading steps through it. Awake registers the root, subscribes the main-thread queue to the
 * frame loop, creates the logger and only then starts loading, so services must be wired before it
 * runs. The loaded flag and the action queue are process-wide statics beside the root, while the
 * logger, routine host and live data belong to it. Calls made without a root return null, do
 * nothing or use a fallback.
 */
#include "core/Entry.h"

#include <algorithm>
#include <mutex>

#include "core/AsyncTool.h"
#include "core/IEntryLoading.h"
#include "core/MainConfig.h"
#include "core/MainLogger.h"
#include "core/SentryLogger.h"
#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"

namespace {
// Set by Awake and cleared when that same root is destroyed; callers must expect null outside that
// span.
Entry* s_instance = nullptr;
bool s_isGameLoaded = false;

// The queue of actions for the main thread lives for the whole process, so an action posted
// before or between roots is kept until a root drains it.
engine::MainThreadQueue& Actions() {
    // Built on the first call, which C++ makes thread-safe for a local static, so another thread
    // may post before any root exists.
    static engine::MainThreadQueue actions;
    return actions;
}
}  // namespace

Entry::Entry(engine::Runtime& runtime) : _runtime(runtime) {}

void Entry::SetDynamicData(std::shared_ptr<::DynamicData> data) {
    // Replacing the holder drops the root's share, so a raw pointer taken earlier from
    // DynamicData() can dangle unless someone else still owns the old one.
    _dynamicData = std::move(data);
}

AsyncTool& Entry::SharedAsyncTool() {
    if (!_asyncTool) _asyncTool = std::make_unique<AsyncTool>(_runtime.Routines(), AsyncTool::SURROGATE_NAME);
    return *_asyncTool;
}

Entry::~Entry() {
    // Goes first, while s_instance is still set, so whatever its destruction runs can still reach
    // the root through Entry.
    _asyncTool.reset();
    // An inert second root fails this test, so destroying it leaves the real registration and the
    // loaded flag untouched.
    if (_registered && s_instance == this) {
        s_instance = nullptr;
        s_isGameLoaded = false;
    }
}

int Entry::TargetFrameRateFor(int refreshRate) {
    // A 144 Hz screen gives 60, 50 Hz stays 50, and a reported 0 gives 30.
    return std::clamp(refreshRate, 30, 60);
}

bool Entry::Awake(int screenRefreshRate) {
    if (s_instance && s_instance != this) {
        // A second root removes itself and starts nothing.
        _inert = true;
        engine::PlatformLog::Warning("A second root object was created; it stays inert");
        return false;
    }
    s_instance = this;
    _registered = true;
    // The handler captures nothing and reads only the static queue, so it depends on no member of
    // the root.
    _drain = _runtime.Loop().On(engine::FramePhase::MainThread,
                                [](const engine::FrameContext&) { Actions().Drain(); });
    _runtime.Loop().SetTargetFrameRate(TargetFrameRateFor(screenRefreshRate));
    // A desktop process keeps running when its window loses focus: nothing to switch (the
    // platform reports focus changes through OnApplicationFocus).
    _logger = std::make_unique<MainLogger>(sentryLogger);
    // Must stay last: loading may already use the registered root, the queue and the logger set up
    // above.
    StartLoading();
    return true;
}

void Entry::OnApplicationFocus(bool hasFocus) {
    Entry* entry = Instance();
    if (!entry) return;
    if (!hasFocus) {
        // Remembers the loss, so repeated losses followed by one gain lead to a single return
        // call.
        entry->_inBackground = true;
        return;
    }
    if (!entry->_inBackground) return;
    // Cleared before the call, so a second focus gain without a new loss stops at the check above.
    entry->_inBackground = false;
    if (entry->loading) entry->loading->OnReturnFromBackground();
}

void Entry::StartLoading() {
    if (loading) loading->StartLoading();
}

void Entry::ReInit() {
    // Runs even without a root or loading steps, and before the reload begins, so IsGameLoaded()
    // is already false while the boot runs again.
    SetIsGameLoaded(false);
    if (s_instance && s_instance->loading) s_instance->loading->ReInit();
}

void Entry::OnServerConnected(const ConnectResponse& resp) {
    if (s_instance && s_instance->loading) s_instance->loading->OnServerConnected(resp);
}

void Entry::OnCompleteLoading(float currentTime) {
    if (s_instance && s_instance->loading) s_instance->loading->OnCompleteLoading(currentTime);
}

Entry* Entry::Instance() {
    return s_instance;
}

UIManager* Entry::UI() {
    return s_instance ? s_instance->uiManager : nullptr;
}
IUIPopupManager* Entry::Popups() {
    return s_instance ? s_instance->popupManager : nullptr;
}
ISoundManager* Entry::Sound() {
    return s_instance ? s_instance->soundManager : nullptr;
}
IVFXManger* Entry::VFX() {
    return s_instance ? s_instance->vfxManager : nullptr;
}
IResourceManager* Entry::Resources() {
    return s_instance ? s_instance->resourceManager : nullptr;
}
ILocalizationManager* Entry::Locale() {
    return s_instance ? s_instance->locale : nullptr;
}
IShopManager* Entry::Shop() {
    return s_instance ? s_instance->shopManager : nullptr;
}
IFBManager* Entry::FB() {
    return s_instance ? s_instance->fbManager : nullptr;
}
IAssetBundleManager* Entry::Bundles() {
    return s_instance ? s_instance->bundles : nullptr;
}
ITooltipManager* Entry::Tooltips() {
    return s_instance ? s_instance->tooltips : nullptr;
}
ServerManager* Entry::Server() {
    return s_instance ? s_instance->server : nullptr;
}
IAdsManager* Entry::Ads() {
    return s_instance ? s_instance->ads : nullptr;
}
IRateUs* Entry::RateUsTrigger() {
    return s_instance ? s_instance->rateUs : nullptr;
}
ITutorialManager* Entry::Tutorial() {
    return s_instance ? s_instance->tutorial : nullptr;
}
PushManager* Entry::Pushes() {
    return s_instance ? s_instance->pushManager : nullptr;
}
IGameplayManager* Entry::Game() {
    return s_instance ? s_instance->gameplayManager : nullptr;
}
Content* Entry::Content() {
    return s_instance ? s_instance->content : nullptr;
}

DynamicData* Entry::DynamicData() {
    return s_instance ? s_instance->_dynamicData.get() : nullptr;
}
IQuestManager* Entry::Quests() {
    return s_instance ? s_instance->questManager : nullptr;
}
MainConfig* Entry::Config() {
    // Read from the boot's holder rather than the root, so the answer does not depend on a root
    // being registered.
    return MainConfigHolder::Current.get();
}
engine::KeyValueSettings* Entry::Prefs() {
    return s_instance ? s_instance->prefs : nullptr;
}
engine::DeviceInfo* Entry::Device() {
    return s_instance ? s_instance->device : nullptr;
}
engine::HttpClient* Entry::Http() {
    return s_instance ? s_instance->http : nullptr;
}
engine::AudioSystem* Entry::Audio() {
    return s_instance ? s_instance->audio : nullptr;
}
engine::Scene* Entry::GetScene() {
    return s_instance ? s_instance->scene : nullptr;
}

std::mt19937& Entry::Random() {
    // The root's own generator is the one SeedRandom reseeds; draws from the fallback neither
    // advance it nor are affected by that seed.
    if (s_instance) return s_instance->_random;
    static std::mt19937 fallback{0x5eedu};  // only before a root exists: still seeded, never from the clock
    return fallback;
}

bool Entry::IsGameLoaded() {
    return s_isGameLoaded;
}
void Entry::SetIsGameLoaded(bool loaded) {
    s_isGameLoaded = loaded;
}

void Entry::Log(LogErrorType type, std::string_view message) {
    // The logger is created late in Awake, so a registered root can still lack one; both
    // conditions are needed.
    if (s_instance && s_instance->_logger) {
        s_instance->_logger->Log(type, message);
        return;
    }
    // Before the root exists, messages still reach the platform log, unfiltered.
    MainLogger(nullptr).Log(type, message);
}

void Entry::LogFormat(LogErrorType type, std::string_view message, const std::vector<std::string>& args) {
    if (s_instance && s_instance->_logger) {
        s_instance->_logger->LogFormat(type, message, args);
        return;
    }
    MainLogger(nullptr).LogFormat(type, message, args);
}

void Entry::ExecuteInMainThread(std::function<void()> action) {
    Actions().Post(std::move(action));
}

DateTime Entry::UnixTimeStampToDateTime(double unixTimeStamp) {
    // The double-based duration keeps fractions: 1.5 becomes one and a half seconds after the
    // epoch.
    return DateTime(std::chrono::duration<double>(unixTimeStamp));
}
