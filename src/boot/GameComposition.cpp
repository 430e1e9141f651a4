/*
 * Assembles the game in three stages on one Composition: the base services with the interface,
 * then whatever the features registered, then the ads, push, boot and live data that build on
 * both. A stage looks up earlier work with Need or Find, hands its own objects to the Composition
 * with Own and Set, and fills the matching pointer in Entry. Order matters in both directions: a
 * lookup finds a service once its stage has run, and teardown callbacks run last registered first,
 * so where a callback stands among the Own calls decides what still exists when it runs.
 */
#include "boot/GameComposition.h"

#include "boot/EntryLoading.h"
#include "boot/GameInitialLoader.h"
#include "bundles/AssetBundleManagerDovetide.h"
#include "collection/CollectionFeature.h"
#include "core/Entry.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/LocalizationManager.h"
#include "data/ResourceManager.h"
#include "engine/anim/AnimationAsset.h"
#include "engine/bundle/BundleLoader.h"
#include "engine/bundle/HttpBundleFetcher.h"
#include "engine/device/DeviceInfo.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "match/GameData.h"
#include "match/MatchFeature.h"
#include "platform/AdsManager.h"
#include "platform/AnalyticsEventLog.h"
#include "platform/AttributionService.h"
#include "platform/CloudAnalytics.h"
#include "platform/FacebookManager.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/PushManager.h"
#include "profile/ProfileFeature.h"
#include "progression/ProgressionFeature.h"
#include "protocol/AnalyticAdFinishEvent.h"
#include "server/ServerManager.h"
#include "sound/SoundManager.h"
#include "tutorial/TutorialFeature.h"
#include "ui/TooltipManager.h"
#include "ui/UIFeature.h"
#include "ui/UILoadingScreen.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "vfx/EffectDocument.h"
#include "vfx/VisualEffectManager.h"

// Static and free of game state, so a bare Composition can be given the features without a
// platform. The constructor calls this between its two AddService calls, which puts the features'
// services after the interface and before BuildLast.
void GameComposition::RegisterFeatures(Composition& composition) {
    UIFeature::Register(composition);
    CollectionFeature::Register(composition);
    ProfileFeature::Register(composition);
    MatchFeature::Register(composition);
    ProgressionFeature::Register(composition);
    TutorialFeature::Register(composition);
}

// Nothing is built here; the stages are queued and run in Build. The queued functions hold this
// object's address, which is one reason it cannot be copied.
GameComposition::GameComposition(Platform platform, Options options)
    : _platform(platform), _options(std::move(options)) {
    _composition.AddService([this](Composition& c) {
        BuildServices(c);
        BuildInterface(c);
    });
    RegisterFeatures(_composition);
    _composition.AddService([this](Composition& c) { BuildLast(c); });
}

// Done in the destructor's body, before any member goes, so the teardown callbacks still find the
// platform, the options and the templates alive.
GameComposition::~GameComposition() {
    _composition.Teardown();
}

// Null until BuildInterface has registered the window manager.
UIManager* GameComposition::UI() const {
    return _composition.Find<UIManager>();
}

// The entry and the runtime go in first because each stage asks for them with Need; the platform's
// runtime and scene must be set. Input is optional and is registered only when present.
void GameComposition::Build(Entry& entry) {
    _composition.Set<Entry>(&entry);
    _composition.Set<engine::Runtime>(_platform.runtime);
    if (_platform.input) _composition.Set<engine::InputSystem>(_platform.input);
    _composition.Build();
}

void GameComposition::BuildServices(Composition& c) {
    Entry& entry = c.Need<Entry>();
    engine::Runtime& runtime = c.Need<engine::Runtime>();
    const auto packaged = _options.contentDir / "packaged";

    // Bundles, resources, texts and sound.
    if (_platform.http || _platform.bundleFetcher) {
        // A fetcher given by the caller wins over the HTTP client. When it is empty, the condition
        // above guarantees that http is not null. With neither, entry.bundles is left as it was.
        engine::BundleFetcher fetcher = _platform.bundleFetcher;
        if (!fetcher) fetcher = engine::MakeHttpFetcher(*_platform.http);
        // With no bundleCache and a dataDir of /data/game, the downloads are cached in
        // /data/game/bundles.
        const auto cache = _options.bundleCache.empty() ? _options.dataDir / "bundles" : _options.bundleCache;
        auto& loader = c.Own(std::make_unique<engine::BundleLoader>(cache, std::move(fetcher)));
        auto& bundles = c.Own(std::make_unique<AssetBundleManagerDovetide>(runtime.Routines(), loader));
        c.Set<AssetBundleManagerDovetide>(&bundles);
        // Registered after the manager is owned, so in reverse order the slot is emptied before
        // the manager is destroyed.
        c.OnTeardown([&entry] { entry.bundles = nullptr; });
        entry.bundles = &bundles;
    }
    auto& resources =
        c.Own(std::make_unique<ResourceManager>(runtime, packaged, _platform.renderer, &c.Templates()));
    EffectDocument::Register(resources);
    c.Set<ResourceManager>(&resources);
    c.OnTeardown([&entry] { entry.resourceManager = nullptr; });
    entry.resourceManager = &resources;
    ILocalizationManager* locale = c.Find<ILocalizationManager>();
    if (!locale) {
        locale = &c.Own(std::make_unique<LocalizationManager>(packaged));
        c.Set<ILocalizationManager>(locale);
    }
    c.OnTeardown([&entry] { entry.locale = nullptr; });
    entry.locale = locale;
    ISoundManager* sound = c.Find<ISoundManager>();
    if (!sound && _platform.audio) {
        sound = &c.Own(std::make_unique<SoundManager>(runtime, *_platform.audio));
        c.Set<ISoundManager>(sound);
    }
    c.OnTeardown([&entry] { entry.soundManager = nullptr; });
    entry.soundManager = sound;

    // The server client, its sign-in and the analytics stand-ins.
    auto& events =
        c.Own(std::make_unique<AnalyticsEventLog>(_options.dataDir / AnalyticsEventLog::FILE_NAME));
    auto& attribution = c.Own(std::make_unique<AttributionService>(&events));
    auto& cloud = c.Own(std::make_unique<CloudAnalytics>(&events));
    c.Set<AnalyticsEventLog>(&events);
    c.Set<AttributionService>(&attribution);
    c.Set<CloudAnalytics>(&cloud);
    ServerManager* server = c.Find<ServerManager>();
    if (!server) {
        server = &c.Own(std::make_unique<ServerManager>(runtime.Routines()));
        server->URL = _options.configUrl;
        server->SetCredentialFile(_options.credentialFile.empty() ? _options.dataDir / "identity_credential"
                                                                  : _options.credentialFile);
        if (_options.localServer) server->SetCredentialKey(LOCAL_SERVER_CREDENTIAL);
        server->SetAttribution(&attribution);
        server->SetMatchEffects(GameData::ServerEffects());
        c.Set<ServerManager>(server);
    }
    c.OnTeardown([&entry] { entry.server = nullptr; });
    entry.server = server;
    c.OnTeardown([&entry] { entry.fbManager = nullptr; });
    // The address is read from the server at each call and not copied, so a later change of URL is
    // followed. The function holds the server's raw pointer, which works because this object is
    // made after the server and torn down before it.
    auto& fb = c.Own(std::make_unique<FacebookManager>(
        FacebookSettings{_options.socialAccount, [server] { return server->URL; }, &events}));
    fb.InitFB({});
    c.Set<FacebookManager>(&fb);
    entry.fbManager = &fb;
}

void GameComposition::BuildInterface(Composition& c) {
    Entry& entry = c.Need<Entry>();
    engine::Runtime& runtime = c.Need<engine::Runtime>();
    engine::Scene& scene = *_platform.scene;
    const auto packaged = _options.contentDir / "packaged";

    // Decoded on a worker while the rest is set up; the splash screen's first lookup waits if it must.
    if (_platform.sprites)
        _platform.sprites->LoadAtlasInBackground(packaged / "Atlases" / "ui_common.png",
                                                 packaged / "Atlases" / "ui_common.atlas.json");
    engine::Node& uiNode = scene.Root().CreateChild("UIManager");
    uiNode.Stretch();
    // The window manager is a component of this node and is not owned by the Composition. Its life
    // ends when the node is destroyed, which is why its slots in Entry are emptied by the last
    // callback of BuildLast and not here.
    auto& ui = uiNode.AddComponent<UIManager>(c);
    ui.SetInput(_platform.input);
    c.Set<UIManager>(&ui);
    entry.uiManager = &ui;
    entry.popupManager = &ui.PopupManager();
    UILoadingScreen* curtain = UILoadingScreen::Create(
        ui.LoadingScreenLayer(), c.Templates(),
        engine::AnimationAsset::Load(packaged / "Animations" / "loading_curtain.json"), _platform.audio);
    ui.SetLoadingScreen(curtain);
    c.Set<UILoadingScreen>(curtain);
    c.OnTeardown([&entry] { entry.tooltips = nullptr; });
    auto& tooltips = c.Own(std::make_unique<TooltipManager>(uiNode, c.Templates()));
    c.Set<TooltipManager>(&tooltips);
    entry.tooltips = &tooltips;
    // A sibling of the interface's node and not its child: the interface is destroyed first at
    // teardown, while the effect manager still holds this node.
    engine::Node& effects = scene.Root().CreateChild("Effects");
    effects.Stretch();
    c.OnTeardown([&entry] { entry.vfxManager = nullptr; });
    auto& vfx = c.Own(std::make_unique<VisualEffectManager>(runtime, effects));
    c.Set<VisualEffectManager>(&vfx);
    entry.vfxManager = &vfx;
}

void GameComposition::BuildLast(Composition& c) {
    Entry& entry = c.Need<Entry>();
    engine::Runtime& runtime = c.Need<engine::Runtime>();
    engine::Scene& scene = *_platform.scene;
    // Need and not Find: both were registered by the first stage, and the functions below use them
    // without a test.
    ServerManager* server = &c.Need<ServerManager>();
    UIManager* ui = &c.Need<UIManager>();

    // Rewarded videos on the desktop's stand-in, and push notifications (no native library here).
    auto& video = c.Own(std::make_unique<LocalRewardedVideo>(runtime.Loop(), &scene.Root()));
    video.SetInput(_platform.input);
    c.OnTeardown([&entry] { entry.ads = nullptr; });
    auto& ads = c.Own(std::make_unique<AdsManager>(&video, c.Find<CloudAnalytics>()));
    AdsManager::Services services;
    // The ads reach the game through these functions alone. They hold the server's raw pointer;
    // the ads are made after the server, so they are gone before it.
    services.takeVideoReward = [server](AdsRewardType type) { server->TakeVideoReward(type, {}); };
    services.reportAdFinish = [server](std::int32_t coins) {
        auto event = std::make_shared<AnalyticAdFinishEvent>();
        event->placement = "";
        event->match_id = ServerManager::CurrentMatchId();
        event->g_coins = coins;
        server->SendEvent(AnalyticEventType::ad_finish, event, {});
    };
    // The window manager is read from Entry at each call because it leaves before the ads do at
    // teardown; a late unlock then finds null and does nothing.
    services.lockInterface = [&entry](bool locked) {
        if (entry.uiManager) entry.uiManager->Lock(locked);
    };
    // Both are looked up once, now, since the first stage has already registered them. The key is
    // translated here, so callers pass text keys and not finished texts.
    services.showMessage = [tooltips = c.Find<TooltipManager>(), locale = c.Find<ILocalizationManager>()](
                               const std::string& key, float seconds) {
        if (tooltips && locale) tooltips->ShowFloatingTooltip(locale->Get(key), seconds);
    };
    // Asked at each call because the balance belongs to loaded content: until that is there the
    // reward reads as 0 coins.
    services.coinsForVideo = [] {
        ::Content* content = Entry::Content();
        return content && content->Balance ? content->Balance->CoinsForVideoReward : 0;
    };
    // A missing device counts as offline.
    services.online = [] { return Entry::Device() && Entry::Device()->IsReachable(); };
    ads.SetServices(std::move(services));
    c.Set<AdsManager>(&ads);
    entry.ads = &ads;
    c.OnTeardown([&entry] { entry.pushManager = nullptr; });
    auto& push = c.Own(std::make_unique<PushManager>(&scene.Root()));
    entry.pushManager = &push;

    // The boot.
    c.OnTeardown([&entry] {
        entry.loader = nullptr;
        entry.loading = nullptr;
    });
    auto& loader = c.Own(std::make_unique<GameInitialLoader>(runtime.Routines(), _options.configUrl));
    loader.SetAttribution(c.Find<AttributionService>(), AttributionSettings{});
    c.Set<GameInitialLoader>(&loader);
    entry.loader = &loader;
    // EntryLoading keeps no state and finds the loader through Entry, so the loader's slot is
    // filled before this one.
    auto& loading = c.Own(std::make_unique<EntryLoading>());
    entry.loading = &loading;

    // Hooked on the object itself: the root is registered only after the build (Entry::Awake), so
    // Entry::DynamicData() may still be null here.
    auto live = std::make_shared<DynamicData>();
    live->SetRefreshHook([&entry] {
        if (entry.uiManager) entry.uiManager->Refresh();
    });
    entry.SetDynamicData(live);
    // The live data is shared and can outlast this object. Its hook refers to the entry, so it is
    // emptied here; the callback's own copy of the pointer keeps the data alive until then.
    c.OnTeardown([live] { live->SetRefreshHook({}); });

    // Torn down first: the windows and popups hold the features' services (the tutorial's
    // activators its manager, say), so they leave the scene before any service goes.
    c.OnTeardown([&entry, &scene, node = ui->GetNode().Ref()] {
        // The reference gives null when the node has already been destroyed, by a cleared scene
        // for instance. The flush finishes the destruction now, while the services that the
        // windows use still exist.
        if (engine::Node* n = node.Get()) {
            n->Destroy();
            scene.FlushDestroyed();
        }
        // Emptied whether or not the node was still there. Later callbacks and the functions given
        // to the ads and the live data test this pointer.
        entry.uiManager = nullptr;
        entry.popupManager = nullptr;
    });
}
