/*
 * Chooses the configuration address first, starting an in-process server when the command line
 * gives none, then builds the composition on the platform's services and keeps plain pointers to
 * the parts it needs later. After that the work happens in OnFrame, called from the loop's Update
 * phase. Its one-time chores each wait for their part of the game to be ready and then latch a
 * flag, so they run once. Teardown follows a fixed order, because the frame callback, the
 * simulated player and the game all lean on something built before them.
 */
#include "app/ClientGame.h"

#include <cstdio>

#include "app/Autoplay.h"
#include "boot/GameComposition.h"
#include "bundles/AssetBundleManagerDovetide.h"
#include "core/Entry.h"
#include "data/ResourceManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/log/PlatformLog.h"
#include "match/GameplayManager.h"
#include "ui/SimpleButton.h"
#include "ui/UILoadingScreen.h"
#include "ui/UIManager.h"
#include "ui/UISplashScreen.h"
#include "ui/UISplashScreenController.h"

#ifdef DOVETIDE_EMBEDDED_SERVER
#include "gameserver/GameServer.h"
#else
namespace gameserver {
// A client without the local game server: the pointer to it stays null.
class GameServer {
  public:
    // The destructor calls Stop and the unique_ptr deletes the object, so the type has to be
    // complete in this build too.
    void Stop() {}
};
}  // namespace gameserver
#endif

ClientGame::ClientGame(const CommandLine& cmd, ClientPlatform& platform) : _cmd(cmd), _platform(platform) {}

std::unique_ptr<ClientGame> ClientGame::Create(const CommandLine& cmd, ClientPlatform& platform,
                                               Entry& entry) {
    // The constructor is private, so make_unique could not reach it.
    std::unique_ptr<ClientGame> game(new ClientGame(cmd, platform));
    // A failed Build destroys the half-built object through the normal destructor, which therefore
    // has to cope with members that are still empty.
    if (!game->Build(entry)) return nullptr;
    return game;
}

bool ClientGame::Build(Entry& entry) {
    auto& runtime = _platform.runtime;

    _configUrl = _cmd.configUrl;
    if (_configUrl.empty()) {
#ifdef DOVETIDE_EMBEDDED_SERVER
        gameserver::GameServerOptions options;
        options.database = _cmd.dataDir / "server" / "state.db";
        options.contentDir = _cmd.contentDir;
        std::error_code ec;
        // An existing folder is no error here, and a failure does not throw; the code goes on to
        // Start either way.
        std::filesystem::create_directories(options.database.parent_path(), ec);
        _server = std::make_unique<gameserver::GameServer>(options);
        std::string error;
        if (!_server->Start(&error)) {
            engine::PlatformLog::Error("The local game server did not start: " + error);
            return false;
        }
        // The address is known only after Start succeeded, so it is read here and not together
        // with the options.
        _configUrl = _server->BaseUrl();
        _localServer = true;
#else
        engine::PlatformLog::Error("This client has no local game server: give it --config-url");
        return false;
#endif
    }

    GameComposition::Platform platform;
    platform.runtime = &runtime;
    platform.scene = _platform.scene.get();
    platform.renderer = _platform.renderer.get();
    platform.audio = _platform.audio.get();
    platform.input = _platform.input.get();
    platform.sprites = _platform.sprites.get();
    platform.http = _platform.http.get();
    GameComposition::Options options;
    options.contentDir = _cmd.contentDir;
    options.dataDir = _cmd.dataDir;
    options.configUrl = _configUrl;
    options.localServer = _localServer;
    options.socialAccount = _cmd.socialAccount;
    _game = std::make_unique<GameComposition>(platform, std::move(options));
    _game->Build(entry);

    Composition& parts = _game->Parts();
    _bundles = parts.Find<AssetBundleManagerDovetide>();
    _resources = parts.Find<ResourceManager>();
    _ui = parts.Find<UIManager>();
    _curtain = parts.Find<UILoadingScreen>();
    _gameplay = parts.Find<GameplayManager>();
    if (_gameplay)
        _gameplay->OnMatchCompleted = [this](int winner) {
            ++_completedMatches;
            engine::PlatformLog::Info("Match " + std::to_string(_completedMatches) + " completed, winner " +
                                      std::to_string(winner));
        };
    // The seed is fixed, so each run begins the same sequence of random draws.
    if (_cmd.autoplay)
        _autoplay = std::make_unique<Autoplay>(runtime, *_platform.input, _cmd.autoplayPace,
                                               _cmd.autoplayMiss, 0xA17Au);

    // Subscribed last, so OnFrame finds the looked-up pointers already set.
    _frame =
        runtime.Loop().On(engine::FramePhase::Update, [this](const engine::FrameContext&) { OnFrame(); });
    return true;
}

// The frame subscription goes first so that OnFrame cannot run on parts being torn down. The
// resets are spelled out because members are destroyed only after this body, which would be too
// late for a game that must be gone before Stop.
ClientGame::~ClientGame() {
    _frame.Reset();
    _autoplay.reset();
    _game.reset();
    if (_server) _server->Stop();
}

bool ClientGame::AutoplayStuck() const {
    return _autoplay && _autoplay->Stuck();
}

void ClientGame::OnFrame() {
    // Sheets that LoadBundledArt queues further down are picked up here on a later frame at the
    // earliest.
    _platform.sprites->InstallDecoded();
    if (!_bundledArtLoaded && _bundles && _bundles->Initialized() && _bundles->LoadProgress() >= 1.0f)
        LoadBundledArt();
    if (!_curtainSounds && _resources->IsInited()) GiveCurtainItsSounds();
    if (_cmd.autostart && !_playPressed) PressPlayWhenOffered();
    if (_cmd.screenshotEvery > 0) TakePeriodicScreenshot();
}

// The next shot is timed from the current frame, not from the moment it was due, so a slow stretch
// is not followed by a burst. With an interval of 5, a shot taken at 10.2 puts the next at 15.2.
// The first file is shot_00001.png.
void ClientGame::TakePeriodicScreenshot() {
    const double now = _platform.runtime.Frame().realTime;
    if (now < _nextScreenshot) return;
    if (_screenshotIndex == 0) {
        std::error_code ec;
        std::filesystem::create_directories(_cmd.screenshotDir, ec);
    }
    _nextScreenshot = now + _cmd.screenshotEvery;
    char name[32];
    std::snprintf(name, sizeof name, "shot_%05d.png", ++_screenshotIndex);
    _platform.renderer->RequestScreenshot(_cmd.screenshotDir / name);
}

// Returning early leaves _playPressed false, so the next frame tries again until the menu is
// visible and the resources are ready.
void ClientGame::PressPlayWhenOffered() {
    auto* controller = _ui->Controller<UISplashScreenController>();
    auto* splash =
        controller && controller->Window() ? dynamic_cast<UISplashScreen*>(controller->Window()) : nullptr;
    if (!splash || !splash->MenuBlock() || !splash->MenuBlock()->ActiveInHierarchy() ||
        !_resources->IsInited())
        return;
    if (auto* play = splash->PlayButton()) {
        _playPressed = true;
        engine::PlatformLog::Info("Autostart: pressing Play");
        play->OnClick();
    }
}

void ClientGame::LoadBundledArt() {
    // Set before loading, so an atlas with a missing half is skipped for good instead of being
    // asked for on each frame.
    _bundledArtLoaded = true;
    for (const char* atlas : {"ui_common", "ui_icons", "ui_vanity", "map", "ui_match", "ui_result"}) {
        auto json = _bundles->GetAsset("ui", std::string(atlas) + ".atlas.json", engine::AssetKind::Text);
        auto texture = _bundles->GetAsset("ui", std::string(atlas) + ".png", engine::AssetKind::Texture);
        // Decoded on workers: the splash screen keeps its frames while the sheets are read.
        if (json && texture) _platform.sprites->LoadAtlasInBackground(texture->bytes, json->Text(), atlas);
    }
}

void ClientGame::GiveCurtainItsSounds() {
    // Latched even when there is no curtain or clip, so the lookup is not repeated.
    _curtainSounds = true;
    if (!_curtain) return;
    // The curtain slides shut and open; it is silent while it stands.
    auto slide = _resources->GetResource<engine::AudioClip>(CURTAIN_SOUND);
    if (!slide) return;
    _curtain->SetSounds({{LoadingSoundType::Show, slide}, {LoadingSoundType::Hide, slide}});
}
