// The boot from a cold start to the loaded game, headless, against the local game server.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <sstream>

#include "boot/EntryLoading.h"
#include "boot/GameComposition.h"
#include "engine/anim/AnimationAsset.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "platform/AttributionService.h"
#include "protocol/ServerEndpoints.h"
#include "server/ServerManager.h"
#include "sound/SoundManager.h"
#include "tests/boot/ClientWorld.h"
#include "tests/support/ScriptedServer.h"
#include "tutorial/HandBehvaiour.h"
#include "tutorial/TutorialManager.h"
#include "ui/LoadingSoundType.h"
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
    for (const char* wrong : {R"({"LoggingType": "all"})", R"({"ServerType": 6e61})",
                              R"({"ServerType": 1.5})", R"({"LoggingType": 4294967297})"}) {
        EXPECT_FALSE(MainConfig::Parse(wrong, error)) << wrong;
        EXPECT_FALSE(error.empty()) << wrong;
    }
    EXPECT_FALSE(MainConfig::Parse("not json", error));
}

TEST(MainConfigTest, ANullValueReadsAsAMissingKey) {
    // Each of these once made the configuration step fail for good ("check_internet_connection").
    const char* cases[] = {
        R"({"ServerType": null, "LoggingType": null, "isServerWorksInProgress": null})",
        R"({"AndroidProductionServerURL": null, "BundlesDownloadingOrder": null})",
        R"({"BundlesDownloadingOrder": {"BundlesForDownloadMain": [null, {"GroupName": null,
            "EnabledInBuild": true, "Bundles": ["main", null]}], "DungeonEvents": null}})",
    };
    for (const char* text : cases) {
        std::string error;
        auto config = MainConfig::Parse(text, error);
        ASSERT_TRUE(config) << text << ": " << error;
        EXPECT_EQ(config->ServerType, 0) << text;
        EXPECT_EQ(config->LoggingType, 1) << text;
        EXPECT_FALSE(config->isServerWorksInProgress) << text;
        EXPECT_TRUE(config->AndroidProductionServerURL.empty()) << text;
    }
    std::string error;
    auto config = MainConfig::Parse(cases[2], error);
    ASSERT_TRUE(config);
    const auto& groups = config->BundlesDownloadingOrder.BundlesForDownloadMain;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Bundles, std::vector<std::string>{"main"});
}

// Passes a request on to the game server on `port` and returns its answer. Blocking, on the
// scripted server's worker thread; "Connection: close" makes the answer end with the connection.
test::ScriptedAnswer Forward(int port, const test::RecordedRequest& request) {
    test::ScriptedAnswer answer;
    answer.status = 502;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return answer;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return answer;
    }
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::string out = request.method + " " + request.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : request.headers) {
        const std::string key = lower(name);
        if (key == "host" || key == "connection" || key == "content-length" || key == "accept-encoding" ||
            key == "transfer-encoding" || key == "keep-alive")
            continue;
        out += name + ": " + value + "\r\n";
    }
    out += "Connection: close\r\nContent-Length: " + std::to_string(request.body.size()) + "\r\n\r\n" +
           request.body;
    for (std::size_t sent = 0; sent < out.size();) {
        const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string in;
    char buffer[16384];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        in.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    const std::size_t end = in.find("\r\n\r\n");
    if (in.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return answer;
    answer.status = std::stoi(in.substr(9, 3));
    answer.body = in.substr(end + 4);
    std::istringstream head(in.substr(0, end));
    std::string line;
    std::getline(head, line);
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = lower(line.substr(0, colon));
        const std::string value = line.substr(line.find_first_not_of(' ', colon + 1));
        if (key == "content-type") answer.contentType = value;
        if (key == "transfer-encoding") ADD_FAILURE() << "the game server sent a chunked answer";
    }
    return answer;
}

class BootTest : public ClientWorld {
  protected:
    void TearDown() override { entry.soundManager = nullptr; }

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
    std::string FrontTitle() {
        UIInformPopup* popup = FrontPopup();
        if (!popup) return {};
        for (const auto& panel : popup->Panels())
            if (panel.panel && panel.panel->ActiveSelf() && panel.title) return panel.title->GetText();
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

    int completed = 0;
};

// The curtain as the client builds it: its own sound source, and clips that arrive later.
TEST_F(BootTest, TheCurtainPlaysItsShowAndHideSoundsAndLocksTheInterfaceMeanwhile) {
    auto animation =
        engine::AnimationAsset::Load(dir / "content" / "packaged" / "Animations" / "loading_curtain.json");
    UILoadingScreen* curtain =
        UILoadingScreen::Create(ui->LoadingScreenLayer(), templates, animation, &audio);
    ASSERT_NE(curtain, nullptr);
    ASSERT_NE(curtain->SoundSource(), nullptr);
    const auto shut = engine::AudioClip::Silence("shut", 0.3);
    const auto open = engine::AudioClip::Silence("open", 0.3);
    curtain->SetSounds({{LoadingSoundType::Show, shut}, {LoadingSoundType::Hide, open}});
    content.Settings.SetIsMusicEnabled(true);

    bool in = false;
    curtain->Show([&] { in = true; }, {}, LOADSCREEN_SHOW_MODE::IN);
    EXPECT_TRUE(ui->IsLocked());
    EXPECT_EQ(curtain->SoundSource()->Clip(), shut);
    EXPECT_TRUE(curtain->SoundSource()->IsPlaying());
    ASSERT_TRUE(StepUntil([&] { return in; }, 60));
    // Idle has no clip: the source is silent, and nothing complains about a missing clip.
    EXPECT_FALSE(curtain->SoundSource()->IsPlaying());
    EXPECT_EQ(log.Count("without a clip"), 0);
    curtain->Hide();
    EXPECT_FALSE(ui->IsLocked());
    EXPECT_EQ(curtain->SoundSource()->Clip(), open);
    EXPECT_TRUE(curtain->SoundSource()->IsPlaying());

    // With music switched off the curtain works the same, silently.
    content.Settings.SetIsMusicEnabled(false);
    curtain->SoundSource()->Stop();
    curtain->Show({}, {}, LOADSCREEN_SHOW_MODE::IDLE);
    EXPECT_TRUE(curtain->IsShown());
    EXPECT_FALSE(curtain->SoundSource()->IsPlaying());
}

TEST_F(BootTest, ColdBootCompletesOnceAndAReloadAfterItTakesTheReloadPath) {
    Load();
    EXPECT_EQ(GameInitialLoader::Config, nullptr);
    PlayThrough();
    StepFor(1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(boot->IsLoadingComplete);
    EXPECT_EQ(GameInitialLoader::CountryCode, "ZZ");
    EXPECT_EQ(attribution->InitCount(), 1);
    EXPECT_TRUE(ui->LoadingScreen()->IsShown());
    // Every picture of the profile's levels is in memory.
    for (const auto& level : *content.Profile->Levels)
        for (const auto& round : *level->Rounds)
            for (const auto& picture : *round->Pictures)
                EXPECT_EQ(manager->GetLoadingProgressForBundle(picture.ResourceID), 1.0f)
                    << picture.ResourceID;

    // What Entry::ReInit does: the reload path hides the windows and skips the attribution.
    serverManager->Clear();
    Load();
    EXPECT_EQ(GameInitialLoader::Config, nullptr);
    EXPECT_EQ(attribution->InitCount(), 1);
    ASSERT_TRUE(StepUntil([this] { return PlayOffered() && GameInitialLoader::Config; }));
    Splash()->PlayButton()->OnClick();
    ASSERT_TRUE(StepUntil([this] { return completed == 2; }, 9000));
}

// The tutorial is set up after the sign-in and before the profile is read, so the server's list
// of completed tutorials is what the tutorial knows after every load.
TEST_F(BootTest, TheTutorialStartsEachLoadFromTheServersListOfCompletedTutorials) {
    TutorialManager tutorial(rt.Routines(), templates, nullptr);
    entry.tutorial = &tutorial;
    Load();
    PlayThrough();
    ASSERT_TRUE(tutorial.IsDataLoaded());
    EXPECT_EQ(tutorial.Database().Tutorials.size(), 6u);  // the packaged database
    EXPECT_TRUE(Entry::Resources()->GetTextResource(HandBehvaiour::ANIMATION_ID, false));  // and the hand's
    EXPECT_FALSE(tutorial.IsTutorialComplete(TutorialType::FirstMatch));

    // The first match's tutorial ends in play: the server is told, and its answer lists it.
    tutorial.StartTutorial(TutorialType::FirstMatch);
    tutorial.EndTutorial();
    ASSERT_TRUE(StepUntil([&] {
        const auto& steps = content.Profile->TutorialSteps;
        return steps && std::find(steps->begin(), steps->end(), 100) != steps->end();
    }));
    tutorial.CompleteTutorial(TutorialType::Vanity, true, true);  // known here only, not on the server

    serverManager->Clear();
    Load();
    ASSERT_TRUE(StepUntil([this] { return PlayOffered() && GameInitialLoader::Config; }));
    Splash()->PlayButton()->OnClick();
    ASSERT_TRUE(StepUntil([this] { return completed == 2; }, 9000));
    EXPECT_TRUE(tutorial.IsTutorialComplete(TutorialType::FirstMatch));
    EXPECT_FALSE(tutorial.IsTutorialComplete(TutorialType::Vanity));
    entry.tutorial = nullptr;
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
    // The client does not go on: the popup is back, and Play (pressed anyway) signs nobody in.
    ASSERT_NE(FrontPopup(), nullptr);
    EXPECT_EQ(FrontMessage(), locale.Get("update_version"));
    ASSERT_TRUE(StepUntil([this] { return PlayOffered(); }));
    Splash()->PlayButton()->OnClick();
    StepFor(3);
    EXPECT_NE(serverManager->Status, ServerManagerStatus::Connecting);
    EXPECT_EQ(serverManager->serverData.Id, 0);
    EXPECT_FALSE(ui->LoadingScreen()->IsShown());
    EXPECT_EQ(completed, 0);
    bool quit = false;
    device.SetQuitHandler([&] { quit = true; });
    FrontPopup()->OnCancel();
    EXPECT_TRUE(quit);
}

TEST_F(BootTest, PictureMissingOnTheServerGivesThePopupAfter30SecondsAndReloadsFromTheStart) {
    // No picture is served (the server deals each player's pictures: whichever it deals is missing).
    std::vector<std::string> pictures;
    for (const auto& entry : fs::directory_iterator(bundlesDir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("picture_", 0) == 0) pictures.push_back(name);
    }
    ASSERT_FALSE(pictures.empty());
    for (const auto& name : pictures) fs::rename(bundlesDir / name, dir / (name + ".away"));
    gameserver::ConfigFlags everything = flags;
    everything.loggingType = 127;  // warnings pass too
    server->SetFlags(everything);
    Load();
    ASSERT_TRUE(StepUntil([this] { return PlayOffered(); }));
    Splash()->PlayButton()->OnClick();
    ASSERT_TRUE(StepUntil([this] { return boot->IsContentCheckRunning(); }, 9000));
    StepFor(29.4, 0.1);
    EXPECT_EQ(FrontPopup(), nullptr);
    StepFor(0.8, 0.1);
    ASSERT_NE(FrontPopup(), nullptr);
    const std::string message = FrontMessage();
    EXPECT_NE(message.find("picture_"), std::string::npos) << message;
    EXPECT_NE(message.find(std::to_string(content.Profile->UserId)), std::string::npos) << message;
    // The text's line break is a line break, and the formatted message is not taken for a key.
    EXPECT_EQ(message.find("\\n"), std::string::npos) << message;
    EXPECT_NE(message.find('\n'), std::string::npos) << message;
    EXPECT_EQ(log.Count("Can't find localization for key"), 0);
    EXPECT_FALSE(ui->IsLocked());
    EXPECT_EQ(completed, 0);

    // The popup's buttons run Entry::ReInit; that load did not complete, so the next one takes the
    // first-load path (the attribution is set up again) and completes once the picture is there.
    EXPECT_TRUE(ui->LoadingScreen()->IsShown());
    for (const auto& name : pictures) fs::rename(dir / (name + ".away"), bundlesDir / name);
    serverManager->Clear();
    Load();
    EXPECT_FALSE(ui->LoadingScreen()->IsShown()) << "the splash screen opened behind the curtain";
    EXPECT_EQ(attribution->InitCount(), 2);
    ASSERT_TRUE(StepUntil([this] { return PlayOffered() && GameInitialLoader::Config; }));
    Splash()->PlayButton()->OnClick();
    ASSERT_TRUE(StepUntil([this] { return completed == 1; }, 12000));
}

TEST_F(BootTest, NoNetworkDuringTheBundleDownloadShowsOneWarningAndTheDownloadGoesOnWhenItIsBack) {
    Load();
    // The manifest is read: the main bundles are downloading.
    ASSERT_TRUE(StepUntil([this] { return manager->Initialized(); }));
    device.SetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(StepUntil([this] { return FrontPopup() != nullptr; }, 30));
    UIBasePopup* warning = FrontPopup();
    // Drawn above the loading screen, where a download behind the curtain can be answered.
    const auto* layer = warning->GetNode().GetComponent<engine::Canvas>();
    ASSERT_NE(layer, nullptr);
    EXPECT_GT(layer->SortingOrder(), UIManager::LOADSCREEN_SORTING_ORDER);
    EXPECT_EQ(FrontTitle(), locale.Get("warning"));
    EXPECT_EQ(FrontMessage(), locale.Get("check_internet_connection"));
    // A second download (a level's picture) meets the missing network too; the warning stays the
    // only one.
    manager->Host()->Start(manager->LoadBundlesOrdered({"picture_001"}, {}));
    for (int frame = 0; frame < 90; ++frame) {
        StepFor(1.0 / 30);
        ASSERT_EQ(ui->PopupManager().CurrentPopups(), std::vector<UIBasePopup*>{warning})
            << "frame " << frame;
    }
    EXPECT_FALSE(MainBundlesLoaded());

    // Closed while still offline: it comes back, once.
    warning->OnConfirm();
    StepFor(0.5);
    ASSERT_EQ(ui->PopupManager().CurrentPopups().size(), 1u);
    EXPECT_EQ(FrontMessage(), locale.Get("check_internet_connection"));

    // The network is back while the warning is up: the download waits until it is closed.
    device.SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    StepFor(2);
    EXPECT_EQ(ui->PopupManager().CurrentPopups().size(), 1u);
    EXPECT_FALSE(MainBundlesLoaded());
    FrontPopup()->OnCancel();
    PlayThrough();
    StepFor(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(FrontPopup(), nullptr);
    EXPECT_EQ(manager->GetLoadingProgressForBundle("picture_001"), 1.0f);
}

// The boot against a stand-in for the game server: the scripted server serves the game server's own
// configuration with itself as the game server's address (the bundles still come from the game
// server) and passes every request on, except those of the held path, which wait until let go.
// The splash is heard before the boot has completed: its theme as soon as it opens, a click on
// Play, both from the sound records the application carries.
TEST_F(BootTest, TheSplashPlaysTheLoadingThemeAndThePlayClick) {
    audio.Attach(rt.Loop());
    sound = std::make_unique<SoundManager>(rt, audio);
    entry.soundManager = sound.get();
    const auto sounding = [&](const std::string& clip) {
        for (std::size_t i = 0; i < audioBackend->VoiceCount(); ++i)
            if (audioBackend->Voice(i).sounding &&
                audioBackend->Voice(i).clip.find(clip) != std::string::npos)
                return true;
        return false;
    };
    entry.StartLoading();
    ASSERT_TRUE(StepUntil([this] { return Splash() != nullptr; }));
    StepFor(0.1);
    EXPECT_TRUE(sounding("loading_theme"));
    ASSERT_TRUE(StepUntil([this] { return PlayOffered(); }));
    Splash()->PlayButton()->OnClick();
    StepFor(0.05);
    EXPECT_TRUE(sounding("tap_click"));
    EXPECT_EQ(completed, 0);
    entry.soundManager = nullptr;
}

class UnansweredRequestTest : public BootTest {
  protected:
    void SetUp() override {
        BootTest::SetUp();
        if (HasFatalFailure()) return;
        const int port = server->Port();
        const std::string configPath = "/Configs/Production/DovetideAndroid/" +
                                       GameInitialLoader::ApplicationVersion() + "/main_config.json";
        test::ScriptedAnswer config =
            Forward(port, test::RecordedRequest{"GET", configPath, configPath, {}, {}});
        ASSERT_EQ(config.status, 200) << config.body;
        // The server addresses are the bare base address; the bundle addresses go on with "/bundles/".
        const std::string from = '"' + server->BaseUrl() + '"';
        const std::string to = '"' + front.Url() + '"';
        int replaced = 0;
        for (std::size_t at; (at = config.body.find(from)) != std::string::npos; ++replaced)
            config.body.replace(at, from.size(), to);
        ASSERT_GT(replaced, 0) << config.body;
        front.Script(configPath, config);
        auto forward = [this, port](const test::RecordedRequest& request) {
            {
                std::unique_lock lock(_holdMutex);
                if (request.path == _heldPath && _holdNew) _letGo.wait(lock, [this] { return _released; });
            }
            return Forward(port, request);
        };
        for (const auto& endpoint : ServerEndpoints::ALL) front.Handle(std::string(endpoint.Path), forward);
        for (const char* path : {"/identity/anonymous", "/identity/social", "/identity/social/login"})
            front.Handle(path, forward);
        boot->SetConfigBaseUrl(front.Url());
    }
    void TearDown() override {
        LetGo();
        front.Stop();
        BootTest::TearDown();
    }

    // Requests of `path` arriving from now on get no answer until LetGo.
    void Hold(std::string path) {
        std::lock_guard lock(_holdMutex);
        _heldPath = std::move(path);
        _holdNew = true;
        _released = false;
    }
    // New requests of the held path are passed on at once; those already held stay held.
    void StopHolding() {
        std::lock_guard lock(_holdMutex);
        _holdNew = false;
    }
    void LetGo() {
        {
            std::lock_guard lock(_holdMutex);
            _released = true;
        }
        _letGo.notify_all();
    }

    test::ScriptedServer front;

  private:
    std::mutex _holdMutex;
    std::condition_variable _letGo;
    std::string _heldPath;
    bool _holdNew = false;
    bool _released = false;
};

TEST_F(UnansweredRequestTest,
       AVersionRequestWithoutAnswerShowsTheNoNetworkPopupAfter20SecondsAndItsButtonAsksAgain) {
    const std::string version(ServerEndpoints::VERSION.Path);
    Hold(version);
    Load();
    // The version request goes out in the frame the configuration arrives.
    ASSERT_TRUE(StepUntil([] { return GameInitialLoader::Config != nullptr; }));
    StepFor(19.5, 0.1);
    EXPECT_EQ(front.RequestCount(version), 1u);
    EXPECT_EQ(FrontPopup(), nullptr);
    StepFor(1, 0.1);
    ASSERT_NE(FrontPopup(), nullptr);
    EXPECT_EQ(FrontTitle(), locale.Get("warning_label"));
    EXPECT_EQ(FrontMessage(), locale.Get("no_connection_description"));
    // The bundles and the sign-in started with the version request (the sign-in's answer is held);
    // nothing is loaded without the version's answer.
    const std::string loading(ServerEndpoints::CONTENT.Path);
    EXPECT_EQ(front.RequestCount(loading), 0u);

    // The answer of the abandoned request arrives late: it starts nothing behind the popup.
    StopHolding();
    LetGo();
    StepFor(2);
    EXPECT_EQ(front.RequestCount(loading), 0u);
    ASSERT_NE(FrontPopup(), nullptr);

    FrontPopup()->OnConfirm();
    PlayThrough();
    StepFor(1);
    EXPECT_EQ(front.RequestCount(version), 2u);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(GameInitialLoader::CountryCode, "ZZ");
}

TEST_F(UnansweredRequestTest, ASignInWithoutAnswerShowsTheNoNetworkPopupAboveTheLoadingScreenAfter20Seconds) {
    const std::string connect(ServerEndpoints::CONNECT.Path);
    Hold(connect);
    Load();
    ASSERT_TRUE(StepUntil([this] { return PlayOffered(); }));
    Splash()->PlayButton()->OnClick();
    // The sign-in starts once the loading screen is in.
    ASSERT_TRUE(StepUntil([this] { return serverManager->Status == ServerManagerStatus::Connecting; }));
    StepFor(19.5, 0.1);
    EXPECT_EQ(front.RequestCount(connect), 1u);
    EXPECT_EQ(FrontPopup(), nullptr);
    StepFor(1, 0.1);
    ASSERT_NE(FrontPopup(), nullptr);
    EXPECT_EQ(FrontTitle(), locale.Get("warning_label"));
    EXPECT_EQ(FrontMessage(), locale.Get("no_connection_description"));
    const auto* canvas = FrontPopup()->GetNode().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), GameInitialLoader::PICTURES_POPUP_ORDER);
    EXPECT_FALSE(ui->IsLocked());
    EXPECT_EQ(completed, 0);

    // The first request stays unanswered; the button signs in again and the boot completes.
    StopHolding();
    FrontPopup()->OnConfirm();
    ASSERT_TRUE(StepUntil([this] { return completed > 0; }, 9000));
    StepFor(1);
    EXPECT_EQ(front.RequestCount(connect), 2u);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(FrontPopup(), nullptr);
}

TEST_F(UnansweredRequestTest, ASignInAnswerArrivingAfterTheTimeOutPopupIsIgnored) {
    const std::string connect(ServerEndpoints::CONNECT.Path);
    Hold(connect);
    Load();
    ASSERT_TRUE(StepUntil([this] { return PlayOffered(); }));
    Splash()->PlayButton()->OnClick();
    ASSERT_TRUE(StepUntil([this] { return serverManager->Status == ServerManagerStatus::Connecting; }));
    StepFor(20.5, 0.1);
    ASSERT_NE(FrontPopup(), nullptr);

    // The abandoned sign-in answers late: the boot must not complete behind the popup.
    StopHolding();
    LetGo();
    ASSERT_TRUE(StepUntil([this] { return serverManager->Status == ServerManagerStatus::DataLoaded; }));
    StepFor(2, 0.05);
    EXPECT_EQ(completed, 0);
    ASSERT_NE(FrontPopup(), nullptr);

    // The popup's button signs in again, and the boot completes once.
    FrontPopup()->OnConfirm();
    ASSERT_TRUE(StepUntil([this] { return completed > 0; }, 9000));
    StepFor(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(FrontPopup(), nullptr);
}

TEST_F(UnansweredRequestTest, ARefusedSignInIsToldOnceAndThePopupSignsInAgain) {
    const std::string connect(ServerEndpoints::CONNECT.Path);
    front.Script(connect, {.body = R"({"status":1,"error_message":"refused"})"});
    Load();
    ASSERT_TRUE(StepUntil([this] { return PlayOffered(); }));
    Splash()->PlayButton()->OnClick();
    ASSERT_TRUE(StepUntil([&] { return front.RequestCount(connect) > 0; }, 900));
    StepFor(21, 0.1);
    ASSERT_NE(FrontPopup(), nullptr);
    EXPECT_EQ(FrontMessage(), locale.Get("no_connection_description"));
    EXPECT_EQ(log.Count("The server refused the sign-in (status 1)"), 1);
    // The refusal signs nobody in again behind the popup.
    StepFor(30, 0.1);
    EXPECT_EQ(front.RequestCount(connect), 1u);
    EXPECT_EQ(completed, 0);

    const int port = server->Port();
    front.Handle(connect, [port](const test::RecordedRequest& request) { return Forward(port, request); });
    FrontPopup()->OnConfirm();
    ASSERT_TRUE(StepUntil([this] { return completed > 0; }, 9000));
    StepFor(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(front.RequestCount(connect), 2u);
}

TEST_F(UnansweredRequestTest, ARefusedProfileDoesNotCompleteTheBootAndTheNoNetworkPopupSignsInAgain) {
    const std::string profile(ServerEndpoints::PROFILE.Path);
    front.Script(profile, {.body = R"({"status":1,"error_message":"refused"})"});
    Load();
    ASSERT_TRUE(StepUntil([this] { return PlayOffered(); }));
    Splash()->PlayButton()->OnClick();
    // Content and profile are asked for together; the loading stops once both have answered.
    ASSERT_TRUE(StepUntil([&] { return log.Count("The server refused the profile") > 0; }, 900));
    StepFor(21, 0.1);
    EXPECT_EQ(completed, 0) << "a refused profile completed the boot";
    EXPECT_FALSE(boot->IsContentCheckRunning());
    ASSERT_NE(FrontPopup(), nullptr);
    EXPECT_EQ(FrontMessage(), locale.Get("no_connection_description"));

    // The server answers again: the popup's button signs in, loads and completes once.
    const int port = server->Port();
    front.Handle(profile, [port](const test::RecordedRequest& request) { return Forward(port, request); });
    FrontPopup()->OnConfirm();
    ASSERT_TRUE(StepUntil([this] { return completed > 0; }, 9000));
    StepFor(1);
    EXPECT_EQ(completed, 1);
    EXPECT_GT(content.Profile->Levels->size(), 0u);
}

TEST_F(UnansweredRequestTest, TheVersionTimeOutPopupKeepsOneVersionRequestAtATime) {
    // Every version request is cut without an answer: the transport repeats it.
    const std::string version(ServerEndpoints::VERSION.Path);
    std::mutex mutex;
    std::vector<double> requests;
    front.Handle(version, [&](const test::RecordedRequest&) {
        std::lock_guard lock(mutex);
        requests.push_back(rt.ManualTime()->Monotonic());
        return test::ScriptedAnswer{.drop = true};
    });
    auto countBetween = [&](double from, double to) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (double t : requests) n += t >= from && t < to;
        return n;
    };
    Load();
    ASSERT_TRUE(StepUntil([] { return GameInitialLoader::Config != nullptr; }));
    ASSERT_TRUE(StepUntil([this] { return FrontPopup() != nullptr; }, 900));
    EXPECT_EQ(FrontMessage(), locale.Get("no_connection_description"));
    // Behind the popup the abandoned request is not repeated.
    const double popupAt = rt.ManualTime()->Monotonic();
    StepFor(15, 0.1);
    EXPECT_EQ(countBetween(popupAt + 1, popupAt + 15), 0);

    // Each press asks again, and each time-out gives the request up: one request at a time.
    double lastPress = 0;
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(StepUntil([this] { return FrontPopup() != nullptr; }, 900)) << press;
        lastPress = rt.ManualTime()->Monotonic();
        FrontPopup()->OnConfirm();
        StepFor(1, 0.1);
    }
    ASSERT_TRUE(StepUntil([this] { return FrontPopup() != nullptr; }, 900));
    // A single repeating request goes out after pauses of 0.5, 1, 2, 4 and 8 s: six in the 20 s
    // after a press (the requests of earlier presses, still repeating, would add to them).
    EXPECT_LE(countBetween(lastPress, lastPress + GameInitialLoader::ANSWER_TIMEOUT), 6);
    EXPECT_GE(countBetween(lastPress, lastPress + GameInitialLoader::ANSWER_TIMEOUT), 1);
    EXPECT_EQ(front.RequestCount(std::string(ServerEndpoints::CONTENT.Path)), 0u);
}

}  // namespace
}  // namespace boot_test
