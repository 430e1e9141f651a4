// One frame of the game screen in the middle of a match against the bot, built from the generated
// content (its picture layouts, bundles and art): the whole frame (the match's routines and
// timers, tweens, layout, drawing, present) in SDL's software renderer at 540x960, and the same
// frame with the null renderer, which leaves our own code's share (logic, layout, tweens, the
// draw list). The software frame also runs with the pictures zoomed to 3x, and in a 1920x1080
// window (the interface grown to the window's shape as in the client: the landscape screen).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "boot/GameComposition.h"
#include "core/Entry.h"
#include "core/IAssetBundleManager.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/ResourceManager.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/input/InputSystem.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"
#include "engine/scene/Templates.h"
#include "match/FakeUser.h"
#include "match/GameData.h"
#include "match/GameplayManager.h"
#include "match/MatchTemplates.h"
#include "match/PictureLayout.h"
#include "match/UIDifference.h"
#include "match/UIPicture.h"
#include "match/UIPictureHolder.h"
#include "match/UIPictureZoom.h"
#include "ui/UIControllers.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UITemplates.h"

namespace {

namespace fs = std::filesystem;
const fs::path CONTENT = DOVETIDE_CONTENT_DIR;
// The version is joined to the prefix by the compiler, so the macro has to be a string literal.
// CONTENT must stay defined above, since the two are initialised in the order they are written.
const fs::path BUNDLES = CONTENT / "bundles" / ("android-" DOVETIDE_VERSION);

// A file that cannot be opened gives empty bytes, not an error: the stream iterator is then at its
// end from the start.
engine::Bytes ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Serves bundles straight from the content folder, in the caller's own thread. It reports itself
// as initialised and fully loaded, so callers that ask have nothing to wait for.
struct FolderBundles : IAssetBundleManager {
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> loaded;
    void Initialize(std::string) override {}
    bool Initialized() const override { return true; }
    float LoadProgress() override { return 1; }
    float GetLoadingProgressForBundle(const std::string&) const override { return 1; }
    engine::AssetPtr GetAsset(const std::string& bundle, const std::string& asset,
                              engine::AssetKind kind) override {
        // Looking up a new name inserts an empty entry, which the load then fills, so each bundle
        // is read from disk once. If the load gives null the entry stays empty: the caller gets
        // null, and the next request tries again.
        auto& b = loaded[bundle];
        if (!b) b = engine::AssetBundle::FromBytes(bundle, ReadBytes(BUNDLES / bundle));
        return b ? b->LoadAsset(asset, kind) : nullptr;
    }
    void PreloadLevel(std::shared_ptr<LevelData>, BundlesCallback, BundleCallback) override {}
};

// The id names both the bundle and the template inside it. Differences are numbered from 0 in the
// order of the template's list, and the taps in GameScreenWorld use these numbers.
PictureData Picture(const std::string& id) {
    auto bundle = engine::AssetBundle::FromBytes(id, ReadBytes(BUNDLES / id));
    auto doc = bundle->LoadTemplate(id);
    PictureData picture;
    picture.ResourceID = id;
    picture.Differences = std::make_shared<std::vector<DifferenceData>>();
    int k = 0;
    for (const auto& d : doc->json["differences"])
        picture.Differences->push_back(DifferenceData{k++, d["difference_type"].get<int>()});
    return picture;
}

// A match of level 3 (two pictures, one bot, leagues on) a few seconds in, two differences found.
struct GameScreenWorld {
    // Builds the world from the bottom up: entry, renderer, sprites, scene, input, resources,
    // interface, then the model, and only then the match. The fast paths concern the SDL renderer
    // alone; the null renderer takes just the window's size.
    explicit GameScreenWorld(bool software, bool fastPaths = true, engine::OutputSize window = {540, 960}) {
        entry.SetDynamicData(std::make_shared<DynamicData>());
        entry.Awake(60);
        entry.content = &content;
        entry.bundles = &bundles;
        engine::SdlRendererOptions options{window.width, window.height, true};
        options.clipScaledCopies = options.spriteOpacity = fastPaths;
        renderer = software ? std::unique_ptr<engine::Renderer>(engine::SdlRenderer::Create(options))
                            : std::make_unique<engine::NullRenderer>(window);
        sprites = std::make_unique<engine::SpriteRegistry>(*renderer);
        sprites->LoadAtlas(CONTENT / "packaged" / "Atlases" / "ui_common.png",
                           CONTENT / "packaged" / "Atlases" / "ui_common.atlas.json");
        for (const char* atlas : {"ui_icons", "ui_match"}) {
            auto texture = bundles.GetAsset("ui", std::string(atlas) + ".png", engine::AssetKind::Texture);
            auto json = bundles.GetAsset("ui", std::string(atlas) + ".atlas.json", engine::AssetKind::Text);
            if (texture && json) sprites->LoadAtlas(texture->bytes, json->Text(), atlas);
        }
        // The 1080x1920 reference has the shape of the 540x960 window, at exactly half the scale.
        // A 1920x1080 window has another shape, and there the extension to the output comes into
        // play.
        engine::SceneOptions sceneOptions{{1080, 1920}, &fonts, sprites.get()};
        sceneOptions.extendToOutput = true;
        scene = std::make_unique<engine::Scene>(sceneOptions);
        presenter = std::make_unique<engine::ScenePresenter>(rt.Loop(), *scene, *renderer);
        presenter->SetSkipUnchanged(false);  // every frame's whole cost, even one like the last
        input = std::make_unique<engine::InputSystem>(*scene, *renderer);
        input->Attach(rt.Loop());
        GameComposition::RegisterFeatures(composition);
        resources = std::make_unique<ResourceManager>(rt, CONTENT / "packaged", renderer.get(), &templates);
        PictureLayoutBuild::Register(*resources);
        entry.resourceManager = resources.get();
        resources->Init();
        // The scene owns this node and the UIManager on it, so the ui pointer and the entry's
        // pointers to it are good only as long as the scene lives.
        engine::Node& node = scene->Root().CreateChild("UIManager");
        node.Stretch();
        ui = &node.AddComponent<UIManager>(composition);
        ui->SetInput(input.get());
        ui->Init();
        entry.uiManager = ui;
        entry.popupManager = &ui->PopupManager();
        gameplay = std::make_unique<GameplayManager>(rt.Routines());
        entry.gameplayManager = gameplay.get();

        // The balance and the profile are filled in directly, without reading a server record;
        // they must be complete before StartMatch below.
        auto& b = *content.Balance;
        b.OpenHintCosts = 40;
        b.IconsMaxCount = 12;
        b.RareMatchMultiplier = 2;
        b.ScoresByDifficulty =
            std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{10, 20, 35});
        b.TimesByDifficulty =
            std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{120, 100, 80});
        auto& p = *content.Profile;
        p.Nickname = "Player";
        p.Icon = "icon_element_2";
        p.LeagueEnabled = true;
        auto level = std::make_shared<LevelData>();
        level->Id = 3;
        level->Rounds = std::make_shared<std::vector<std::shared_ptr<RoundData>>>();
        auto round = std::make_shared<RoundData>();
        round->Order = 1;
        round->Pictures = std::make_shared<std::vector<PictureData>>();
        round->Pictures->push_back(Picture("picture_003"));
        round->Pictures->push_back(Picture("picture_004"));
        level->Rounds->push_back(round);
        p.Levels = std::make_shared<std::vector<std::shared_ptr<LevelData>>>();
        p.Levels->push_back(level);

        gameplay->StartMatch();
        // 150 steps of 1/30 s carry the match 5 seconds of game time forward, without waiting for
        // the real clock.
        for (int i = 0; i < 150; ++i) rt.Step(1.0 / 30);
        auto* holder = dynamic_cast<UIPictureHolder*>(Entry::DynamicData()->GameData->UICurrentPicture);
        // Taps the middle of two difference areas through the real input path: local point to
        // reference units, then to window pixels. The step after each tap lets the loop handle it
        // before the next one. Both pictures therefore need differences numbered 1 and 2.
        for (int id : {1, 2}) {
            engine::Node& area = holder->PictureWithDifferences()->Difference(id)->GetNode();
            input->InjectTap(input->ReferenceToScreen(area.LocalToWorld({0, 0})));
            rt.Step(1.0 / 30);
        }
        // The bot stays in the race but slow enough that the match does not end while measured.
        for (auto& user : Entry::DynamicData()->GameData->Users)
            if (auto* bot = dynamic_cast<FakeUser*>(user.Session.get())) bot->Timescale = 1e-4f;
        // One more second of game time, now at the frame length that is measured, passes before
        // the first timed frame.
        for (int i = 0; i < 60; ++i) rt.Step(1.0 / 60);
    }
    // Members would otherwise go in reverse order, taking the resources, the composition and the
    // input away before the scene, whose UIManager was given the last two. So the match ends
    // first, then the scene, while everything they were built on still exists.
    ~GameScreenWorld() {
        gameplay.reset();
        scene.reset();
    }

    engine::Runtime rt{engine::Runtime::Manual};
    Entry entry{rt};
    Content content;
    FolderBundles bundles;
    engine::FontLibrary fonts;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::SpriteRegistry> sprites;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::ScenePresenter> presenter;
    std::unique_ptr<engine::InputSystem> input;
    engine::TemplateRegistry templates;
    // Built on the registry above, so the two must keep this order.
    Composition composition{templates};
    std::unique_ptr<ResourceManager> resources;
    UIManager* ui = nullptr;
    std::unique_ptr<GameplayManager> gameplay;
};

// Building the world and zooming happen before the loop and are not timed. Each call builds a
// world of its own, so no match state passes from one benchmark to another.
void RunFrames(benchmark::State& state, bool software, bool fastPaths = true, float zoom = 1,
               engine::OutputSize window = {540, 960}) {
    GameScreenWorld world(software, fastPaths, window);
    if (zoom > 1) {
        auto* holder = dynamic_cast<UIPictureHolder*>(Entry::DynamicData()->GameData->UICurrentPicture);
        UIPictureZoom* z = holder ? holder->Zoom() : nullptr;
        if (z) z->ZoomAt(zoom, {150, -80});
        // Unless the zoom reads back exactly as asked, the run is dropped, so that a frame at
        // another scale is never reported as the zoomed one.
        if (!z || z->Zoom() != zoom) {
            state.SkipWithError("the pictures did not zoom");
            return;
        }
    }
    // One pass is one frame: the game clock moves on by 1/60 s however long the frame takes to
    // compute.
    for (auto _ : state) world.rt.Step(1.0 / 60);
    // The rate divides the number of frames by the measured time: 2,000 frames in 4 seconds show
    // as 500.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameScreenFrameSoftware(benchmark::State& state) {
    RunFrames(state, true);
}
// Subtracting this from BM_GameScreenFrameSoftware gives an estimate of what the software renderer
// itself costs.
void BM_GameScreenFrameOwnCode(benchmark::State& state) {
    RunFrames(state, false);
}
// The reference: the software renderer without its fast paths.
void BM_GameScreenFrameSoftware_Reference(benchmark::State& state) {
    // Turns off clipScaledCopies and spriteOpacity together, so the gap to the plain software run
    // is their joint gain, not that of either one.
    RunFrames(state, true, false);
}
// The same frame with the pictures at 3x (both copies scaled, clipped to their frames).
void BM_GameScreenFrameSoftware_Zoom3(benchmark::State& state) {
    RunFrames(state, true, true, 3);
}
// The landscape screen in a 1920x1080 window: the copies side by side, each 926 px wide.
void BM_GameScreenFrameSoftware_1920x1080(benchmark::State& state) {
    // This window has 2,073,600 pixels against 518,400 at 540x960, four times as many, so expect
    // the cost of filling pixels to weigh more here.
    RunFrames(state, true, true, 1, {1920, 1080});
}
BENCHMARK(BM_GameScreenFrameSoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScreenFrameSoftware_1920x1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScreenFrameSoftware_Zoom3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScreenFrameSoftware_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScreenFrameOwnCode)->Unit(benchmark::kMicrosecond);

}  // namespace
