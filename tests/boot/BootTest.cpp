// The boot from a cold start to the loaded game, headless, against the local game server.

#include <gtest/gtest.h>

#include "../bundles/BootWorld.h"
#include "engine/anim/AnimationAsset.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "platform/AttributionService.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIInformPopup.h"
#include "ui/UILoadingScreen.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UISplashScreen.h"
#include "ui/UISplashScreenController.h"
#include "ui/UITemplates.h"

namespace boot_test {
namespace {

TEST(VersionCheckTest, ComparesNumericallyPartByPart) {
    struct Case {
        const char* installed;
        const char* actual;
        std::optional<bool> passes;
    };
    const Case cases[] = {
        {"1.10.0", "1.9.5", true}, {"1.9.5", "1.10.0", false},  {"2.0.0", "1.99.99", true},
        {"1.2.3", "1.2.3", true},  {"1.2.2", "1.2.3", false},   {"1.2", "1.2.0", std::nullopt},
        {"2.0", "1.5", true},      {"1.2.3", "", std::nullopt}, {"1.x.0", "1.0.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameInitialLoader::IsVersionActual(c.installed, c.actual), c.passes)
            << c.installed << " against " << c.actual;
}

TEST(MainConfigTest, MissingKeysKeepTheirDefaultsAndWrongKindsFail) {
    std::string error;
    auto config = MainConfig::Parse(R"({"AndroidProductionBundleURL": "http://b/",
        "BundlesDownloadingOrder": {"BundlesForDownloadMain": [{"GroupName": "g", "EnabledInBuild": true,
        "Bundles": ["main"]}]}})",
                                    error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->LoggingType, 1);
    EXPECT_FALSE(config->isServerWorksInProgress);
    EXPECT_EQ(config->BundlesDownloadingOrder.BundlesForDownloadMain.at(0).Bundles.at(0), "main");
    EXPECT_FALSE(MainConfig::Parse(R"({"LoggingType": "all"})", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(MainConfig::Parse("not json", error));
}

class BootTest : public BootWorld {
  protected:
    void SetUp() override {
        BootWorld::SetUp();
        if (HasFatalFailure()) return;
        UITemplates::Register(templates);
        UISplashScreen::RegisterTemplate(templates);
        templates.Register(UIManager::CONTROLLERS_TEMPLATE,
                           [](engine::Node& root) { root.AddComponent<UISplashScreenController>(); });
        engine::Node& node = scene.Root().CreateChild("UIManager");
        node.Stretch();
        ui = &node.AddComponent<UIManager>(templates);
        entry.uiManager = ui;
        entry.popupManager = &ui->PopupManager();
        auto curtain = engine::AnimationAsset::Load(dir / "content" / "packaged" / "Animations" /
                                                    "loading_curtain.json");
        ui->SetLoadingScreen(UILoadingScreen::Create(ui->LoadingScreenLayer(), curtain));
        serverManager.SetCredentialFile(dir / "credential");
        entry.server = &serverManager;
        boot = std::make_unique<GameInitialLoader>(rt.Routines(), server->BaseUrl());
        boot->SetAttribution(&attribution, AttributionSettings{});
        entry.loader = boot.get();
    }
    void TearDown() override {
        entry.loader = nullptr;
        boot.reset();
    }

    void Load() {
        boot->Load([this](float) { ++completed; });
    }
    // The open popup in front, as an inform popup (null when there is none).
    UIInformPopup* FrontPopup() {
        auto popups = ui->PopupManager().CurrentPopups();
        return popups.empty() ? nullptr : dynamic_cast<UIInformPopup*>(popups.front());
    }
    std::string FrontMessage() {
        UIInformPopup* popup = FrontPopup();
        if (!popup) return {};
        for (const auto& panel : popup->Panels())
            if (panel.panel && panel.panel->ActiveSelf() && panel.description)
                return panel.description->GetText();
        return {};
    }
    UISplashScreen* Splash() {
        auto* controller = ui->Controller<UISplashScreenController>();
        return controller && controller->Window() ? dynamic_cast<UISplashScreen*>(controller->Window())
                                                  : nullptr;
    }
    bool PlayOffered() {
        UISplashScreen* splash = Splash();
        return splash && splash->MenuBlock()->ActiveSelf() && resources->IsInited();
    }
    // From the start of a load to its completion, pressing Play once it is offered.
    void PlayThrough() {
        ASSERT_TRUE(StepUntil([this] { return PlayOffered(); }));
        Splash()->PlayButton()->OnClick();
        ASSERT_TRUE(StepUntil([this] { return completed > 0; }, 9000));
    }

    engine::FontLibrary fonts;
    engine::NullRenderer renderer{{540, 960}};
    engine::SpriteRegistry sprites{renderer};
    engine::TemplateRegistry templates;
    engine::Scene scene{engine::SceneOptions{{1080, 1920}, &fonts, &sprites}};
    engine::ScenePresenter presenter{rt.Loop(), scene, renderer};
    UIManager* ui = nullptr;
    ServerManager serverManager{rt.Routines()};
    AttributionService attribution{nullptr};
    std::unique_ptr<GameInitialLoader> boot;
    int completed = 0;
};

TEST_F(BootTest, ColdBootCompletesOnceAndAReloadAfterItTakesTheReloadPath) {
    Load();
    EXPECT_EQ(GameInitialLoader::Config, nullptr);
    PlayThrough();
    StepFor(1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(boot->IsLoadingComplete);
    EXPECT_EQ(GameInitialLoader::CountryCode, "ZZ");
    EXPECT_EQ(attribution.InitCount(), 1);
    EXPECT_TRUE(ui->LoadingScreen()->IsShown());
    // Every picture of the profile's levels is in memory.
    for (const auto& level : *content.Profile->Levels)
        for (const auto& round : *level->Rounds)
            for (const auto& picture : *round->Pictures)
                EXPECT_EQ(manager->GetLoadingProgressForBundle(picture.ResourceID), 1.0f)
                    << picture.ResourceID;

    // What Entry::ReInit does: the reload path hides the windows and skips the attribution.
    serverManager.Clear();
    Load();
    EXPECT_EQ(GameInitialLoader::Config, nullptr);
    EXPECT_EQ(attribution.InitCount(), 1);
    ASSERT_TRUE(StepUntil([this] { return PlayOffered() && GameInitialLoader::Config; }));
    Splash()->PlayButton()->OnClick();
    ASSERT_TRUE(StepUntil([this] { return completed == 2; }, 9000));
}

TEST_F(BootTest, OfflineAtStartShowsTheConfigurationPopupAndCompletesOnceTheNetworkIsBack) {
    const std::string base = server->BaseUrl();
    boot->SetConfigBaseUrl("http://127.0.0.1:1");  // nothing listens there: the download fails
    device.SetReachability(engine::NetworkReachability::NotReachable);
    Load();
    ASSERT_TRUE(StepUntil([this] { return FrontPopup() != nullptr; }));
    EXPECT_EQ(FrontMessage(), locale.Get("check_internet_connection"));
    EXPECT_EQ(log.Count("There is no internet connection"), 1);

    boot->SetConfigBaseUrl(base);
    device.SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    FrontPopup()->OnConfirm();
    PlayThrough();
    StepFor(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(BootTest, TechnicalWorksStopTheBootUntilTheyAreOver) {
    server.reset();
    flags.technicalWorks = true;
    StartServer();
    boot->SetConfigBaseUrl(server->BaseUrl());
    Load();
    ASSERT_TRUE(StepUntil([this] { return FrontPopup() != nullptr; }));
    EXPECT_EQ(FrontMessage(), locale.Get("server_works_in_progress"));
    StepFor(1);
    EXPECT_EQ(manager->Initialized(), false);  // the version check (and the bundles) never started

    gameserver::ConfigFlags over = flags;
    over.technicalWorks = false;
    server->SetFlags(over);
    FrontPopup()->OnCancel();
    PlayThrough();
    StepFor(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(BootTest, VersionTooOldOffersTheStoreAndStillStartsTheBundles) {
    server.reset();
    minClientVersion = "99.0.0";
    StartServer();
    boot->SetConfigBaseUrl(server->BaseUrl());
    std::string opened;
    device.SetUrlOpener([&](const std::string& url) {
        opened = url;
        return true;
    });
    Load();
    ASSERT_TRUE(StepUntil([this] { return FrontPopup() != nullptr; }));
    EXPECT_EQ(FrontMessage(), locale.Get("update_version"));
    EXPECT_EQ(log.Count("Not Actual Version!"), 1);
    FrontPopup()->OnConfirm();
    StepFor(0.2);
    EXPECT_EQ(opened, GameInitialLoader::DEFAULT_STORE_URL);
    EXPECT_TRUE(StepUntil([this] { return MainBundlesLoaded(); }));
}

TEST_F(BootTest, PictureMissingOnTheServerGivesThePopupAfter30SecondsAndReloadsFromTheStart) {
    // The first level's first picture is never served.
    fs::rename(bundlesDir / "picture_001", dir / "picture_001.away");
    Load();
    ASSERT_TRUE(StepUntil([this] { return PlayOffered(); }));
    Splash()->PlayButton()->OnClick();
    ASSERT_TRUE(StepUntil([this] { return boot->IsContentCheckRunning(); }, 9000));
    StepFor(29.4, 0.1);
    EXPECT_EQ(FrontPopup(), nullptr);
    StepFor(0.8, 0.1);
    ASSERT_NE(FrontPopup(), nullptr);
    const std::string message = FrontMessage();
    EXPECT_NE(message.find("picture_001"), std::string::npos) << message;
    EXPECT_NE(message.find(std::to_string(content.Profile->UserId)), std::string::npos) << message;
    EXPECT_FALSE(ui->IsLocked());
    EXPECT_EQ(completed, 0);

    // The popup's buttons run Entry::ReInit; that load did not complete, so the next one takes the
    // first-load path (the attribution is set up again) and completes once the picture is there.
    fs::rename(dir / "picture_001.away", bundlesDir / "picture_001");
    serverManager.Clear();
    Load();
    EXPECT_EQ(attribution.InitCount(), 2);
    ASSERT_TRUE(StepUntil([this] { return PlayOffered() && GameInitialLoader::Config; }));
    Splash()->PlayButton()->OnClick();
    ASSERT_TRUE(StepUntil([this] { return completed == 1; }, 12000));
}

}  // namespace
}  // namespace boot_test
