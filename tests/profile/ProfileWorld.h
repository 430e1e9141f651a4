/*
 * Builds a whole client around a real game server inside the test process, and gives the tests
 * helpers to sign in, tap, wait and take pictures. The constructor wires the interface, the input
 * and the advertising together and publishes them through the shared entry, but starts no server:
 * a test that needs one calls SignIn first. From then on a tap goes through the input system to
 * the interface, which may send a request, and Settle steps frames until the answers have been
 * applied to the content model. Ordinary frames go to a renderer that draws nothing; Shoot alone
 * draws real pixels.
 */
#pragma once
// The player's corner against the real local game server: the server client's world (a root on a
// hand-stepped clock, settings in a temporary folder, the HTTP client, the content model), the
// interface with the framework's and the profile's templates drawn with the generated art, the
// packaged texts in both languages, a sound double that keeps the switches as the sound service
// does, the rewarded-video stand-in with the advertising manager, and the URLs the device opened.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "boot/GameComposition.h"
#include "core/ISoundManager.h"
#include "data/LocalizationManager.h"
#include "data/PlayerSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"
#include "engine/scene/Templates.h"
#include "platform/AdsManager.h"
#include "platform/CloudAnalytics.h"
#include "platform/LocalRewardedVideo.h"
#include "profile/ProfileTemplates.h"
#include "profile/UIInputField.h"
#include "protocol/AnalyticAdFinishEvent.h"
#include "tests/server/CommsFixture.h"
#include "tests/ui/UIArt.h"
#include "ui/TooltipManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UITemplates.h"

namespace profile_test {

// Switches as the sound service keeps them: each call stores the new state.
struct SwitchSound : ISoundManager {
    // The ids of the sounds played and the switch calls, both in order; the two flags of PlaySound
    // aren't kept.
    std::vector<std::string> played, calls;
    void PlaySound(std::string_view id, bool, bool) override { played.emplace_back(id); }
    void MuteMusic(bool isOn) override {
        calls.push_back(std::string("music ") + (isOn ? "on" : "off"));
        PlayerSettings().SetIsMusicEnabled(isOn);
    }
    void MuteSounds(bool isOn) override {
        calls.push_back(std::string("sounds ") + (isOn ? "on" : "off"));
        PlayerSettings().SetIsSoundsEnabled(isOn);
    }
};

class ProfileWorld : public comms::CommsFixture {
  protected:
    static constexpr int WIDTH = 720;
    static constexpr int HEIGHT = 1280;

    // Each step uses what the ones before it made: the sprites need the renderer, the scene needs
    // the sprites and fonts, the input needs the scene. The flag is only stored here and takes
    // effect in StartServer.
    explicit ProfileWorld(bool testUsers = false) : _testUsers(testUsers) {
        sdl = engine::SdlRenderer::Create({WIDTH, HEIGHT, true});
        sprites = std::make_unique<engine::SpriteRegistry>(*sdl);
        ui_test::LoadArt(*sprites);
        // The layout works in 1080 x 1920 reference units while the output is 720 x 1280. Both
        // have the same proportions, so one unit is 2/3 of a pixel, and positions pass through
        // ReferenceToScreen before they are injected.
        scene = std::make_unique<engine::Scene>(engine::SceneOptions{{1080, 1920}, &fonts, sprites.get()});
        scene->SetBackground({0.55f, 0.76f, 0.29f, 1});
        presenter = std::make_unique<engine::ScenePresenter>(rt.Loop(), *scene, nullRenderer);
        input = std::make_unique<engine::InputSystem>(*scene, nullRenderer);
        input->Attach(rt.Loop());
        // Typing goes to the focused field, as in the client.
        input->onText = [](const std::string& text) {
            // Text typed while no field has the focus is dropped.
            if (UIInputField* field = UIInputField::Focused()) field->Insert(text);
        };
        input->onTextKey = [](engine::TextKey key) {
            UIInputField* field = UIInputField::Focused();
            if (field && key == engine::TextKey::Backspace) field->Backspace();
            if (field && key == engine::TextKey::Submit) field->Submit();
        };
        locale = std::make_unique<LocalizationManager>(ui_test::CONTENT / "packaged");
        locale->Init();
        entry.locale = locale.get();
        entry.soundManager = &sound;
        entry.scene = scene.get();
        // The features are registered before the UIManager is created on the same composition, so
        // their templates and popups are known to it from the start.
        GameComposition::RegisterFeatures(composition);
        engine::Node& node = scene->Root().CreateChild("UIManager");
        node.Stretch();
        ui = &node.AddComponent<UIManager>(composition);
        ui->SetInput(input.get());
        entry.uiManager = ui;
        entry.popupManager = &ui->PopupManager();
        tooltips = std::make_unique<TooltipManager>(node, templates);
        entry.tooltips = tooltips.get();
        // Returns true as if the address had opened, but only records it, so no browser starts
        // during a test.
        device.SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // The length of 8 s is what the advertising tests measure their waits against.
        video = std::make_unique<LocalRewardedVideo>(rt.Loop(), &scene->Root(), 8.0);
        video->SetInput(input.get());
        ads = std::make_unique<AdsManager>(video.get(), &cloud);
        AdsManager::Services services;
        // This only sends the request; the reward reaches the profile with the answer, so a test
        // calls Settle before it reads the coins.
        services.takeVideoReward = [this](AdsRewardType type) { server.TakeVideoReward(type, {}); };
        services.reportAdFinish = [this](std::int32_t coins) {
            auto event = std::make_shared<AnalyticAdFinishEvent>();
            event->placement = "";
            event->match_id = ServerManager::CurrentMatchId();
            event->g_coins = coins;
            server.SendEvent(AnalyticEventType::ad_finish, event, {});
        };
        services.lockInterface = [this](bool locked) { ui->Lock(locked); };
        services.showMessage = [this](const std::string& key, float seconds) {
            // The key is recorded before it is translated, so tests compare the same text in
            // either language.
            messages.push_back(key);
            tooltips->ShowFloatingTooltip(locale->Get(key), seconds);
        };
        services.coinsForVideo = [this] { return content.Balance->CoinsForVideoReward; };
        // Asked anew at each call, so a test can change the device's reachability in the middle of
        // a run.
        services.online = [this] { return device.IsReachable(); };
        ads->SetServices(std::move(services));
        entry.ads = ads.get();
        std::filesystem::create_directories(DOVETIDE_PROFILE_SCREENSHOTS_DIR);
    }
    // The order matters. The entry lets go of the advertising before it is destroyed, and the
    // manager goes before the video it points to. The video goes before the scene's nodes, since
    // it was given the root. The nodes are then destroyed here, while the sound, the texts and the
    // composition they may use are still alive as members.
    ~ProfileWorld() override {
        entry.ads = nullptr;
        ads.reset();
        video.reset();
        tooltips.reset();
        entry.uiManager = nullptr;
        entry.popupManager = nullptr;
        scene->Root().DestroyChildren();
        scene->FlushDestroyed();
    }

    // The game server (test users when the fixture asks), signed in and loaded.
    void SignIn() {
        std::string base = StartServer();
        InitAgainst(base);
        ConnectAndLoad();
    }
    // The content and the database lie in the test's temporary folder, and the server reads the
    // fixture's own clock, so a test starts with no players left from another one and doesn't
    // depend on the real time.
    std::string StartServer() {
        gameserver::test::WriteContent(folder / "content");
        gameserver::GameServerOptions options;
        options.database = folder / "state.db";
        options.contentDir = folder / "content";
        options.time = &serverClock;
        options.seed = 7;
        options.rules.newPlayersAreTestUsers = _testUsers;
        options.rateLimitPerSecond = 0;
        options.threads = 4;
        game = std::make_unique<gameserver::GameServer>(options);
        std::string error;
        // A fatal assertion can't be used in a function that returns a value, so a failed start is
        // reported here and the test goes on.
        EXPECT_TRUE(game->Start(&error)) << error;
        return game->BaseUrl();
    }
    // Frames until the server's answers to everything sent so far have been applied.
    void Settle() {
        auto idle = [&] {
            // No queue yet counts as idle. Otherwise the queue has to be empty and the request
            // already taken from it finished as well.
            return !server.queueResolver ||
                   (server.queueResolver->mainQueue.empty() && !server.queueResolver->isSendingNow);
        };
        // Some frames run before the first check, so requests about to be sent can enter the
        // queue; without them an empty queue could pass for a finished one.
        RunFor(0.2);
        ASSERT_TRUE(RunUntil(idle, 30));
    }

    // Draws the current state without moving the clock, so a picture doesn't disturb a test's
    // timing. When the pixels can't be read back, an empty buffer is returned.
    engine::PixelBuffer Shoot(const std::string& name) {
        scene->UpdateLayout();
        scene->RenderFrame(*sdl);
        const auto path = std::filesystem::path(DOVETIDE_PROFILE_SCREENSHOTS_DIR) / (name + ".png");
        EXPECT_TRUE(sdl->SaveScreenshot(path)) << path;
        auto pixels = sdl->ReadPixels();
        return pixels ? *pixels : engine::PixelBuffer{};
    }
    // A tap at the centre of a node, through the input system.
    void Tap(const engine::Node& node) {
        // The layout is updated first, or a node just created or moved would be tapped at its old
        // place. The 0.1 s afterwards lets the tap take effect and counts in any timing a test
        // measures.
        scene->UpdateLayout();
        input->InjectTap(input->ReferenceToScreen(node.WorldRect().Center()));
        RunFor(0.1);
    }

    bool _testUsers;
    // Members are destroyed in reverse order, so the fonts and renderers declared here outlive the
    // scene, presenter and input that hold pointers or references to them.
    engine::FontLibrary fonts;
    engine::NullRenderer nullRenderer{{WIDTH, HEIGHT}};
    std::unique_ptr<engine::SdlRenderer> sdl;
    std::unique_ptr<engine::SpriteRegistry> sprites;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::ScenePresenter> presenter;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<LocalizationManager> locale;
    SwitchSound sound;
    engine::TemplateRegistry templates;
    // Has to stay below the templates: it is built on them, and members are initialised in the
    // order of their declaration.
    Composition composition{templates};
    // Owned by its node in the scene and not by the fixture; it is gone once the destructor has
    // cleared the root.
    UIManager* ui = nullptr;
    std::unique_ptr<TooltipManager> tooltips;
    std::vector<std::string> opened;
    std::vector<std::string> messages;  // what the advertising told the player
    CloudAnalytics cloud{&events};
    std::unique_ptr<LocalRewardedVideo> video;
    std::unique_ptr<AdsManager> ads;
};

}  // namespace profile_test
