// Screenshots of the tutorial over the real main screen, drawn with the generated art and the
// packaged tutorial database: the welcome step, the Play button lifted with the hand and the arrow,
// and the house lifted on the estate map, in English and in Russian. The PNGs are for people to look
// at; the test checks that the lifted control shows through the dimming around it.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "boot/GameComposition.h"
#include "core/IAssetBundleManager.h"
#include "data/Content.h"
#include "data/VanityData.h"
#include "data/VanityGrade.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/render/SdlRenderer.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tests/ui/UIArt.h"
#include "tutorial/HandBehvaiour.h"
#include "tutorial/UITutorialElement.h"
#include "ui/SimpleButton.h"
#include "ui/UIControllers.h"

namespace tutorial_test {
namespace {

namespace fs = std::filesystem;
using S = TutorialStageType;
// Exactly half of the scene's 1080 x 1920 reference size set in SetUp, so one output pixel covers
// two reference units on both axes. Brightness repeats that reference size in its conversion, so a
// change to either place has to be made in both.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// Serves assets straight from the bundle folder on disk. Each bundle is read when the first asset
// from it is requested, so there is nothing to initialise or preload, and the progress methods
// report completion from the start.
struct FolderBundles : IAssetBundleManager {
    fs::path dir = ui_test::CONTENT / "bundles" / ("android-" DOVETIDE_VERSION);
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> loaded;
    void Initialize(std::string) override {}
    bool Initialized() const override { return true; }
    float LoadProgress() override { return 1; }
    float GetLoadingProgressForBundle(const std::string&) const override { return 1; }
    engine::AssetPtr GetAsset(const std::string& bundle, const std::string& asset,
                              engine::AssetKind kind) override {
        // operator[] adds a null entry for a bundle not seen before. A bundle that FromBytes could
        // not build stays null, so the next request reads its file again, and the caller gets
        // nullptr for the asset.
        auto& b = loaded[bundle];
        if (!b) {
            std::ifstream file(dir / bundle, std::ios::binary);
            b = engine::AssetBundle::FromBytes(bundle, {std::istreambuf_iterator<char>(file), {}});
        }
        return b ? b->LoadAsset(asset, kind) : nullptr;
    }
    void PreloadLevel(std::shared_ptr<LevelData>, BundlesCallback, BundleCallback) override {}
};

// A file that cannot be opened gives an empty string rather than a failure here.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Builds the real UI manager and tutorial manager on a hand-stepped runtime. The parameter is the
// language number: it picks the texts in SetUp and the file name suffix in Shoot.
class TutorialScreenshot : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        // The skip returns from SetUp at once, but TearDown still runs, with scene and manager
        // still null.
        if (ui_test::CONTENT.empty()) GTEST_SKIP() << "the content is not part of this build";
        entry.SetDynamicData(std::make_shared<DynamicData>());
        entry.Awake(60);
        entry.soundManager = &sound;
        locale.texts = ui_test::LoadTexts(GetParam());
        entry.locale = &locale;
        entry.bundles = &bundles;
        entry.content = &content;
        entry.resourceManager = &resources;
        resources.texts[TutorialDatabase::RESOURCE_ID] =
            ReadText(ui_test::CONTENT / "packaged" / "TutorialDatabase.json");
        resources.texts[HandBehvaiour::ANIMATION_ID] =
            ReadText(ui_test::CONTENT / "packaged" / "Animations" / "tutorial_hand_animation.json");
        // The estate data goes in before any UI exists, so the screens find it when they are
        // built.
        FillEstate();
        renderer = engine::SdlRenderer::Create({WIDTH, HEIGHT, true});
        ASSERT_NE(renderer, nullptr);
        sprites = std::make_unique<engine::SpriteRegistry>(*renderer);
        ui_test::LoadArt(*sprites);
        scene = std::make_unique<engine::Scene>(engine::SceneOptions{{1080, 1920}, &fonts, sprites.get()});
        GameComposition::RegisterFeatures(composition);
        engine::Node& node = scene->Root().CreateChild("UIManager");
        node.Stretch();
        ui = &node.AddComponent<UIManager>(composition);
        ui->Init();
        entry.uiManager = ui;
        entry.popupManager = &ui->PopupManager();
        // PressStepButton looks this node up by its name and expects the step views to be its
        // children.
        engine::Node& layer = node.CreateChild("Tutorial");
        layer.Stretch();
        manager = std::make_unique<TutorialManager>(rt.Routines(), templates, &layer);
        entry.tutorial = manager.get();
        manager->Init();
        fs::create_directories(DOVETIDE_TUTORIAL_SCREENSHOTS_DIR);
    }
    // The nodes go first, while the manager is still alive, because tutorial elements are built
    // with a reference to it. DestroyChildren needs FlushDestroyed to complete it. The manager
    // goes before the scene because it was given a pointer to a node in that scene.
    void TearDown() override {
        if (scene) scene->Root().DestroyChildren();
        if (scene) scene->FlushDestroyed();
        entry.tutorial = nullptr;
        manager.reset();
        scene.reset();
    }
    // Every vanity of the estate at its first grade, so the map is furnished.
    void FillEstate() {
        content.Profile->Rewards = MakeDataList<std::shared_ptr<RewardData>>();
        for (int id = 1; id <= 15; ++id) {
            auto v = std::make_shared<VanityData>();
            v->Id = id;
            v->IsAvailable = true;
            v->CurrentGradeLevel = 0;
            v->Grades = MakeDataList<std::shared_ptr<VanityGrade>>();
            auto grade = std::make_shared<VanityGrade>();
            grade->GradeIndex = 0;
            // Grade indexes count from 0 but the resource names count from 1, so vanity 7 at its
            // first grade is "vanity_7_1".
            grade->ResId = "vanity_" + std::to_string(id) + "_1";
            grade->IsOwned = true;
            v->Grades->push_back(grade);
            content.Vanity->push_back(v);
        }
    }
    void Run(double seconds) {
        // The small tolerance keeps rounding in the summed time from adding a frame: Run(0.4)
        // makes 12 steps, and Run(1.0 / 30) makes exactly one.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 30) {
            rt.Step(1.0 / 30);
            scene->UpdateLayout();
            scene->FlushDestroyed();
        }
    }
    // Only lets time pass, for at most 300 frames or 10 seconds; it never ends a stage, so the
    // caller must already have started or unblocked the one it wants. A failed ASSERT here leaves
    // this helper, not the test that called it.
    void RunToStage(S id) {
        for (int i = 0; i < 300 && !(manager->IsCurrentStageRunning() && manager->CurrentStage()->Id == id);
             ++i)
            Run(1.0 / 30);
        ASSERT_TRUE(manager->IsCurrentStageRunning() && manager->CurrentStage()->Id == id);
        Run(0.4);  // the view's fade-in
    }
    void PressStepButton() {
        engine::Node& layer = *ui->transform().Find("Tutorial");
        ASSERT_GT(layer.ChildCount(), 0u);
        // The last child is the step view added most recently.
        auto* step = layer.Child(layer.ChildCount() - 1)->GetComponent<UITutorialStep>();
        ASSERT_NE(step, nullptr);
        ASSERT_NE(step->Button(), nullptr);
        // Calls the click handler directly, so neither hit testing nor the overlay takes part.
        step->Button()->OnPointerClick({});
    }
    // Saves and reads back the same rendered frame. A failed save is reported but does not stop
    // the test; a failed read gives an empty buffer.
    engine::PixelBuffer Shoot(const std::string& name) {
        scene->RenderFrame(*renderer);
        const fs::path path =
            fs::path(DOVETIDE_TUTORIAL_SCREENSHOTS_DIR) / (name + (GetParam() == 1 ? "_en" : "_ru") + ".png");
        EXPECT_TRUE(renderer->SaveScreenshot(path)) << path;
        auto pixels = renderer->ReadPixels();
        return pixels ? *pixels : engine::PixelBuffer{};
    }
    // Converts a reference point, with its origin in the centre and y pointing up, to a pixel
    // counted from the top left with y pointing down. For example, {-200, 60} becomes x = 270 -
    // 100 = 170 and y = 480 - 30 = 450. The result is the sum of three channels, 0 to 765, and the
    // point must lie inside the frame.
    static int Brightness(const engine::PixelBuffer& p, engine::Vec2 ref) {
        const int x = static_cast<int>(WIDTH / 2.0f + ref.x * WIDTH / 1080.0f);
        const int y = static_cast<int>(HEIGHT / 2.0f - ref.y * HEIGHT / 1920.0f);
        const engine::Rgba8 c = p.Pixel(x, y);
        return c.r + c.g + c.b;
    }
    static engine::Vec2 Centre(engine::Node& node) {
        const engine::Rect r = node.WorldRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    // Members are destroyed in reverse order, so what is declared here first outlives what is
    // built on it: entry on rt, sprites on renderer, composition on templates.
    engine::Runtime rt{engine::Runtime::Manual};
    Entry entry{rt};
    ui_test::RecordingSound sound;
    ui_test::TableLocale locale;
    FolderBundles bundles;
    TextResources resources;
    Content content;
    engine::FontLibrary fonts;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::SpriteRegistry> sprites;
    std::unique_ptr<engine::Scene> scene;
    engine::TemplateRegistry templates;
    Composition composition{templates};
    UIManager* ui = nullptr;
    std::unique_ptr<TutorialManager> manager;
};

TEST_P(TutorialScreenshot, StepsWithTheHandAndTheArrowOverTheMainScreen) {
    auto* screen = ui->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW);
    ASSERT_NE(screen, nullptr);
    engine::Node& root = screen->GameObject();
    manager->LoadCurrentUncompletedTutorial();
    RunToStage(S::FirstMatch_0_1);
    Shoot("welcome");

    PressStepButton();
    RunToStage(S::FirstMatch_0_2);
    Run(1.2);  // the arrow has faded in and jumps; the hand has tapped
    engine::Node& play = *root.Find("PlayButton");
    auto* element = play.GetComponent<UITutorialElement>();
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->Hand(), nullptr);
    ASSERT_NE(element->ArrowObject(), nullptr);
    const auto shot = Shoot("play_with_hand_and_arrow");
    // The Play button shows through the dimming; the coins badge beside it is dimmed.
    engine::Node& coins = *root.Find("Coins");
    // Samples 100 pixels left of the button's centre and 30 above it, not the centre itself.
    const int lit = Brightness(shot, Centre(play) + engine::Vec2{-200, 60});
    const int dimmed = Brightness(shot, Centre(coins));
    EXPECT_GT(lit, 250) << "the lifted Play button";
    EXPECT_LT(dimmed, 250) << "the dimmed coins badge";

    // The vanity tutorial: the house lifted on the map with the hand.
    manager->CompleteTutorial(TutorialType::FirstMatch, true, true);
    manager->Init();
    manager->CompleteTutorial(TutorialType::FirstMatch, true, true);
    manager->LoadCurrentUncompletedTutorial();
    RunToStage(S::Vanity_1);
    PressStepButton();
    RunToStage(S::Vanity_2);
    Run(0.6);
    // Only the saving of this picture is checked; its pixels are not compared.
    Shoot("house_with_hand");
}

// 1 gives files ending in "_en" and 2 gives "_ru", so the two runs do not overwrite each other's
// pictures.
INSTANTIATE_TEST_SUITE_P(Languages, TutorialScreenshot, ::testing::Values(1, 2));

}  // namespace
}  // namespace tutorial_test
