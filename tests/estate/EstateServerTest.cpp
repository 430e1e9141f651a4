// The estate against the local game server with the generated content (the player starting with
// a few stars): a tap on the house opens its popup and the upgrade, charged by the server, redraws
// the house; the list upgrades and picks an owned grade; a grade the player cannot pay for is
// refused and changes nothing. Screenshots of the screen and both popups, in English and Russian.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>

#include "collection/CollectionFeature.h"
#include "collection/PetAnimator.h"
#include "collection/UIMainScreen.h"
#include "collection/UIVanityItem.h"
#include "collection/UIVanityItemUpgrade.h"
#include "collection/UIVanityListPopup.h"
#include "collection/UIVanityPopup.h"
#include "collection/Vanity.h"
#include "collection/VanityRig.h"
#include "core/IAssetBundleManager.h"
#include "data/ILocalizationManager.h"
#include "data/IResourceManager.h"
#include "data/VanityData.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/input/InputSystem.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "tests/server/CommsFixture.h"
#include "tests/ui/UIArt.h"
#include "ui/Composition.h"
#include "ui/ITooltipManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIControllers.h"
#include "ui/UIFeature.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UITemplates.h"
#include "vfx/EffectParticles.h"

namespace {

namespace fs = std::filesystem;
// 12 stars pay for the first upgrade and leave 7, too few for the second, so one starting sum
// covers both the paid and the refused case.
constexpr int STARTING_STARS = 12;  // the house's first grade costs 5, its second 10

// The bundles of a content folder, read from disk on demand.
struct FolderBundles : IAssetBundleManager {
    fs::path dir;
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> loaded;
    void Initialize(std::string) override {}
    // Ready from the start, since nothing is loaded ahead: GetAsset reads a bundle when it is
    // first asked for.
    bool Initialized() const override { return true; }
    float LoadProgress() override { return 1; }
    float GetLoadingProgressForBundle(const std::string&) const override { return 1; }
    engine::AssetPtr GetAsset(const std::string& bundle, const std::string& asset,
                              engine::AssetKind kind) override {
        // A reference into the map, so the assignment below also fills the cache. A bundle that
        // could not be built stays null, gives a null asset and is tried again at the next
        // request.
        auto& b = loaded[bundle];
        if (!b) {
            std::ifstream file(dir / bundle, std::ios::binary);
            b = engine::AssetBundle::FromBytes(
                bundle, {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
        }
        return b ? b->LoadAsset(asset, kind) : nullptr;
    }
    void PreloadLevel(std::shared_ptr<LevelData>, BundlesCallback, BundleCallback) override {}
};

// Text resources (animations) from the main bundle, as the resource database resolves them.
struct BundleTexts : IResourceManager {
    // Must point at the bundles before the first text is requested; SetUp does this before it
    // creates the interface.
    FolderBundles* bundles = nullptr;
    std::optional<std::string> GetTextResource(std::string_view id, bool) override {
        auto asset = bundles->GetAsset("main", std::string(id) + ".json", engine::AssetKind::Text);
        if (!asset) return std::nullopt;
        return std::string(asset->Text());
    }
};

// Looks texts up in a table that the tests fill. A key without a text comes back as itself, so a
// gap shows on the screen instead of failing. Changing the language does nothing here; a test
// swaps the whole table instead.
struct Texts : ILocalizationManager {
    std::map<std::string, std::string, std::less<>> texts;
    engine::Event<> changed;
    LocalizationLanguage CurrentLanguage() const override { return LocalizationLanguage{}; }
    engine::Event<>& OnLocalizationLanguageChanged() override { return changed; }
    void ChangeLocalizationLanguage(LocalizationLanguage) override {}
    std::string Get(std::string_view key) override {
        auto it = texts.find(key);
        return it == texts.end() ? std::string(key) : it->second;
    }
    std::string GetDefault(std::string_view key) override { return Get(key); }
};

// Puts a real game server and the client's interface in one test: the server runs on its own copy
// of the content, the client connects to it, and the scene is drawn by a renderer whose pixels can
// be saved. Tests act through taps or direct calls and then run the loop, because answers and
// animations only arrive while it runs.
class EstateServer : public comms::CommsFixture {
  protected:
    // Half the 1080 by 1920 reference size. SetUp reads both values when it creates the renderer,
    // so a derived fixture must change them earlier.
    int width = 540;
    int height = 960;

    // The order matters: the content is edited before the server starts, the client connects once
    // the server has an address, and the interface comes last because it shows the loaded player.
    void SetUp() override {
        // The generated content, with a few stars to start with.
        fs::copy(ui_test::CONTENT, folder / "content", fs::copy_options::recursive);
        const fs::path contentFile = folder / "content" / "server" / "content.json";
        nlohmann::json doc;
        std::ifstream(contentFile) >> doc;
        // Edited in the copy, so the shared generated content stays as it was for other tests.
        doc["balance"]["initial_resources"]["stars"] = STARTING_STARS;
        // The reading stream was closed at the end of its statement, so the same file can be
        // overwritten here. This stream is closed the same way before the server starts.
        std::ofstream(contentFile) << doc.dump();

        gameserver::GameServerOptions options;
        options.database = folder / "state.db";
        options.contentDir = folder / "content";
        options.time = &serverClock;
        // A fixed seed keeps the server's random draws repeatable between runs.
        options.seed = 7;
        options.rateLimitPerSecond = 0;
        options.threads = 8;
        game = std::make_unique<gameserver::GameServer>(options);
        std::string error;
        ASSERT_TRUE(game->Start(&error)) << error;
        InitAgainst(game->BaseUrl());
        ConnectAndLoad();
        // The live-data change refreshes the open interface, as the application wires it.
        Entry::DynamicData()->SetRefreshHook([this] {
            // ui stays null until the end of SetUp and is null again in TearDown, so a change
            // arriving outside that span does nothing.
            if (ui) ui->Refresh();
        });

        // The two adjacent literals are joined at compile time, so DOVETIDE_VERSION has to be a
        // string literal.
        bundles.dir = folder / "content" / "bundles" / ("android-" DOVETIDE_VERSION);
        // Table 1 holds the English texts that the tests compare with, such as "Level 2"; the
        // Russian test loads table 2.
        texts.texts = ui_test::LoadTexts(1);
        entry.bundles = &bundles;
        entry.locale = &texts;
        resources.bundles = &bundles;
        entry.resourceManager = &resources;
        renderer = engine::SdlRenderer::Create({width, height, true});
        ASSERT_NE(renderer, nullptr);
        sprites = std::make_unique<engine::SpriteRegistry>(*renderer);
        ui_test::LoadArt(*sprites);
        // The quests icon is the match's.
        auto texture = bundles.GetAsset("ui", "ui_match.png", engine::AssetKind::Texture);
        auto atlas = bundles.GetAsset("ui", "ui_match.atlas.json", engine::AssetKind::Text);
        // With either half missing the atlas is skipped without an error here.
        if (texture && atlas) sprites->LoadAtlas(texture->bytes, atlas->Text(), "ui_match");
        engine::SceneOptions sceneOptions{{1080, 1920}, &fonts, sprites.get()};
        sceneOptions.extendToOutput = true;  // as the client's window
        scene = std::make_unique<engine::Scene>(sceneOptions);
        presenter = std::make_unique<engine::ScenePresenter>(rt.Loop(), *scene, *renderer);
        input = std::make_unique<engine::InputSystem>(*scene, *renderer);
        input->Attach(rt.Loop());
        // Both features register before the UIManager is created and initialised with this
        // composition.
        UIFeature::Register(composition);
        CollectionFeature::Register(composition);
        engine::Node& node = scene->Root().CreateChild("UIManager");
        node.Stretch();
        ui = &node.AddComponent<UIManager>(composition);
        ui->SetInput(input.get());
        ui->Init();
        entry.uiManager = ui;
        entry.popupManager = &ui->PopupManager();
    }
    // The hook goes first because it captures this fixture. The plain pointers are cleared before
    // the scene is destroyed, since the scene owns the node that carries the UIManager.
    void TearDown() override {
        Entry::DynamicData()->SetRefreshHook({});
        entry.uiManager = nullptr;
        entry.popupManager = nullptr;
        entry.resourceManager = nullptr;
        ui = nullptr;
        scene.reset();
    }

    // Gives the main screen with no popup in front of it, or null if the window is of another
    // type, which callers check. The first wait lets the shop open, the second lets it close.
    UIMainScreen* Show() {
        auto* screen = dynamic_cast<UIMainScreen*>(ui->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW));
        RunFor(0.2);
        // A new player's first daily coins come in the shop, which the main screen opens by itself:
        // the player closes it and the map is theirs.
        for (UIBasePopup* popup : ui->PopupManager().CurrentPopups()) popup->OnCancel();
        RunFor(0.2);
        return screen;
    }
    // Gives the first open popup of the wanted type, or null. Tests also use the null to prove
    // that a popup has closed.
    template <class T>
    T* OpenPopup() const {
        for (UIBasePopup* p : ui->PopupManager().CurrentPopups())
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    // Reads the player's loaded data, not the object drawn on the map. Tests compare the two,
    // since either could lag behind the other.
    std::shared_ptr<VanityData> House() const {
        return content.GetVanity(static_cast<int>(VanityType::House));
    }
    int Stars() const { return content.Profile->Stars; }
    // A tap on the middle of the node's rectangle.
    void Tap(engine::Node& node) {
        // The rectangle is in reference units and the input wants screen ones, hence the
        // conversion. The tap goes through the input like a real one, so whatever lies on top at
        // that point receives it.
        const engine::Rect r = node.WorldRect();
        input->InjectTap(input->ReferenceToScreen({r.x + r.w / 2, r.y + r.h / 2}));
        RunFor(0.05);
    }
    void Screenshot(const std::string& name) {
        fs::create_directories(DOVETIDE_ESTATE_SCREENSHOTS_DIR);
        // The callback writes to this local, so it has to run during the wait below. If it never
        // runs, the value stays false and the check fails.
        bool written = false;
        renderer->RequestScreenshot(fs::path(DOVETIDE_ESTATE_SCREENSHOTS_DIR) / (name + ".png"),
                                    [&](bool ok) { written = ok; });
        RunFor(0.05);
        EXPECT_TRUE(written) << name;
    }
    // Waits out the upgrade animation and the server's answer.
    bool UpgradeEnds(UIMainScreen& screen, int houseLevel) {
        return RunUntil(
            [&] {
                const auto house = House();
                // The level alone is not enough, because it changes halfway through the animation
                // while the builders are still on the map. The house is checked for null before
                // its level is read.
                return screen.VanityClickable() && house && house->CurrentGradeLevel == houseLevel;
            },
            20);
    }

    // Destruction runs in reverse order, so the bundles, texts and fonts declared first outlast
    // the renderer, scene and input declared after them.
    FolderBundles bundles;
    BundleTexts resources;
    Texts texts;
    engine::FontLibrary fonts;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::SpriteRegistry> sprites;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::ScenePresenter> presenter;
    std::unique_ptr<engine::InputSystem> input;
    engine::TemplateRegistry templates;
    // Built on the registry above, so it has to be declared after it.
    Composition composition{templates};
    // Not owned: it points to a component on a node of the scene.
    UIManager* ui = nullptr;
};

TEST_F(EstateServer, TappingTheHouseOffersItsNextGradeAndTheServerChargesTheUpgrade) {
    ASSERT_EQ(Stars(), STARTING_STARS);
    UIMainScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    Vanity* house = screen->FindVanity(static_cast<int>(VanityType::House));
    ASSERT_NE(house, nullptr);
    // Grades count from 0, while sprite names and the label count from 1. Grade 0 is drawn as
    // "vanity_1_1", and the popup offers grade 1 as "Level 2".
    ASSERT_EQ(house->CurrentGradeLevel(), 0);
    ASSERT_NE(house->Picture()->GetSprite(), nullptr);
    EXPECT_EQ(house->Picture()->GetSprite()->name, "vanity_1_1");
    Screenshot("main_screen_en");

    Tap(house->GetNode());
    // A second tap while the map pans is ignored.
    Tap(house->GetNode());
    // The popup opens only after the map has panned to the house, so the test waits for the pan
    // and a little longer.
    RunFor(UIMainScreen::MAP_SCROLL_TIME + 0.1);
    auto* popup = OpenPopup<UIVanityPopup>();
    ASSERT_NE(popup, nullptr);
    // A single popup shows that the second tap did not queue another one.
    EXPECT_EQ(ui->PopupManager().CurrentPopups().size(), 1u);
    EXPECT_EQ(screen->MapPosition(), house->MapOffset);
    // The house is lifted above its neighbours while its popup is open; the check after the
    // upgrade expects it back at its base order.
    EXPECT_EQ(house->DrawOrder(), house->baseDrawOrder + UIMainScreen::HIGHLIGHT_ORDER);
    EXPECT_EQ(popup->GetParts().stars->GetText(), "5");
    EXPECT_EQ(popup->GetParts().level->GetText(), "Level 2");
    Screenshot("vanity_popup_en");

    popup->GetParts().buy->OnClick();
    // Checked without running the loop: taps must be blocked at once, or a second purchase could
    // start during the first.
    EXPECT_FALSE(screen->VanityClickable()) << "the upgrade plays";
    ASSERT_TRUE(UpgradeEnds(*screen, 1));
    EXPECT_EQ(Stars(), STARTING_STARS - 5) << "charged by the server";
    // The player's data and the label are checked separately, since a right balance could still be
    // shown out of date.
    EXPECT_EQ(screen->StarsText()->GetText(), std::to_string(STARTING_STARS - 5)) << "and shown";
    EXPECT_EQ(house->CurrentGradeLevel(), 1);
    EXPECT_EQ(house->Picture()->GetSprite()->name, "vanity_1_2") << "the new grade is drawn";
    EXPECT_EQ(house->DrawOrder(), house->baseDrawOrder);

    // The next grade costs 10 and 7 stars are left: the server refuses, the house stays.
    screen->OnVanityClick(house);
    RunFor(UIMainScreen::MAP_SCROLL_TIME + 0.1);
    popup = OpenPopup<UIVanityPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetParts().stars->GetText(), "10");
    popup->OnConfirm();
    RunFor(house->upgradeTime + 0.5);
    // Waits for the answer as well as the animation. Without this, the checks below could pass
    // simply because the refusal had not arrived yet.
    ASSERT_TRUE(RunUntil([&] { return http.InFlight() == 0 && screen->VanityClickable(); }));
    RunFor(0.5);
    EXPECT_EQ(Stars(), STARTING_STARS - 5);
    EXPECT_EQ(House()->CurrentGradeLevel, 1);
    EXPECT_EQ(house->Picture()->GetSprite()->name, "vanity_1_2");
}

TEST_F(EstateServer, TheListUpgradesOnTheMapAndPicksAnOwnedGrade) {
    UIMainScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    Vanity* house = screen->FindVanity(static_cast<int>(VanityType::House));
    ASSERT_NE(house, nullptr);
    screen->GetButtons().vanity->OnClick();
    RunFor(0.1);
    auto* list = OpenPopup<UIVanityListPopup>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->Selected(), nullptr);
    EXPECT_EQ(list->Selected()->Data()->Id, 1) << "the first available vanity";
    // One row for each grade of the house: grade 0 is in use, grade 1 can be bought now, and grade
    // 2 has to wait for it.
    ASSERT_EQ(list->Rows().size(), 3u);
    EXPECT_EQ(list->Rows()[0]->Panel(), VanityItemUpgradePanelType::Current);
    EXPECT_EQ(list->Rows()[1]->Panel(), VanityItemUpgradePanelType::Upgrade);
    EXPECT_EQ(list->Rows()[2]->Panel(), VanityItemUpgradePanelType::Future);
    const int builds = list->RowBuilds();
    list->Select(VanityType::House);
    EXPECT_EQ(list->RowBuilds(), builds) << "the selected card again rebuilds nothing";
    UIVanityItem* locked = nullptr;
    // Stops at the first locked card. Numbers without a card give null and are passed over.
    for (int id = 1; id <= 15 && !locked; ++id)
        if (UIVanityItem* item = list->Item(static_cast<VanityType>(id)); item && !item->Data()->IsAvailable)
            locked = item;
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->State(), VanityItemPanelType::Lock);
    // Called directly instead of through the input, so the refusal has to come from the card's own
    // handling.
    locked->Button()->OnClick();
    EXPECT_EQ(list->Selected()->Data()->Id, 1) << "a locked card ignores taps";
    Screenshot("vanity_list_en");

    // This closes the list, so the pointer is fetched again below before its next use.
    list->Rows()[1]->GetParts().improve->OnClick();
    EXPECT_EQ(OpenPopup<UIVanityListPopup>(), nullptr) << "improving closes the popups";
    ASSERT_TRUE(UpgradeEnds(*screen, 1));
    EXPECT_EQ(Stars(), STARTING_STARS - 5);
    EXPECT_EQ(house->Picture()->GetSprite()->name, "vanity_1_2");

    // Back to the first grade: owned, so the server only changes the grade shown.
    screen->GetButtons().vanity->OnClick();
    RunFor(0.1);
    list = OpenPopup<UIVanityListPopup>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Rows().size(), 3u);
    EXPECT_EQ(list->Rows()[0]->Panel(), VanityItemUpgradePanelType::Previous);
    EXPECT_EQ(list->Rows()[1]->Panel(), VanityItemUpgradePanelType::Current);
    list->Rows()[0]->GetParts().select->OnClick();
    // Only the grade is awaited, because picking an owned grade plays no upgrade that would block
    // the map.
    ASSERT_TRUE(RunUntil([&] { return House()->CurrentGradeLevel == 0; }));
    RunFor(0.1);
    // Still 7: going back to an owned grade neither costs nor returns stars.
    EXPECT_EQ(Stars(), STARTING_STARS - 5);
    EXPECT_EQ(house->Picture()->GetSprite()->name, "vanity_1_1");
    // The rows are read from the list again because the refresh may have replaced the earlier
    // ones.
    ASSERT_EQ(list->Rows().size(), 3u);
    EXPECT_EQ(list->Rows()[0]->Panel(), VanityItemUpgradePanelType::Current) << "the list refreshed";
}

TEST_F(EstateServer, EveryCardOfTheListAnswersATapAndADragReachesTheLastOne) {
    UIMainScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    screen->GetButtons().vanity->OnClick();
    RunFor(0.1);
    auto* list = OpenPopup<UIVanityListPopup>();
    ASSERT_NE(list, nullptr);
    engine::Node& view = list->GetParts().itemsView->GetNode();
    // The view stays in place while the cards move under it, so its rectangle is measured once.
    const engine::Rect port = view.WorldRect();
    std::vector<UIVanityItem*> cards;
    for (int id = 1; id <= 30; ++id)
        if (UIVanityItem* item = list->Item(static_cast<VanityType>(id))) cards.push_back(item);
    ASSERT_GT(cards.size(), 4u) << "more cards than the view shows at once";
    // A drag of `dx` across the middle of the list, through the input.
    const auto drag = [&](float dx) {
        const engine::Vec2 from{port.x + port.w / 2, port.y + port.h / 2};
        input->InjectPointerDown(input->ReferenceToScreen(from));
        // Eight small moves with frames between them make a drag instead of one jump. With dx =
        // -200 each step covers 25 units, and the last one ends where the pointer is released.
        for (int i = 1; i <= 8; ++i) {
            input->InjectPointerMove(input->ReferenceToScreen(from + engine::Vec2{dx * i / 8, 0}));
            RunFor(0.02);
        }
        input->InjectPointerUp(input->ReferenceToScreen(from + engine::Vec2{dx, 0}));
        // Lets the list come to rest, so that positions measured afterwards are final.
        RunFor(0.3);
    };
    for (UIVanityItem* card : cards) {
        // A function and not a stored value, because every drag moves the card.
        const auto right = [&] { return card->GetNode().WorldRect().x + card->GetNode().WorldRect().w; };
        // Drags left until the card's right edge is inside the view, with one unit allowed for
        // rounding. The limit of 20 turns a list that does not move into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 20 && right() > port.x + port.w + 1; ++i) drag(-200);
        ASSERT_LE(right(), port.x + port.w + 1)
            << "card " << card->Data()->Id << " cannot be dragged into view";
        Tap(card->GetNode());
        if (card->Data()->IsAvailable)
            EXPECT_EQ(list->Selected(), card) << "card " << card->Data()->Id << " ignored the tap";
        else
            EXPECT_NE(list->Selected(), card) << "locked card " << card->Data()->Id;
    }
}

TEST_F(EstateServer, RussianScreenshots) {
    // SetUp loaded the English table; it is replaced before Show runs the interface.
    texts.texts = ui_test::LoadTexts(2);
    UIMainScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    Screenshot("main_screen_ru");
    screen->OnVanityClick(screen->FindVanity(static_cast<int>(VanityType::House)));
    RunFor(UIMainScreen::MAP_SCROLL_TIME + 0.1);
    ASSERT_NE(OpenPopup<UIVanityPopup>(), nullptr);
    Screenshot("vanity_popup_ru");
    OpenPopup<UIVanityPopup>()->OnCancel();
    RunFor(0.1);
    // Cancelling must free the map again, just as a finished upgrade does.
    EXPECT_TRUE(screen->VanityClickable());
    screen->GetButtons().vanity->OnClick();
    RunFor(0.1);
    ASSERT_NE(OpenPopup<UIVanityListPopup>(), nullptr);
    Screenshot("vanity_list_ru");
}

TEST_F(EstateServer, TheUpgradeBringsTheBuildersInWithSparklesAndThePetLives) {
    UIMainScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    Vanity* house = screen->FindVanity(static_cast<int>(VanityType::House));
    ASSERT_NE(house, nullptr);
    ASSERT_NE(house->repairKit, nullptr);
    // The size picks the builders' clips: BIG leads to the "_big" names checked below.
    ASSERT_EQ(house->size, VanitySize::BIG);
    EXPECT_FALSE(house->repairKit->GetNode().ActiveSelf()) << "the kit waits out of sight";

    screen->OnVanityClick(house);
    RunFor(UIMainScreen::MAP_SCROLL_TIME + 0.1);
    auto* popup = OpenPopup<UIVanityPopup>();
    ASSERT_NE(popup, nullptr);
    popup->GetParts().buy->OnClick();
    // The two waits sample the animation at about 0.2 and 0.7: the builders are still coming in at
    // the first and already idle at the second.
    RunFor(0.2);
    EXPECT_TRUE(house->repairKit->GetNode().ActiveSelf());
    EXPECT_EQ(house->repairKit->Current(), "in_big");
    // The particles exist only while the upgrade plays; they are gone again once the map is free.
    ASSERT_NE(house->LiveParticles(), nullptr);
    RunFor(0.5);
    EXPECT_EQ(house->repairKit->Current(), "idle_big") << "the middle is reached after in_big";
    ASSERT_TRUE(RunUntil([&] { return House()->CurrentGradeLevel == 1; })) << "the middle asks the server";
    auto* sparkles = house->LiveParticles()->GetComponent<EffectParticles>();
    ASSERT_NE(sparkles, nullptr);
    EXPECT_GT(sparkles->Emitter().Particles().size(), 10u);
    EXPECT_EQ(house->Picture()->GetSprite()->name, "vanity_1_2") << "the new look shows behind the builders";
    Screenshot("vanity_upgrade_en");

    std::vector<std::string> clips;
    // The condition runs repeatedly while waiting, so it also serves to record each change of
    // clip. At least one name is stored before the result can be true, so reading the last one
    // below is valid.
    ASSERT_TRUE(RunUntil([&] {
        const std::string now = house->repairKit->Current();
        if (clips.empty() || clips.back() != now) clips.push_back(now);
        return screen->VanityClickable();
    }));
    EXPECT_EQ(clips.back(), "out_big");
    EXPECT_FALSE(house->repairKit->GetNode().ActiveSelf());
    EXPECT_EQ(house->LiveParticles(), nullptr);

    // The pet idles and now and then hops; the draw decides which.
    Vanity* pet = screen->FindVanity(static_cast<int>(VanityType::Pet));
    ASSERT_NE(pet, nullptr);
    auto* rig = pet->GetNode().GetComponent<VanityRig>();
    ASSERT_NE(rig, nullptr);
    std::set<std::string> played;
    // 600 samples 0.1 apart cover a span of 60, within which the test expects both clips to be
    // drawn.
    for (int i = 0; i < 600; ++i) {
        played.insert(rig->Current());
        RunFor(0.1, 0.1);
    }
    EXPECT_TRUE(played.count("idle"));
    EXPECT_TRUE(played.count("action"));
    // Pins the border: 0.75 already hops, so an even draw between 0 and 1 would idle about three
    // times in four.
    EXPECT_STREQ(PetAnimator::NextClip(0.74f), "idle");
    EXPECT_STREQ(PetAnimator::NextClip(0.75f), "action");
}

TEST_F(EstateServer, TheWheelScrollsTheMapSidewaysUnderThePointer) {
    UIMainScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    const engine::Vec2 start = screen->MapPosition();
    // Reference coordinates count from the centre of the canvas, so x = 0 is halfway across the
    // window.
    const engine::Vec2 middle = input->ReferenceToScreen({0, -200});
    input->InjectScroll(middle, {0, -2});  // towards the player: the map shows what lies right
    RunFor(0.05);
    // A vertical turn becomes a sideways move of one wheelStep per notch, so two notches back
    // shift the map by minus two steps.
    EXPECT_NEAR(screen->MapPosition().x, start.x - 2 * screen->Map()->wheelStep, 0.5f);
    input->InjectScroll(middle, {0, 100});
    RunFor(0.05);
    // The expected edge comes from clamping a far too large position, so the check does not depend
    // on the width of the map.
    EXPECT_NEAR(screen->MapPosition().x, screen->ClampToMap({1e6f, 0}).x, 0.5f) << "stops at the map's edge";
    // A turn over a button scrolls nothing: the map is not behind it in the tree.
    const engine::Vec2 before = screen->MapPosition();
    const engine::Rect play = screen->PlayButton()->GetNode().WorldRect();
    // The map rests at one edge after the last turn, so this turn goes the other way. A turn
    // further into the edge would change nothing even if the button let it through.
    input->InjectScroll(input->ReferenceToScreen({play.x + play.w / 2, play.y + play.h / 2}), {0, -1});
    RunFor(0.05);
    EXPECT_EQ(screen->MapPosition().x, before.x);
}

TEST_F(EstateServer, ALockedVanitySaysHowManyMatchesAreLeftOrWhichLeagueOpensIt) {
    // Keeps only the floating texts. A message sent as another kind of tooltip would leave the
    // list empty and fail the check below.
    struct Recorder : ITooltipManager {
        std::vector<std::string> shown;
        void ShowTooltip(const std::string&, engine::Node&, std::function<void()>) override {}
        void ShowFloatingTooltip(const std::string& text, float) override { shown.push_back(text); }
        void ShowIncomeTooltip(const std::string&, engine::SpritePtr, float) override {}
    } tooltips;
    entry.tooltips = &tooltips;
    UIMainScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    Vanity* locked = nullptr;
    // The loop does not stop early, so the last locked vanity is used. Those without data are
    // skipped.
    for (Vanity* v : screen->Vanities())
        if (v->Data() && !v->Data()->IsAvailable) locked = v;
    ASSERT_NE(locked, nullptr);
    const std::string league = std::to_string(locked->Data()->LeagueToOpen);
    // With 3 matches left the text has to contain "3"; with 0 left it has to name the league
    // instead.
    for (int games : {3, 0}) {
        content.Profile->GamesToUnlockLeagues = games;
        // Press and then click, in the order a real tap would bring them.
        locked->OnPointerDown({});
        locked->OnClick();
        ASSERT_FALSE(tooltips.shown.empty());
        const std::string& text = tooltips.shown.back();
        // A leftover "{0}" would mean that the number was never put into the text.
        EXPECT_EQ(text.find("{0}"), std::string::npos) << text;
        EXPECT_NE(text.find(games > 0 ? "3" : league), std::string::npos) << text;
    }
    // Exactly one message for each of the two taps.
    EXPECT_EQ(tooltips.shown.size(), 2u);
    // The recorder is a local object, so the pointer to it is cleared before it goes out of scope.
    entry.tooltips = nullptr;
}

class EstateWindow : public EstateServer, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    // The constructor runs before SetUp, which is early enough for the renderer to get this size.
    EstateWindow() { std::tie(width, height) = GetParam(); }
};

// Windows of other shapes than the phone's: the map fills them, nothing in bars.
TEST_P(EstateWindow, TheMapFillsTheWindow) {
    UIMainScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    // The size is part of the name, so the shapes do not overwrite each other's pictures.
    const std::string name = "main_screen_" + std::to_string(width) + "x" + std::to_string(height);
    Screenshot(name);
    const std::optional<engine::PixelBuffer> pixels = renderer->ReadPixels();
    ASSERT_TRUE(pixels);
    const engine::PixelBuffer& shot = *pixels;
    int black = 0, samples = 0;
    // Samples a grid of points 20 pixels apart, enough to find bars along an edge. A window of 960
    // by 540 gives 48 × 27 = 1296 samples.
    for (int y = 0; y < height; y += 20)
        for (int x = 0; x < width; x += 20, ++samples) {
            // Rows are stepped by the picture's own width. The cast comes before the
            // multiplication, so the index is computed in the wider type.
            const std::uint32_t p = shot.argb[static_cast<std::size_t>(y) * shot.width + x];
            // Red, green and blue are unpacked from one number and alpha is ignored. A pixel
            // counts as black when all three are below 12, which also catches nearly black bars.
            black += ((p >> 16) & 255) < 12 && ((p >> 8) & 255) < 12 && (p & 255) < 12;
        }
    EXPECT_EQ(black, 0) << name << ": " << samples << " samples";
    // Edge-anchored buttons stay at the edges of the window.
    const engine::Rect settings = screen->GetButtons().settings->GetNode().WorldRect();
    // The origin is the centre of the canvas, so half its width is the right edge; the button has
    // to end 36 units before it. On a canvas 1080 wide that is 540 - 36 = 504.
    EXPECT_NEAR(settings.Max().x, scene->CanvasSize().x / 2 - 36, 1.0f);
}

// The first two shapes are wider than the 9:16 reference and the last is narrower, so the map has
// to extend in both directions.
INSTANTIATE_TEST_SUITE_P(Shapes, EstateWindow,
                         ::testing::Values(std::make_pair(960, 540), std::make_pair(800, 960),
                                           std::make_pair(540, 1200)));

}  // namespace
