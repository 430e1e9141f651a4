// One frame (layout, draw, present) of the real main screen, with the generated interface art, in
// SDL's software renderer at 540x960: with the renderer's fast paths and, as the reference, without
// them. Run it pinned to one core (taskset -c N) for per-frame figures.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "boot/GameComposition.h"
#include "collection/UIMainScreen.h"
#include "collection/UIMainScreenController.h"
#include "core/Entry.h"
#include "core/ISoundManager.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/ILocalizationManager.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "protocol/ServerProfile.h"
#include "tests/support/FakeTutorial.h"
#include "ui/UIControllers.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UITemplates.h"

namespace {

namespace fs = std::filesystem;
const fs::path CONTENT = DOVETIDE_CONTENT_DIR;

// Drops both mute calls, so the entry has a sound manager to point at while no audio is involved.
struct QuietSound : ISoundManager {
    void MuteMusic(bool) override {}
    void MuteSounds(bool) override {}
};

struct Texts : ILocalizationManager {
    // The transparent comparator lets Get look up a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> texts;
    engine::Event<> changed;
    LocalizationLanguage CurrentLanguage() const override { return LocalizationLanguage{}; }
    engine::Event<>& OnLocalizationLanguageChanged() override { return changed; }
    void ChangeLocalizationLanguage(LocalizationLanguage) override {}
    // A missing key comes back as its own text, so the screen still has something to lay out when
    // the table is absent or incomplete.
    std::string Get(std::string_view key) override {
        auto it = texts.find(key);
        return it == texts.end() ? std::string(key) : it->second;
    }
    std::string GetDefault(std::string_view key) override { return Get(key); }
};

void LoadEnglish(Texts& locale) {
    std::ifstream file(CONTENT / "packaged" / "Localization" / "BaseLocalization.tsv");
    std::string line;
    // The first row is read and thrown away, so it never becomes an entry.
    std::getline(file, line);
    while (std::getline(file, line)) {
        std::istringstream row(line);
        std::string key, english;
        // Takes the first two tab-separated columns and ignores the rest: "a", "b", "c" stores "b"
        // under "a". A row without a second column is skipped, and a repeated key keeps its last
        // text.
        if (std::getline(row, key, '\t') && std::getline(row, english, '\t')) locale.texts[key] = english;
    }
}

void LoadArt(engine::SpriteRegistry& sprites) {
    sprites.LoadAtlas(CONTENT / "packaged" / "Atlases" / "ui_common.png",
                      CONTENT / "packaged" / "Atlases" / "ui_common.atlas.json");
    std::ifstream file(CONTENT / "bundles" / ("android-" DOVETIDE_VERSION) / "ui", std::ios::binary);
    const engine::Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // An unreadable file gives no bytes and so no bundle; the function then returns with only the
    // common atlas loaded.
    auto bundle = bytes.empty() ? nullptr : engine::AssetBundle::FromBytes("ui", bytes);
    if (!bundle) return;
    for (const char* atlas : {"ui_icons", "ui_vanity", "map"}) {
        auto texture = bundle->LoadTexture(std::string(atlas) + ".png");
        auto json = bundle->LoadText(std::string(atlas) + ".atlas.json");
        // An atlas goes in only when both its image and its description are found; a missing half
        // skips that atlas and the loop carries on.
        if (texture && json) sprites.LoadAtlas(texture->bytes, json->Text(), atlas);
    }
}

// The main screen as the client shows it after the boot, with a profile's counters.
struct MainScreen {
    // Time in this runtime moves only through the Step calls below. Declaration order matters
    // here: entry is built on rt, composition on templates, and sprites on the renderer.
    engine::Runtime rt{engine::Runtime::Manual};
    Entry entry{rt};
    QuietSound sound;
    Texts locale;
    test::FakeTutorial tutorial;
    Content content;
    engine::FontLibrary fonts;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<engine::SpriteRegistry> sprites;
    engine::TemplateRegistry templates;
    Composition composition{templates};
    std::unique_ptr<engine::Scene> scene;

    explicit MainScreen(bool fastPaths) {
        entry.SetDynamicData(std::make_shared<DynamicData>());
        entry.Awake(60);
        entry.soundManager = &sound;
        entry.locale = &locale;
        entry.tutorial = &tutorial;
        engine::SdlRendererOptions options{540, 960, true};
        // One flag drives both options, so the two benchmarks differ in nothing else.
        options.clipScaledCopies = options.spriteOpacity = fastPaths;
        renderer = engine::SdlRenderer::Create(options);
        // Leaves scene and sprites null, so a caller must test renderer before using either.
        if (!renderer) return;
        sprites = std::make_unique<engine::SpriteRegistry>(*renderer);
        LoadArt(*sprites);
        LoadEnglish(locale);
        // The scene's 1080x1920 is twice the renderer's 540x960 on each axis, so the proportions
        // match. It gets raw pointers to fonts and sprites, which must outlive it.
        scene = std::make_unique<engine::Scene>(engine::SceneOptions{{1080, 1920}, &fonts, sprites.get()});
        GameComposition::RegisterFeatures(composition);
        engine::Node& node = scene->Root().CreateChild("UIManager");
        node.Stretch();
        UIManager& ui = node.AddComponent<UIManager>(composition);
        // Both pointers lead into a component owned by the scene, so they are valid only as long
        // as the scene is.
        entry.uiManager = &ui;
        entry.popupManager = &ui.PopupManager();
        ui.Init();
        Content::InitializeParsers(content);
        entry.content = &content;
        ServerProfile record;
        // The resources must exist before the counters are written through them.
        record.resources.emplace();
        record.resources->coins = 12450;
        record.resources->stars = 86;
        record.current_level = 7;
        content.ParseServerProfileData(&record);
        // Called for its effect of bringing up the main screen; the profile has already been
        // parsed by now.
        ui.GetWindow<UIMainScreenController>();
        // Ten steps of 1/30 s advance the clock by a third of a second, which keeps start-up work
        // out of the timed loop.
        for (int i = 0; i < 10; ++i) {
            rt.Step(1.0 / 30);
            scene->UpdateLayout();
            scene->FlushDestroyed();
        }
    }
    // Destroys the nodes first, while the renderer, sprites, fonts and entry still exist.
    ~MainScreen() { scene.reset(); }
};

void Frame(benchmark::State& state, bool fastPaths) {
    MainScreen screen(fastPaths);
    if (!screen.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    // The runtime is not stepped here, so no clock time passes between the measured frames.
    for (auto _ : state) {
        screen.scene->UpdateLayout();
        screen.scene->Render(*screen.renderer);
        screen.renderer->EndFrame();
    }
    // Draw calls of the final frame alone, not a sum over the iterations.
    state.counters["draws"] = screen.renderer->LastFrameDrawCalls();
}

void BM_MainScreen(benchmark::State& s) {
    Frame(s, true);
}
void BM_MainScreen_Reference(benchmark::State& s) {
    Frame(s, false);
}
// Process CPU time counts the work of every thread, so helper threads would show in the figure
// too.
BENCHMARK(BM_MainScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_MainScreen_Reference)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
