#include "core/Entry.h"

#include <algorithm>
#include <mutex>

#include "core/AsyncTool.h"
#include "core/AsyncUtil.h"
#include "core/GameInitialLoader.h"
#include "core/MainConfig.h"
#include "core/MainLogger.h"
#include "core/SentryLogger.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/LocalizationManager.h"
#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"
#include "platform/IFBManager.h"
#include "server/ServerManager.h"
#include "sound/ISoundManager.h"
#include "ui/UIMainScreenController.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"

namespace {
Entry* s_instance = nullptr;
bool s_isGameLoaded = false;

// The queue of actions for the main thread lives for the whole process, so an action posted
// before or between roots is kept until a root drains it.
engine::MainThreadQueue& Actions() {
    static engine::MainThreadQueue actions;
    return actions;
}
}  // namespace

Entry::Entry(engine::Runtime& runtime) : _runtime(runtime), _dynamicData(std::make_shared<::DynamicData>()) {}

AsyncTool& Entry::SharedAsyncTool() {
    if (!_asyncTool) _asyncTool = std::make_unique<AsyncTool>(_runtime.Routines(), AsyncTool::SURROGATE_NAME);
    return *_asyncTool;
}

Entry::~Entry() {
    _asyncTool.reset();
    if (_registered && s_instance == this) {
        s_instance = nullptr;
        s_isGameLoaded = false;
    }
}

int Entry::TargetFrameRateFor(int refreshRate) {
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
    _drain = _runtime.Loop().On(engine::FramePhase::MainThread,
                                [](const engine::FrameContext&) { Actions().Drain(); });
    _runtime.Loop().SetTargetFrameRate(TargetFrameRateFor(screenRefreshRate));
    // A desktop process keeps running when its window loses focus: nothing to switch (the
    // platform reports focus changes through OnApplicationFocus).
    _logger = std::make_unique<MainLogger>(sentryLogger);
    StartLoading();
    return true;
}

void Entry::OnApplicationFocus(bool hasFocus) {
    Entry* entry = Instance();
    if (!entry) return;
    if (!hasFocus) {
        entry->_inBackground = true;
        return;
    }
    if (!entry->_inBackground) return;
    entry->_inBackground = false;
    if (IFBManager* fb = FB()) fb->InitFB({});
}

void Entry::StartLoading() {
    if (content) {
        content->Profile->LeagueEnabled = false;
        Content::InitializeParsers(*content);
    }
    if (loader) loader->Load([](float currentTime) { Entry::OnCompleteLoading(currentTime); });
}

void Entry::ReInit() {
    SetIsGameLoaded(false);
    if (auto* s = Server()) s->Clear();
    if (s_instance && s_instance->loader)
        s_instance->loader->Load([](float currentTime) { Entry::OnCompleteLoading(currentTime); });
}

void Entry::OnServerConnected(const ConnectResponse& resp) {
    if (s_instance && s_instance->loader) s_instance->loader->OnServerConnected(resp);
}

void Entry::OnCompleteLoading(float /*currentTime*/) {
    if (auto* fb = FB()) fb->SendEvent("finishLoadingResources");
    if (auto* popups = Popups()) popups->HideAll();
    if (auto* sound = Sound()) sound->Init();
    if (auto* c = Content()) c->ParsePlayerSettings();
    // Advertising, the shop, quests and push notifications join here as they are built.
    if (auto* localization = dynamic_cast<LocalizationManager*>(Locale())) {
        AsyncUtil::Execute(localization->UpdateLocalization());
    }
    if (auto* ui = UI()) {
        ui->HideAllWindows();
        ui->GetWindow<UIMainScreenController>();
        ui->HideLoadscreen();
    }
    if (auto* server = Server()) server->StartServerSync();
    Log(LogErrorType::Info, "Game was succesfully loaded");
    SetIsGameLoaded(true);
}

Entry* Entry::Instance() {
    return s_instance;
}

#define DOVETIDE_ACCESSOR(Type, Name, field)             \
    Type* Entry::Name() {                                \
        return s_instance ? s_instance->field : nullptr; \
    }
DOVETIDE_ACCESSOR(UIManager, UI, uiManager)
DOVETIDE_ACCESSOR(UIPopupManager, Popups, popupManager)
DOVETIDE_ACCESSOR(ISoundManager, Sound, soundManager)
DOVETIDE_ACCESSOR(IVFXManger, VFX, vfxManager)
DOVETIDE_ACCESSOR(IResourceManager, Resources, resourceManager)
DOVETIDE_ACCESSOR(ILocalizationManager, Locale, locale)
DOVETIDE_ACCESSOR(IShopManager, Shop, shopManager)
DOVETIDE_ACCESSOR(IFBManager, FB, fbManager)
DOVETIDE_ACCESSOR(AssetBundleManagerDovetide, Bundles, bundles)
DOVETIDE_ACCESSOR(ITooltipManager, Tooltips, tooltips)
DOVETIDE_ACCESSOR(ServerManager, Server, server)
DOVETIDE_ACCESSOR(IAdsManager, Ads, ads)
DOVETIDE_ACCESSOR(TutorialManager, Tutorial, tutorial)
DOVETIDE_ACCESSOR(PushManager, Pushes, pushManager)
DOVETIDE_ACCESSOR(IGameplayManager, Game, gameplayManager)
DOVETIDE_ACCESSOR(Content, Content, content)
#undef DOVETIDE_ACCESSOR

DynamicData* Entry::DynamicData() {
    return s_instance ? s_instance->_dynamicData.get() : nullptr;
}
QuestManager* Entry::Quests() {
    return s_instance ? s_instance->questManager.get() : nullptr;
}
MainConfig* Entry::Config() {
    return GameInitialLoader::Config.get();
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
    return DateTime(std::chrono::duration<double>(unixTimeStamp));
}
