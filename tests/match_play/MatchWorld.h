#pragma once
// A match on a hand-stepped clock, drawn by the software renderer at 540 x 960: the root with the
// interface, the match's templates and art, the resource service over the generated content's
// bundles (read from the build's content folder), a content model with a balance and one level
// of real pictures, and the gameplay manager. No server unless a test adds one; taps go through
// the input system at the screen positions of what they tap.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boot/GameComposition.h"
#include "collection/ShopManager.h"
#include "core/Entry.h"
#include "core/IAssetBundleManager.h"
#include "core/ISoundManager.h"
#include "core/ITutorialManager.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/ILocalizationManager.h"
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
#include "match/GameData.h"
#include "match/GameplayManager.h"
#include "match/MatchTemplates.h"
#include "match/PictureLayout.h"
#include "match/UIDifference.h"
#include "match/UIPicture.h"
#include "match/UIPictureHolder.h"
#include "progression/QuestManager.h"
#include "tests/support/FakeTutorial.h"
#include "tests/support/LogCapture.h"
#include "ui/UIControllers.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UITemplates.h"
#include "vfx/EffectDocument.h"
#include "vfx/VisualEffectManager.h"

namespace match_play {

namespace fs = std::filesystem;
// Inline lets several test sources include this header and still share one object.
inline const fs::path CONTENT = DOVETIDE_CONTENT_DIR;
// The version macro has to expand to a string literal, because it is joined to the prefix by
// literal concatenation. This definition must stay below CONTENT, which it reads while being
// initialised.
inline const fs::path BUNDLES = CONTENT / "bundles" / ("android-" DOVETIDE_VERSION);

// A file that cannot be opened gives an empty buffer and no error, since the stream iterator then
// equals the end iterator at once. Binary mode keeps the bytes free of newline translation.
inline engine::Bytes ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The content's bundles, read from the build's content folder, all loaded at once.
struct FolderBundles : IAssetBundleManager {
    // Owns the bundles for the life of this object, so the plain pointers that Bundle hands out
    // stay valid between calls.
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> loaded;
    // Reads a bundle from disk on its first request and answers later ones from the map. Whatever
    // the load gives is stored, a null result included, so a failed load is not tried a second
    // time.
    engine::AssetBundle* Bundle(const std::string& name) {
        auto it = loaded.find(name);
        if (it != loaded.end()) return it->second.get();
        auto bundle = engine::AssetBundle::FromBytes(name, ReadBytes(BUNDLES / name));
        // The assignment yields the map's own entry, which keeps the bundle alive after the local
        // pointer is gone.
        return (loaded[name] = bundle).get();
    }
    void Initialize(std::string) override {}
    // Nothing is downloaded here and bundles are read on demand, so readiness and progress are
    // reported as complete from the start.
    bool Initialized() const override { return true; }
    float LoadProgress() override { return 1; }
    float GetLoadingProgressForBundle(const std::string&) const override { return 1; }
    engine::AssetPtr GetAsset(const std::string& bundle, const std::string& asset,
                              engine::AssetKind kind) override {
        engine::AssetBundle* b = Bundle(bundle);
        return b ? b->LoadAsset(asset, kind) : nullptr;
    }
    // Neither callback is called. Code under test gets its bundles through GetAsset on first use
    // and must not wait for a preload to report.
    void PreloadLevel(std::shared_ptr<LevelData>, BundlesCallback, BundleCallback) override {}
};

// Plays nothing and keeps the requested ids in call order, repeats included. Muting is ignored, so
// a sound requested while muted is still recorded.
struct RecordingSound : ISoundManager {
    std::vector<std::string> played;
    void PlaySound(std::string_view id, bool, bool) override { played.emplace_back(id); }
    void MuteMusic(bool) override {}
    void MuteSounds(bool) override {}
    int Count(std::string_view id) const {
        int n = 0;
        // The comparison adds 1 for an equal id and 0 otherwise.
        for (const auto& p : played) n += p == id;
        return n;
    }
};

struct Texts : ILocalizationManager {
    std::map<std::string, std::string, std::less<>> texts;
    engine::Event<> changed;
    Texts() { Use(1); }
    // The table's texts of one language column: 1 English, 2 Russian.
    void Use(std::size_t column) {
        std::ifstream file(CONTENT / "packaged" / "Localization" / "BaseLocalization.tsv");
        std::string line;
        std::getline(file, line);
        while (std::getline(file, line)) {
            std::vector<std::string> cells;
            std::istringstream row(line);
            for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
            if (cells.size() > column) texts[cells[0]] = cells[column];
        }
    }
    LocalizationLanguage CurrentLanguage() const override { return LocalizationLanguage{}; }
    engine::Event<>& OnLocalizationLanguageChanged() override { return changed; }
    void ChangeLocalizationLanguage(LocalizationLanguage) override {}
    std::string Get(std::string_view key) override {
        auto it = texts.find(key);
        return it == texts.end() ? std::string(key) : it->second;
    }
    std::string GetDefault(std::string_view key) override { return Get(key); }
};

using AllTutorialsDone = test::FakeTutorial;

// The differences of a picture as its layout lists them.
inline PictureData PictureFromLayout(const std::string& id) {
    // Loads the bundle afresh instead of going through FolderBundles, because this free function
    // is also used where no fixture object is at hand. The template inside carries the same name
    // as its bundle.
    auto bundle = engine::AssetBundle::FromBytes(id, ReadBytes(BUNDLES / id));
    auto doc = bundle->LoadTemplate(id);
    PictureData picture;
    picture.ResourceID = id;
    // A layout without a difficulty entry counts as 0.
    picture.Difficulty = doc->json.value("difficulty", 0);
    picture.Differences = std::make_shared<std::vector<DifferenceData>>();
    // Numbers the differences from 0 in layout order, so a picture with five gets 0 to 4.
    int k = 0;
    for (const auto& d : doc->json["differences"])
        picture.Differences->push_back(DifferenceData{k++, d["difference_type"].get<int>()});
    return picture;
}

// The first picture of the content with exactly `differences` differences (empty when none has).
inline std::string PictureWith(std::size_t differences, const std::string& other = {}) {
    for (int i = 1; i <= 99; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "picture_%03d", i);
        // The search relies on pictures being numbered without gaps: if picture_007 were absent,
        // picture_008 and later would not be looked at.
        if (!fs::exists(BUNDLES / id)) break;
        // Passing the first result as `other` yields a second, distinct picture with the same
        // count. Each candidate is read from disk to count its differences, so a search that runs
        // far is slow.
        if (id != other && PictureFromLayout(id).Differences->size() == differences) return id;
    }
    return {};
}

// The window the world draws into: the phone's by default. `extendToOutput` grows the interface
// to the window's shape as the client's window does; `resizable` draws nothing (no pixels) but lets
// the window change its size (Resize).
struct WorldWindow {
    int width = 540;
    int height = 960;
    bool extendToOutput = false;
    bool resizable = false;
};

class MatchWorld : public ::testing::Test {
  protected:
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 960;

    explicit MatchWorld(WorldWindow window = {}) {
        entry.SetDynamicData(std::make_shared<DynamicData>());
        entry.Awake(60);
        entry.soundManager = &sound;
        entry.locale = &locale;
        entry.tutorial = &tutorial;
        entry.content = &content;
        entry.bundles = &bundles;
        entry.shopManager = &shop;
        entry.questManager = &quests;
        shop.Init();
        quests.Init();
        if (window.resizable)
            renderer =
                std::make_unique<engine::NullRenderer>(engine::OutputSize{window.width, window.height});
        else
            renderer = engine::SdlRenderer::Create({window.width, window.height, true});
        sprites = std::make_unique<engine::SpriteRegistry>(*renderer);
        sprites->LoadAtlas(CONTENT / "packaged" / "Atlases" / "ui_common.png",
                           CONTENT / "packaged" / "Atlases" / "ui_common.atlas.json");
        for (const char* atlas : {"ui_icons", "ui_match"}) {
            auto texture = bundles.GetAsset("ui", std::string(atlas) + ".png", engine::AssetKind::Texture);
            auto json = bundles.GetAsset("ui", std::string(atlas) + ".atlas.json", engine::AssetKind::Text);
            if (texture && json) sprites->LoadAtlas(texture->bytes, json->Text(), atlas);
        }
        engine::SceneOptions options{{1080, 1920}, &fonts, sprites.get()};
        options.extendToOutput = window.extendToOutput;
        scene = std::make_unique<engine::Scene>(options);
        presenter = std::make_unique<engine::ScenePresenter>(rt.Loop(), *scene, *renderer);
        input = std::make_unique<engine::InputSystem>(*scene, *renderer);
        input->Attach(rt.Loop());
        GameComposition::RegisterFeatures(composition);
        resources = std::make_unique<ResourceManager>(rt, CONTENT / "packaged", renderer.get(), &templates);
        PictureLayoutBuild::Register(*resources);
        entry.resourceManager = resources.get();
        resources->Init();
        engine::Node& node = scene->Root().CreateChild("UIManager");
        node.Stretch();
        ui = &node.AddComponent<UIManager>(composition);
        ui->SetInput(input.get());
        ui->Init();
        entry.uiManager = ui;
        entry.popupManager = &ui->PopupManager();
        gameplay = std::make_unique<GameplayManager>(rt.Routines());
        entry.gameplayManager = gameplay.get();
        FillContent();
    }
    ~MatchWorld() override {
        gameplay.reset();
        entry.gameplayManager = nullptr;
        entry.vfxManager = nullptr;
        vfx.reset();
        scene.reset();
    }

    // The effects the match spawns (hint markers, miss pops, medal fly-ins), drawn on a layer of
    // their own over the interface, for worlds that look at them.
    void AddEffects() {
        EffectDocument::Register(*resources);
        engine::Node& layer = scene->Root().CreateChild("Effects");
        layer.Stretch();
        vfx = std::make_unique<VisualEffectManager>(rt, layer);
        vfx->Init();
        entry.vfxManager = vfx.get();
    }

    // A balance like the generated content's and a profile at `levelId` with these pictures.
    // The default level: two pictures of five differences.
    void FillContent(int levelId = 1, std::vector<std::string> pictures = {}, bool leagues = false) {
        // The inner call finds the first fitting picture and the outer one excludes it, so the
        // default round has two different pictures.
        if (pictures.empty()) pictures = {PictureWith(5), PictureWith(5, PictureWith(5))};
        auto& b = *content.Balance;
        b.OpenHintCosts = 40;
        b.MissPenaltyCost = 20;
        b.RareMatchMultiplier = 2;
        b.IconsMaxCount = 12;
        b.ResetNextMatchTimerCost = 30;
        b.ScoresByDifficulty =
            std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{10, 20, 35});
        b.TimesByDifficulty =
            std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{120, 100, 80});
        auto& p = *content.Profile;
        p.Nickname = "Tester";
        p.Icon = "icon_element_3";
        p.Coins = 500;
        p.LeagueEnabled = leagues;
        auto level = std::make_shared<LevelData>();
        level->Id = levelId;
        level->Rounds = std::make_shared<std::vector<std::shared_ptr<RoundData>>>();
        // The level gets a single round with one bot, and the pictures are played from the order
        // given by the caller.
        auto round = std::make_shared<RoundData>();
        round->Order = 1;
        round->BotsAmount = 1;
        round->Pictures = std::make_shared<std::vector<PictureData>>();
        for (const auto& id : pictures) round->Pictures->push_back(PictureFromLayout(id));
        level->Rounds->push_back(round);
        // Starts a new list each time, so a test may call FillContent again before starting a
        // match and still have exactly one level.
        p.Levels = std::make_shared<std::vector<std::shared_ptr<LevelData>>>();
        p.Levels->push_back(level);
    }

    void Step(double seconds = 1.0 / 30) { rt.Step(seconds); }
    // A new size of a resizable window, seen from the next frame on.
    void Resize(int width, int height) {
        auto* window = dynamic_cast<engine::NullRenderer*>(renderer.get());
        ASSERT_TRUE(window) << "the world's window is not resizable";
        window->SetOutput({width, height});
    }
    void StepFor(double seconds, double frame = 1.0 / 30) {
        for (double t = 0; t < seconds - 1e-9; t += frame) rt.Step(frame);
    }
    // Requests a match and runs the duel's countdown until the game screen plays.
    void StartPlaying() {
        gameplay->StartMatch();
        StepFor(4.5);
        ASSERT_TRUE(Match()) << "the match did not start";
        ASSERT_TRUE(Holder());
    }

    GameData* Match() const { return Entry::DynamicData()->GameData.get(); }
    UIPictureHolder* Holder() const {
        return Match() ? dynamic_cast<UIPictureHolder*>(Match()->UICurrentPicture) : nullptr;
    }
    void TapWorld(engine::Vec2 world) {
        input->InjectTap(input->ReferenceToScreen(world));
        Step();
    }
    void TapNode(engine::Node& node) { TapWorld(node.LocalToWorld({0, 0})); }
    // Taps area `id` of the current picture in one of its copies.
    void TapArea(int id, bool inCopyWithDifferences = true) {
        UIPictureHolder* holder = Holder();
        UIPicture* copy =
            inCopyWithDifferences ? holder->PictureWithDifferences() : holder->PictureWithoutDifferences();
        TapNode(copy->Difference(id)->GetNode());
    }
    // A tap on an empty place of the copy, near its left edge where the generated pictures have no
    // difference. Successive misses take turns over a few places, so that two quick misses are
    // never one double tap (which zooms).
    void Miss() {
        engine::Node& image = Holder()->PictureWithDifferences()->MissReceiver()->GetNode();
        const engine::Rect r = image.LocalRect();
        std::vector<engine::Vec2> empty;
        for (float y = r.y + 20; y < r.y + r.h && empty.size() < 4; y += 37)
            for (float x = r.x + 8; x < r.x + r.w && empty.size() < 4; x += 41) {
                const engine::Vec2 world = image.LocalToWorld({x, y});
                const bool apart = empty.empty() || std::abs(world.x - empty.back().x) > 40 ||
                                   std::abs(world.y - empty.back().y) > 40;
                if (apart && scene->Raycast(world).node == &image) empty.push_back(world);
            }
        if (empty.empty()) FAIL() << "no empty place on the picture";
        TapWorld(empty[misses++ % empty.size()]);
    }
    void SolveCurrentPicture() {
        UIPictureHolder* holder = Holder();
        for (int id = 1; id <= holder->TotalDifferencesCount(); ++id)
            if (!holder->PictureWithDifferences()->Difference(id)->WasFounded) TapArea(id, id % 2 == 0);
    }
    template <class T>
    T* OpenPopup() const {
        for (UIBasePopup* p : ui->PopupManager().CurrentPopups())
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    // Draws the screen as it stands into the screenshot folder.
    void Screenshot(const std::string& name) {
        fs::create_directories(DOVETIDE_MATCH_SCREENSHOTS_DIR);
        bool written = false;
        renderer->RequestScreenshot(fs::path(DOVETIDE_MATCH_SCREENSHOTS_DIR) / (name + ".png"),
                                    [&](bool ok) { written = ok; });
        Step();
        EXPECT_TRUE(written) << name;
    }

    test::LogCapture log;
    engine::Runtime rt{engine::Runtime::Manual};
    Entry entry{rt};
    RecordingSound sound;
    Texts locale;
    AllTutorialsDone tutorial;
    Content content;
    ShopManager shop;
    QuestManager quests;
    FolderBundles bundles;
    engine::FontLibrary fonts;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::SpriteRegistry> sprites;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::ScenePresenter> presenter;
    std::unique_ptr<engine::InputSystem> input;
    engine::TemplateRegistry templates;
    Composition composition{templates};
    std::unique_ptr<ResourceManager> resources;
    UIManager* ui = nullptr;
    std::unique_ptr<GameplayManager> gameplay;
    std::unique_ptr<VisualEffectManager> vfx;
    std::size_t misses = 0;
};

}  // namespace match_play
