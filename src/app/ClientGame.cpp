/*
 * Assembles the client on top of the given platform and takes it apart again. Build starts a local
 * game server when no address was given and the client has one, creates the services, interface,
 * match and boot objects so that each finds what it needs, and then publishes raw pointers on the
 * Entry while ownership stays here. From then on OnFrame does the work that must wait for loading:
 * bundled art, curtain sounds, the automatic Play press, and also periodic screenshots. The
 * destructor stops the frame callback first and releases users before the things they use.
 */
#include "app/ClientGame.h"

#include <cstdio>

#include "app/Autoplay.h"
#include "boot/EntryLoading.h"
#include "boot/GameInitialLoader.h"
#include "bundles/AssetBundleManagerDovetide.h"
#include "collection/CollectionTemplates.h"
#include "collection/ShopManager.h"
#include "collection/ShopTemplates.h"
#include "core/Entry.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/LocalizationManager.h"
#include "data/ResourceManager.h"
#include "engine/anim/AnimationAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/bundle/HttpBundleFetcher.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/PlatformLog.h"
#include "match/GameData.h"
#include "match/GameplayManager.h"
#include "match/MatchTemplates.h"
#include "match/PictureLayout.h"
#include "match/UIGameScreenController.h"
#include "platform/AdsManager.h"
#include "platform/AnalyticsEventLog.h"
#include "platform/AttributionService.h"
#include "platform/CloudAnalytics.h"
#include "platform/FacebookManager.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/PushManager.h"
#include "profile/ProfileTemplates.h"
#include "profile/RateUs.h"
#include "profile/UIInputField.h"
#include "progression/ProgressionTemplates.h"
#include "progression/QuestManager.h"
#include "progression/UILeagueScreenController.h"
#include "protocol/AnalyticAdFinishEvent.h"
#include "server/ServerManager.h"
#include "sound/SoundManager.h"
#include "ui/SimpleButton.h"
#include "ui/TooltipManager.h"
#include "ui/UIControllers.h"
#include "ui/UILoadingScreen.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UISplashScreen.h"
#include "ui/UISplashScreenController.h"
#include "ui/UITemplates.h"
#include "vfx/EffectDocument.h"
#include "vfx/VisualEffectManager.h"

#ifdef DOVETIDE_EMBEDDED_SERVER
#include "gameserver/GameServer.h"

namespace {
// The window controllers of every feature.
constexpr const char* CONTROLLERS_TEMPLATE = "Prefabs/UI/ControllersOfTheGame";
}  // namespace
#endif

ClientGame::ClientGame(const CommandLine& cmd, ClientPlatform& platform) : _cmd(cmd), _platform(platform) {}

// Returns a game only when it is fully built. After a failed Build the destructor runs on a partly
// built object, which is why it tests _uiNode and _server before using them.
std::unique_ptr<ClientGame> ClientGame::Create(const CommandLine& cmd, ClientPlatform& platform,
                                               Entry& entry) {
    std::unique_ptr<ClientGame> game(new ClientGame(cmd, platform));
    if (!game->Build(entry)) return nullptr;
    return game;
}

bool ClientGame::Build(Entry& entry) {
    auto& runtime = _platform.runtime;
    const auto packaged = _cmd.contentDir / "packaged";

    // An address from the command line wins. Whichever address results is used by both the server
    // client and the boot loader below.
    _configUrl = _cmd.configUrl;
    if (_configUrl.empty()) {
#ifdef DOVETIDE_EMBEDDED_SERVER
        gameserver::GameServerOptions options;
        options.database = _cmd.dataDir / "server" / "state.db";
        options.contentDir = _cmd.contentDir;
        // This form reports a failure through the code instead of throwing; a directory that
        // already exists is not an error.
        std::error_code ec;
        std::filesystem::create_directories(options.database.parent_path(), ec);
        _server = std::make_unique<gameserver::GameServer>(options);
        std::string error;
        if (!_server->Start(&error)) {
            engine::PlatformLog::Error("The local game server did not start: " + error);
            return false;
        }
        // Can be read only after Start, since the port is chosen anew each time.
        _configUrl = _server->BaseUrl();
        // The local server listens on a new port at every start: its players' credential is kept
        // under a name of its own, not under its address.
        _localServer = true;
#else
        engine::PlatformLog::Error("This client has no local game server: give it --config-url");
        return false;
#endif
    }

    // Bundles, resources, texts and sound.
    _bundleLoader = std::make_unique<engine::BundleLoader>(_cmd.dataDir / "bundles",
                                                           engine::MakeHttpFetcher(*_platform.http));
    // Works on the loader by reference, so _bundleLoader has to exist first and outlive it.
    _bundles = std::make_unique<AssetBundleManagerDovetide>(runtime.Routines(), *_bundleLoader);
    _resources = std::make_unique<ResourceManager>(runtime, packaged, _platform.renderer.get(), &_templates);
    PictureLayoutBuild::Register(*_resources);
    EffectDocument::Register(*_resources);
    _locale = std::make_unique<LocalizationManager>(packaged);
    _sound = std::make_unique<SoundManager>(runtime, *_platform.audio);

    // The server client, its sign-in and the analytics stand-ins.
    _events = std::make_unique<AnalyticsEventLog>(_cmd.dataDir / AnalyticsEventLog::FILE_NAME);
    _attribution = std::make_unique<AttributionService>(_events.get());
    _cloud = std::make_unique<CloudAnalytics>(_events.get());
    _serverManager = std::make_unique<ServerManager>(runtime.Routines());
    _serverManager->URL = _configUrl;
    _serverManager->SetCredentialFile(_cmd.dataDir / "identity_credential");
    if (_localServer) _serverManager->SetCredentialKey(LOCAL_SERVER_CREDENTIAL);
    _serverManager->SetAttribution(_attribution.get());
    _serverManager->SetMatchEffects(GameData::ServerEffects());
    // A plain pointer for the lambdas below, which therefore do not capture the game itself. It is
    // valid only as long as _serverManager.
    ServerManager* server = _serverManager.get();
    // The address is passed as a function, so it is read from the server client when needed and
    // follows a later change of URL.
    _fb = std::make_unique<FacebookManager>(
        FacebookSettings{_cmd.socialAccount, [server] { return server->URL; }, _events.get()});
    _fb->InitFB({});

    // The interface: templates, the window manager, the loading curtain, tooltips and effects.
    UITemplates::Register(_templates);
    UIControllers::Register(_templates);
    CollectionTemplates::Register(_templates);
    ProfileTemplates::Register(_templates);
    MatchTemplates::Register(_templates);
    ProgressionTemplates::Register(_templates);
    ShopTemplates::Register(_templates);
    // The window controllers of every feature, side by side on one object.
    _templates.Register(CONTROLLERS_TEMPLATE, [this](engine::Node& root) {
        root.AddComponent<UISplashScreenController>();
        UIControllers::AddMainScreenController(_templates, root);
        root.AddComponent<UIGameScreenController>();
        root.AddComponent<UILeagueScreenController>();
    });
    // Loaded from the packaged files, so this atlas does not depend on the bundles, which
    // LoadBundledArt uses only after they are complete.
    _platform.sprites->LoadAtlas(packaged / "Atlases" / "ui_common.png",
                                 packaged / "Atlases" / "ui_common.atlas.json");
    _uiNode = &_platform.scene->Root().CreateChild("UIManager");
    _uiNode->Stretch();
    _ui = &_uiNode->AddComponent<UIManager>(_templates, CONTROLLERS_TEMPLATE);
    _ui->SetInput(_platform.input.get());
    // What the player types goes to the focused text field.
    _platform.input->onText = [](const std::string& text) {
        if (UIInputField* field = UIInputField::Focused()) field->Insert(text);
    };
    _platform.input->onTextKey = [](engine::TextKey key) {
        // Keys are dropped when no field has the focus; any key other than Backspace submits the
        // text.
        UIInputField* field = UIInputField::Focused();
        if (!field) return;
        if (key == engine::TextKey::Backspace)
            field->Backspace();
        else
            field->Submit();
    };
    // Created without its slide sounds, because these come from the resource manager; OnFrame adds
    // them once that is initialized.
    _curtain = UILoadingScreen::Create(
        _ui->LoadingScreenLayer(), _templates,
        engine::AnimationAsset::Load(packaged / "Animations" / "loading_curtain.json"),
        _platform.audio.get());
    _ui->SetLoadingScreen(_curtain);
    _tooltips = std::make_unique<TooltipManager>(*_uiNode, _templates);
    engine::Node& effects = _platform.scene->Root().CreateChild("Effects");
    effects.Stretch();
    _vfx = std::make_unique<VisualEffectManager>(runtime, effects);

    // Rewarded videos on the desktop's stand-in, and push notifications (no native library here).
    _video = std::make_unique<LocalRewardedVideo>(runtime.Loop(), &_platform.scene->Root());
    _video->SetInput(_platform.input.get());
    // Gets raw pointers to the video and analytics objects, and the service lambdas below add the
    // server, interface, tooltips and texts. The destructor therefore releases _ads ahead of them.
    _ads = std::make_unique<AdsManager>(_video.get(), _cloud.get());
    AdsManager::Services ads;
    ads.takeVideoReward = [server](AdsRewardType type) { server->TakeVideoReward(type, {}); };
    ads.reportAdFinish = [server](std::int32_t coins) {
        auto event = std::make_shared<AnalyticAdFinishEvent>();
        event->placement = "";
        // Asked for when the ad finishes, so the event carries the match of that moment and not of
        // the build.
        event->match_id = ServerManager::CurrentMatchId();
        event->g_coins = coins;
        server->SendEvent(AnalyticEventType::ad_finish, event, {});
    };
    ads.lockInterface = [ui = _ui](bool locked) { ui->Lock(locked); };
    ads.showMessage = [tooltips = _tooltips.get(), locale = _locale.get()](const std::string& key,
                                                                           float seconds) {
        tooltips->ShowFloatingTooltip(locale->Get(key), seconds);
    };
    // Looked up on every call, since the content is not there yet during the build. Until both the
    // content and its Balance exist the answer is 0.
    ads.coinsForVideo = [] {
        ::Content* content = Entry::Content();
        return content && content->Balance ? content->Balance->CoinsForVideoReward : 0;
    };
    // A missing device object counts as offline.
    ads.online = [] { return Entry::Device() && Entry::Device()->IsReachable(); };
    _ads->SetServices(std::move(ads));
    _push = std::make_unique<PushManager>(&_platform.scene->Root());
    _rateUs = std::make_unique<RateUs>();
    // The shop and the daily quests (made ready when loading completes).
    _shop = std::make_unique<ShopManager>();
    _quests = std::make_unique<QuestManager>();
    // The match.
    _gameplay = std::make_unique<GameplayManager>(runtime.Routines());
    _gameplay->OnMatchCompleted = [this](int winner) {
        // Raised before logging, so the first finished match is reported as number 1.
        ++_completedMatches;
        engine::PlatformLog::Info("Match " + std::to_string(_completedMatches) + " completed, winner " +
                                  std::to_string(winner));
    };
    // The seed is fixed, so each run starts from the same sequence of random numbers.
    if (_cmd.autoplay)
        _autoplay = std::make_unique<Autoplay>(runtime, *_platform.input, _cmd.autoplayPace,
                                               _cmd.autoplayMiss, 0xA17Au);

    // The boot.
    _loader = std::make_unique<GameInitialLoader>(runtime.Routines(), _configUrl);
    _loader->SetAttribution(_attribution.get(), AttributionSettings{});
    _loading = std::make_unique<EntryLoading>();

    // The entry is not touched before this point, and the failing returns all lie above, so a
    // failed build leaves no pointers in it.
    entry.bundles = _bundles.get();
    entry.resourceManager = _resources.get();
    entry.locale = _locale.get();
    entry.soundManager = _sound.get();
    entry.vfxManager = _vfx.get();
    entry.uiManager = _ui;
    entry.popupManager = &_ui->PopupManager();
    entry.tooltips = _tooltips.get();
    entry.server = _serverManager.get();
    entry.fbManager = _fb.get();
    entry.ads = _ads.get();
    entry.pushManager = _push.get();
    entry.rateUs = _rateUs.get();
    entry.loader = _loader.get();
    entry.gameplayManager = _gameplay.get();
    entry.shopManager = _shop.get();
    entry.questManager = _quests.get();
    entry.loading = _loading.get();
    // Hooked on the object itself: the root is registered only after the build (Entry::Awake), so
    // Entry::DynamicData() is still null here.
    auto live = std::make_shared<DynamicData>();
    // The hook captures the interface pointer and is stored in data that the entry shares, so the
    // destructor has to clear it.
    live->SetRefreshHook([ui = _ui] { ui->Refresh(); });
    entry.SetDynamicData(std::move(live));

    // Hooked last, when the bundles, resources, curtain and interface that OnFrame reads all
    // exist.
    _frame =
        runtime.Loop().On(engine::FramePhase::Update, [this](const engine::FrameContext&) { OnFrame(); });
    return true;
}

ClientGame::~ClientGame() {
    // First of all, so that no frame can reach OnFrame while the members are being released.
    _frame.Reset();
    // The entry's pointers are cleared before the objects go, so a lookup through it finds null
    // and not a dead object. The entry itself may already be gone.
    if (Entry* root = Entry::Instance())
        root->ads = nullptr, root->pushManager = nullptr, root->rateUs = nullptr;
    _push.reset();
    _ads.reset();
    _video.reset();
    // Released while the input system and the interface it taps are still there.
    _autoplay.reset();
    if (Entry* entry = Entry::Instance()) {
        entry->gameplayManager = nullptr;
        entry->shopManager = nullptr;
        entry->questManager = nullptr;
    }
    _gameplay.reset();
    _tooltips.reset();
    _vfx.reset();
    if (_uiNode) {
        // The flush completes the removal now, so the interface is gone before the loader, the
        // server client and the bundles that its components may use.
        _uiNode->Destroy();
        _platform.scene->FlushDestroyed();
    }
    if (auto* data = Entry::DynamicData()) data->SetRefreshHook({});
    _loader.reset();
    _serverManager.reset();
    _bundles.reset();
    // Stopped last, after the server client that talks to it has been released.
    if (_server) _server->Stop();
}

void ClientGame::OnFrame() {
    // Each of these steps is guarded by its own flag and runs once; only the screenshots repeat.
    if (!_bundledArtLoaded && _bundles->Initialized() && _bundles->LoadProgress() >= 1.0f) LoadBundledArt();
    if (!_curtainSounds && _resources->IsInited()) GiveCurtainItsSounds();
    if (_cmd.autostart && !_playPressed) PressPlayWhenOffered();
    if (_cmd.screenshotEvery > 0) TakePeriodicScreenshot();
}

void ClientGame::TakePeriodicScreenshot() {
    const double now = _platform.runtime.Frame().realTime;
    if (now < _nextScreenshot) return;
    // The index is still 0 only before the first shot, so the directory is created once.
    if (_screenshotIndex == 0) {
        std::error_code ec;
        std::filesystem::create_directories(_cmd.screenshotDir, ec);
    }
    // Counted from the shot just taken: with an interval of 5, a shot at 12.3 s puts the next at
    // 17.3 s or later, and missed ones are not made up.
    _nextScreenshot = now + _cmd.screenshotEvery;
    char name[32];
    // The index is raised first, so the files begin with shot_00001.png. Even a ten-digit index
    // needs just 20 characters with the terminator, which fits the buffer.
    std::snprintf(name, sizeof name, "shot_%05d.png", ++_screenshotIndex);
    _platform.renderer->RequestScreenshot(_cmd.screenshotDir / name);
}

void ClientGame::PressPlayWhenOffered() {
    auto* controller = _ui->Controller<UISplashScreenController>();
    auto* splash =
        controller && controller->Window() ? dynamic_cast<UISplashScreen*>(controller->Window()) : nullptr;
    // Until the menu is visible and the resources are initialized nothing is marked as done, so
    // the next frame checks again.
    if (!splash || !splash->MenuBlock() || !splash->MenuBlock()->ActiveInHierarchy() ||
        !_resources->IsInited())
        return;
    if (auto* play = splash->PlayButton()) {
        // Set before the click, so that Play is not pressed again on a later frame. The handler is
        // called directly, without going through the input system as Autoplay does.
        _playPressed = true;
        engine::PlatformLog::Info("Autostart: pressing Play");
        play->OnClick();
    }
}

void ClientGame::LoadBundledArt() {
    // Set before the work, so the atlases are tried once, even if some of them are missing.
    _bundledArtLoaded = true;
    for (const char* atlas : {"ui_common", "ui_icons", "ui_vanity", "map", "ui_match"}) {
        auto json = _bundles->GetAsset("ui", std::string(atlas) + ".atlas.json", engine::AssetKind::Text);
        auto texture = _bundles->GetAsset("ui", std::string(atlas) + ".png", engine::AssetKind::Texture);
        // An atlas needs both halves: for "map" these are map.atlas.json and map.png, and if
        // either is absent the atlas is skipped while the others still load.
        if (json && texture) _platform.sprites->LoadAtlas(texture->bytes, json->Text(), atlas);
    }
}

void ClientGame::GiveCurtainItsSounds() {
    // Marked as done before the checks, so a missing curtain or clip is not looked for again every
    // frame.
    _curtainSounds = true;
    if (!_curtain) return;
    // The curtain slides shut and open; it is silent while it stands.
    auto slide = _resources->GetResource<engine::AudioClip>(CURTAIN_SOUND);
    if (!slide) return;
    // One clip serves both directions.
    _curtain->SetSounds({{LoadingSoundType::Show, slide}, {LoadingSoundType::Hide, slide}});
}
