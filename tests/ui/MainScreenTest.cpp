// The main screen: its counters follow the profile through the change event, its controller's
// arguments and sounds, the controllers template; a headless screenshot of the screen with the
// generated art; and sliced images without seams or colours of neighbouring atlas sprites.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "UITestFixture.h"
#include "boot/GameComposition.h"
#include "collection/UIMainScreen.h"
#include "collection/UIMainScreenController.h"
#include "core/InformPopupData.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Image.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Text.h"
#include "protocol/ServerProfile.h"
#include "tests/support/PixelDiff.h"
#include "tests/ui/UIArt.h"
#include "ui/SimpleButton.h"
#include "ui/UIPopupManager.h"
#include "ui/UISplashScreenController.h"
#include "ui/UIWaitPopupData.h"

namespace {

using namespace ui_test;
namespace fs = std::filesystem;

struct SoundLog : RecordingSound {
    std::vector<std::string> ambience, music;
    int cleared = 0;
    void PlayAmbient(std::string_view id) override { ambience.emplace_back(id); }
    void PlayMusic(std::string_view id) override { music.emplace_back(id); }
    void ClearAmbient() override { ++cleared; }
};

ServerProfile ProfileRecord(int coins, int stars, int level) {
    ServerProfile record;
    // The resources do not exist in a new record and have to be created before their fields are
    // written.
    record.resources.emplace();
    record.resources->coins = coins;
    record.resources->stars = stars;
    record.current_level = level;
    return record;
}

// The content root with its parsers, wired to the root, and the live data's refresh hook wired to
// the window manager as the application wires it.
struct ProfileWorld {
    // The parsers are in place before the entry is given the content. The hook keeps a reference
    // to the manager, so the manager and the entry have to outlive this object.
    ProfileWorld(Entry& entry, UIManager& ui) {
        Content::InitializeParsers(content);
        entry.content = &content;
        Entry::DynamicData()->SetRefreshHook([&ui] { ui.Refresh(); });
    }
    // Replaces the hook by an empty one, since the live data could otherwise call into a manager
    // that is already gone.
    ~ProfileWorld() { Entry::DynamicData()->SetRefreshHook({}); }
    bool Receive(int coins, int stars, int level) {
        const ServerProfile record = ProfileRecord(coins, stars, level);
        return content.ParseServerProfileData(&record);
    }
    Content content;
};

class MainScreenTest : public UIFixture {
  protected:
    // The members are initialised before this body runs, so the content is already on the entry
    // and the refresh hook set when Init is called; the sounds are put there just before it.
    MainScreenTest() : UIFixture(false, Parts::Game) {
        entry.soundManager = &sounds;
        ui->Init();
    }
    // Asks the manager for the controller's window, passing the arguments on, and returns null
    // both when there is no window and when it is not a UIMainScreen.
    UIMainScreen* Show(std::vector<std::any> args = {}) {
        IWindow<>* window = ui->GetWindow<UIMainScreenController>(args);
        return window ? dynamic_cast<UIMainScreen*>(window) : nullptr;
    }
    UIMainScreenController& Controller() { return *ui->Controller<UIMainScreenController>(); }

    SoundLog sounds;
    ProfileWorld profile{entry, *ui};
};

TEST_F(MainScreenTest, CountersShowTheProfileAndFollowEachProfileChange) {
    // The first values arrive before the screen is shown, so showing it has to pick them up; the
    // second set arrives while it is open and has to come through the change event.
    ASSERT_TRUE(profile.Receive(1250, 37, 12));
    UIMainScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->CoinsText()->GetText(), "1250");
    EXPECT_EQ(screen->StarsText()->GetText(), "37");
    EXPECT_EQ(screen->CurrentLevelText()->GetText(), "12");

    // A later profile (as every server answer carries one) raises the change event.
    ASSERT_TRUE(profile.Receive(980, 40, 13));
    EXPECT_EQ(screen->CoinsText()->GetText(), "980");
    EXPECT_EQ(screen->StarsText()->GetText(), "40");
    EXPECT_EQ(screen->CurrentLevelText()->GetText(), "13");

    // Hidden and shown again within the destroy timeout: the same window, refreshed on show.
    ui->HideAllWindows();
    // Set on the profile directly while the window is hidden, so the 5 shows that showing reads
    // the profile again. The equal pointer shows that the window was reused.
    profile.content.Profile->Coins = 5;
    EXPECT_EQ(Show(), screen);
    EXPECT_EQ(screen->CoinsText()->GetText(), "5");
}

TEST_F(MainScreenTest, WindowHasThePlayButtonAndTheMapOfTheGround) {
    UIMainScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->PlayButton(), nullptr);
    EXPECT_TRUE(screen->PlayButton()->GetNode().ActiveInHierarchy());
    // Clicking it before a handler is wired does nothing harmful.
    screen->PlayButton()->OnClick();
    ASSERT_NE(screen->Map(), nullptr);
    ASSERT_NE(screen->Map()->Content(), nullptr);
    // The map is larger than the screen, so it can be panned.
    Step();
    scene.UpdateLayout();
    const engine::Rect view = screen->Map()->GetNode().WorldRect();
    const engine::Rect map = screen->Map()->Content()->WorldRect();
    EXPECT_GT(map.w, view.w);
    EXPECT_GE(map.h, view.h);
    // The argument true counts inactive nodes as well, which is why the league button is among the
    // seven although the next check finds it switched off.
    EXPECT_EQ(screen->GetNode().GetComponentsInChildren<SimpleButton>(true).size(), 7u)
        << "Play, profile, settings, quests, shop, vanity list, league (no estate without bundles)";
    EXPECT_FALSE(screen->GetButtons().league->GetNode().ActiveSelf()) << "no current league";
}

TEST_F(MainScreenTest, RequestArgumentsSetTheInstantGameFlag) {
    struct Case {
        std::vector<std::any> args;
        bool instant;
    };
    // A std::any only gives back the exact type it holds, so a std::string, a string literal (held
    // as const char*) and a string_view are three separate cases for the controller. No argument,
    // another word and an empty string all mean no instant game.
    const Case cases[] = {
        {{}, false},
        {{std::any(std::string("instant_game"))}, true},
        {{std::any("instant_game")}, true},
        {{std::any(std::string("other"))}, false},
        {{std::any(std::string())}, false},
        {{std::any(std::string_view("instant_game"))}, true},
    };
    for (const Case& c : cases) {
        // Starts from the opposite value: with false expected the flag is true beforehand, so a
        // showing that left it alone would fail.
        Controller().InstantNewGame = !c.instant;
        ASSERT_NE(Show(c.args), nullptr);
        EXPECT_EQ(Controller().InstantNewGame, c.instant) << c.args.size();
    }
    // An argument of another type is the caller's mistake, not "no instant game".
    try {
        // The int 7 goes straight to SendData, without a window. The message names both the given
        // and the expected type, and getting past the call counts as a failure.
        Controller().SendData({std::any(7)});
        ADD_FAILURE() << "no error";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "UIMainScreenController was given int where it reads std::string");
    }
}

TEST_F(MainScreenTest, ShowingPlaysMapAmbienceAndMusicAndHidingStopsTheAmbience) {
    ASSERT_NE(Show(), nullptr);
    ASSERT_EQ(sounds.ambience.size(), 1u);
    ASSERT_EQ(sounds.music.size(), 1u);
    EXPECT_TRUE(sounds.ambience[0] == "amb_1" || sounds.ambience[0] == "amb_2" ||
                sounds.ambience[0] == "amb_3")
        << sounds.ambience[0];
    EXPECT_TRUE(sounds.music[0] == "map_theme_1" || sounds.music[0] == "map_theme_2") << sounds.music[0];
    const std::size_t stack = ui->ClosableStack().Count();
    ui->HideAllWindows();
    EXPECT_EQ(sounds.cleared, 1);
    EXPECT_EQ(ui->ClosableStack().Count(), stack) << "hiding the main screen leaves the stack";
    // Hiding keeps the window until the timeout; stepping one second beyond it lets the controller
    // drop it, which stops the ambience a second time.
    StepFor(UIBaseController::DESTROY_TIMEOUT + 1, 0.5);
    EXPECT_EQ(Controller().Window(), nullptr);
    EXPECT_EQ(sounds.cleared, 2) << "destroying stops the ambience again";
}

TEST_F(MainScreenTest, ControllersTemplateCarriesTheSplashAndMainControllersAndTheirWindowsBuild) {
    EXPECT_NE(ui->Controller<UISplashScreenController>(), nullptr);
    EXPECT_NE(ui->Controller<UIMainScreenController>(), nullptr);
    engine::Node& scratch = scene.Root().CreateChild("scratch");
    for (const char* path : {Composition::CONTROLLERS_TEMPLATE, UISplashScreenController::WINDOW_PATH,
                             UIMainScreenController::WINDOW_PATH}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(templates.Check(path, scratch), std::vector<std::string>{});
    }
}

// A locale whose every text names its language, so a caption left in the old one shows.
struct TwoLanguageLocale : TableLocale {
    std::string language = "en:";
    // Answers each key with the language and the key, as in en:quit_label, so no lookup comes back
    // empty and the prefix tells when a text was fetched.
    std::string Get(std::string_view key) override { return language + std::string(key); }
};

TEST_F(MainScreenTest, EveryLocalizedCaptionFollowsALanguageChange) {
    TwoLanguageLocale locale;
    entry.locale = &locale;
    engine::Node& screens = scene.Root().CreateChild("screens");
    for (const char* path : {UISplashScreenController::WINDOW_PATH, UIMainScreenController::WINDOW_PATH})
        ASSERT_NE(templates.Instantiate(path, screens), nullptr) << path;
    ASSERT_NE(Popups().ShowPopup(UIpopupType::INFORM,
                                 InformPopupData{InformPanel::Choice, "quit_label", "quit_description"}),
              nullptr);
    ASSERT_NE(Popups().ShowPopup(UIpopupType::WAIT_POPUP, UIWaitPopupData{50, 90}), nullptr);
    ASSERT_NE(Popups().ShowPopup(UIpopupType::CONNECTION_LOST), nullptr);
    Step();
    // Collected anew on each call, hidden nodes included, from the screens' node and from the
    // popup container.
    const auto texts = [&] {
        auto all = screens.GetComponentsInChildren<engine::Text>(true);
        for (engine::Text* t : Popups().Container().GetComponentsInChildren<engine::Text>(true))
            all.push_back(t);
        return all;
    };
    const auto shown = [&](const std::string& language) {
        int n = 0;
        for (engine::Text* t : texts()) n += t->GetText().find(language) != std::string::npos;
        return n;
    };
    const int captions = shown("en:");
    // A floor for the baseline: without it a run where no caption was localized would compare zero
    // with zero below.
    EXPECT_GE(captions, 10) << "the splash's buttons, the main screen's captions, the popups' titles";

    // The language has to change before the event is raised, because the captions fetch their
    // texts in answer to it.
    locale.language = "ru:";
    locale.changed.Invoke();
    for (engine::Text* t : texts())
        EXPECT_EQ(t->GetText().find("en:"), std::string::npos)
            << t->GetNode().Name() << " kept " << t->GetText();
    EXPECT_EQ(shown("ru:"), captions);
    // Puts the fixture's locale back before the local one goes out of scope, as the entry only
    // holds its address.
    entry.locale = &this->locale;
}

// --- headless pictures -----------------------------------------------------------------------------

constexpr int WIDTH = 720;
// The output has two thirds of the 1080 by 1920 reference in both directions, so one reference
// unit covers two thirds of a pixel and 300 units are 200 pixels.
constexpr int HEIGHT = 1280;
const engine::Color BACKDROP{1, 0, 1, 1};  // magenta: any gap in a drawing shows it

struct Rgb {
    int r, g, b;
    // Loose bounds around magenta (255, 0, 255) still match a slightly mixed pixel, while green,
    // blue and white art falls outside them.
    bool IsBackdrop() const { return r > 200 && g < 70 && b > 200; }
};

class HeadlessPictures : public ::testing::Test {
  protected:
    HeadlessPictures() {
        entry.SetDynamicData(std::make_shared<DynamicData>());
        entry.Awake(60);
        entry.soundManager = &sound;
        entry.locale = &locale;
        entry.tutorial = &tutorial;
        renderer = engine::SdlRenderer::Create({WIDTH, HEIGHT, true});
        // Leaves the scene and sprites null when there is no renderer, so each test asserts on the
        // renderer before it touches them.
        if (!renderer) return;
        sprites = std::make_unique<engine::SpriteRegistry>(*renderer);
        LoadArt(*sprites);
        scene = std::make_unique<engine::Scene>(engine::SceneOptions{{1080, 1920}, &fonts, sprites.get()});
        scene->SetBackground(BACKDROP);
        fs::create_directories(DOVETIDE_UI_SCREENSHOTS_DIR);
    }
    // The scene goes first, while the fonts, sprites, renderer and entry that its nodes use still
    // exist.
    ~HeadlessPictures() override { scene.reset(); }

    void Step(double seconds, double frame = 1.0 / 30) {
        // The small margin absorbs the rounding of the summed frames: 0.2 seconds at 1/30 give six
        // frames, not a seventh. Nodes marked for destruction are flushed at the end of each one.
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            rt.Step(frame);
            scene->UpdateLayout();
            scene->FlushDestroyed();
        }
    }
    engine::PixelBuffer Shoot(const std::string& name) {
        // Lays out again, so nodes placed without any Step are drawn where they belong. A failed
        // read gives an empty buffer, which callers check before they read pixels.
        scene->UpdateLayout();
        scene->RenderFrame(*renderer);
        const fs::path path = fs::path(DOVETIDE_UI_SCREENSHOTS_DIR) / (name + ".png");
        EXPECT_TRUE(renderer->SaveScreenshot(path)) << path;
        auto pixels = renderer->ReadPixels();
        return pixels ? *pixels : engine::PixelBuffer{};
    }
    // Reference units (centre origin, y up) to the output pixel that contains the point.
    static int PixelX(float x) { return static_cast<int>(std::floor(WIDTH / 2.0f + x * WIDTH / 1080.0f)); }
    // Rows count downwards while y goes up: y = 960 is row 0 and y = -300 is 640 + 200 = 840.
    // Rounding down, where a plain cast would round towards zero, puts points just above the top
    // at row -1 and not 0.
    static int PixelY(float y) { return static_cast<int>(std::floor(HEIGHT / 2.0f - y * HEIGHT / 1920.0f)); }
    static Rgb At(const engine::PixelBuffer& p, int x, int y) {
        const engine::Rgba8 c = p.Pixel(x, y);
        return {c.r, c.g, c.b};
    }
    static Rgb At(const engine::PixelBuffer& p, engine::Vec2 ref) {
        return At(p, PixelX(ref.x), PixelY(ref.y));
    }
    // Near-white pixels in a reference rectangle: the strokes of a white text.
    static int WhitePixels(const engine::PixelBuffer& p, engine::Rect ref) {
        int count = 0;
        // The top edge, y + h, gives the smaller row, so the loop starts there; both ends are
        // included.
        for (int y = PixelY(ref.y + ref.h); y <= PixelY(ref.y); ++y)
            for (int x = PixelX(ref.x); x <= PixelX(ref.x + ref.w); ++x) {
                const Rgb c = At(p, x, y);
                count += c.r > 230 && c.g > 230 && c.b > 230;
            }
        return count;
    }

    // The order of the members matters: the entry refers to the runtime, the sprites to the
    // renderer and the composition to the templates, and members are destroyed from the last to
    // the first.
    engine::Runtime rt{engine::Runtime::Manual};
    Entry entry{rt};
    RecordingSound sound;
    TableLocale locale;
    StubTutorial tutorial;
    engine::FontLibrary fonts;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<engine::SpriteRegistry> sprites;
    engine::TemplateRegistry templates;
    Composition composition{templates};
    std::unique_ptr<engine::Scene> scene;
};

TEST_F(HeadlessPictures, MainScreenShowsTheCountersAndPlayOverTheMap) {
    ASSERT_NE(renderer, nullptr);
    if (!CONTENT.empty()) locale.texts = LoadTexts(1);
    // The features fill the composition before the manager is created from it, and the entry knows
    // both managers before Init. The profile is received before the window is asked for.
    GameComposition::RegisterFeatures(composition);
    engine::Node& node = scene->Root().CreateChild("UIManager");
    node.Stretch();
    UIManager& ui = node.AddComponent<UIManager>(composition);
    entry.uiManager = &ui;
    entry.popupManager = &ui.PopupManager();
    ui.Init();
    ProfileWorld profile(entry, ui);
    ASSERT_TRUE(profile.Receive(12450, 86, 7));

    auto* screen = dynamic_cast<UIMainScreen*>(ui.GetWindow<UIMainScreenController>());
    ASSERT_NE(screen, nullptr);
    Step(0.2);
    const engine::PixelBuffer p = Shoot("main_screen");
    ASSERT_FALSE(p.Empty());

    // The map covers the screen: no backdrop anywhere on a coarse grid.
    int uncovered = 0;
    // Every 16th pixel in both directions: 45 by 80, or 3600 samples.
    for (int y = 0; y < HEIGHT; y += 16)
        for (int x = 0; x < WIDTH; x += 16) uncovered += At(p, x, y).IsBackdrop();
    EXPECT_EQ(uncovered, 0);
    // This point is output pixel (160, 840). Comparing channels instead of exact values leaves
    // room for other shades of the art.
    const Rgb grass = At(p, {-300, -300});
    EXPECT_GT(grass.g, grass.b + 40) << "green ground";

    engine::Node& root = screen->GetNode();
    const engine::Rect play = root.Find("PlayButton")->WorldRect();
    const Rgb button = At(p, {play.x + 40, play.y + play.h / 2});
    EXPECT_GT(button.g, button.r + 40) << "green Play button";
    EXPECT_GT(WhitePixels(p, root.Find("PlayButton/Label")->WorldRect()), 40) << "its caption";
    for (const char* counter : {"Coins/Value", "Stars/Value"}) {
        SCOPED_TRACE(counter);
        EXPECT_GT(WhitePixels(p, root.Find(counter)->WorldRect()), 40) << "white digits";
    }
    const engine::Rect level = root.Find("Level")->WorldRect();
    const Rgb badge = At(p, {level.x + 20, level.y + level.h / 2});
    EXPECT_GT(badge.b, badge.r + 40) << "blue level badge";
    // Everything sits inside the screen at phone size.
    for (const char* part : {"Coins", "Stars", "Level", "PlayButton"}) {
        // The reference screen reaches from -540 to 540 across and from -960 to 960 upwards, with
        // the origin in its centre.
        const engine::Rect r = root.Find(part)->WorldRect();
        EXPECT_TRUE(r.x >= -540 && r.Max().x <= 540 && r.y >= -960 && r.Max().y <= 960) << part;
    }
    EXPECT_LT(root.Find("Stars")->WorldRect().Max().x, level.x) << "the counters leave room for the badge";
}

// The renderer's fast paths (scaled copies cut to the frame, opaque sprites of sheets drawn without
// blending) leave the main screen as it was: the same pixels but where a cut edge samples.
TEST_F(HeadlessPictures, MainScreenLooksTheSameWithAndWithoutTheRenderersFastPaths) {
    ASSERT_NE(renderer, nullptr);
    if (CONTENT.empty()) GTEST_SKIP() << "no generated art";
    locale.texts = LoadTexts(1);
    GameComposition::RegisterFeatures(composition);
    engine::Node& node = scene->Root().CreateChild("UIManager");
    node.Stretch();
    UIManager& ui = node.AddComponent<UIManager>(composition);
    entry.uiManager = &ui;
    entry.popupManager = &ui.PopupManager();
    ui.Init();
    ProfileWorld profile(entry, ui);
    ASSERT_TRUE(profile.Receive(12450, 86, 7));
    ASSERT_NE(ui.GetWindow<UIMainScreenController>(), nullptr);
    Step(0.2);
    const engine::PixelBuffer fast = Shoot("main_screen_fast");
    // No Step runs between the two pictures, so animations stand still and a difference has to
    // come from the drawing paths.
    renderer->SetFastPaths(false);
    const engine::PixelBuffer reference = Shoot("main_screen_reference");
    ASSERT_FALSE(fast.Empty());
    const test::PixelDiff diff = test::ComparePixels(fast, reference);
    // Edge sampling moves a few columns and rows of texels, never whole regions.
    EXPECT_LT(diff.differing, WIDTH * HEIGHT / 50) << "pixels that differ";
    EXPECT_LT(diff.far, WIDTH * HEIGHT / 500) << "pixels that differ a lot";
}

// Pixels of a row or column of output pixels that show the backdrop.
int BackdropRun(const engine::PixelBuffer& p, int x0, int y0, int x1, int y1) {
    // Both ends are included, and a range whose end lies before its start finds nothing. The
    // insets used below must therefore leave pixels to look at: the smallest button, 95.3 by 71.3
    // units, is about 63 by 47 pixels and keeps about 51 across and 31 down.
    int found = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            found += Rgb{p.Pixel(x, y).r, p.Pixel(x, y).g, p.Pixel(x, y).b}.IsBackdrop();
    return found;
}

TEST_F(HeadlessPictures, SlicedButtonsOfTheAtlasHaveNoSeamsAtFractionalPixels) {
    ASSERT_NE(renderer, nullptr);
    if (CONTENT.empty()) GTEST_SKIP() << "needs the generated interface art";
    engine::SpritePtr sprite = sprites->TryFind("button_green");
    ASSERT_NE(sprite, nullptr);
    // Without borders the sprite would have no slices, and the checks for seams would prove
    // nothing.
    ASSERT_TRUE(sprite->border.Any());
    // Positions and sizes whose slice edges fall between output pixels (two thirds of a unit each).
    struct Case {
        engine::Vec2 position, size;
    };
    const Case cases[] = {
        {{-260.4f, 700.2f}, {301, 127}},      {{130.7f, 700.9f}, {347.5f, 163.3f}},
        {{-250.2f, 380.5f}, {520.3f, 150}},   {{200.1f, 380.3f}, {250.9f, 211.7f}},
        {{-160.6f, 50.6f}, {611.6f, 181.4f}}, {{0.33f, -300.1f}, {1001, 250.5f}},
        {{-200.5f, -650.5f}, {95.3f, 71.3f}}, {{150.25f, -640.75f}, {420.25f, 120.75f}},
    };
    std::vector<engine::Node*> buttons;
    for (const Case& c : cases) {
        engine::Node& node = scene->Root().CreateChild("Button");
        node.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, c.position, c.size);
        auto& image = node.AddComponent<engine::Image>(sprite);
        image.SetType(engine::ImageType::Sliced);
        buttons.push_back(&node);
    }
    const engine::PixelBuffer p = Shoot("sliced_buttons");
    ASSERT_FALSE(p.Empty());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Rect r = buttons[i]->WorldRect();
        // Across the middle row and down the middle column, away from the rounded corners, every
        // pixel is the button's: a seam between slices would show the backdrop.
        const int midY = PixelY(r.y + r.h / 2), midX = PixelX(r.x + r.w / 2);
        EXPECT_EQ(BackdropRun(p, PixelX(r.x) + 6, midY, PixelX(r.Max().x) - 6, midY), 0);
        EXPECT_EQ(BackdropRun(p, midX, PixelY(r.Max().y) + 8, midX, PixelY(r.y) - 8), 0);
        // The rows and columns at the slice edges too (they land where the borders end).
        const float ppu = sprite->pixelsPerUnit;
        // Border widths are divided by ppu to become reference units. On a narrow button each is
        // held to half the width, 47.65 for the one 95.3 wide, so that the two sides cannot cross.
        const float left = std::min(sprite->border.left / ppu, r.w / 2),
                    right = std::min(sprite->border.right / ppu, r.w / 2);
        // The edge may fall inside a pixel, so the column at it and one on each side are searched.
        for (float x : {r.x + left, r.Max().x - right})
            for (int dx : {-1, 0, 1})
                EXPECT_EQ(
                    BackdropRun(p, PixelX(x) + dx, PixelY(r.Max().y) + 8, PixelX(x) + dx, PixelY(r.y) - 8), 0)
                    << "column at " << x;
    }
}

TEST_F(HeadlessPictures, SpritesNeverShowTheirAtlasNeighbours) {
    ASSERT_NE(renderer, nullptr);
    // An atlas with two sprites side by side and no padding: a green tile with borders, a red one.
    engine::PixelBuffer atlas(16, 8);
    // Columns 0 to 2 and 5 to 7 are dark green, 3 and 4 light green and 8 to 15 red. The tile thus
    // ends right beside red, and sampling just past its right edge would bring red in.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            atlas.At(x, y) = x < 8 ? (x < 3 || x > 4 ? 0xFF1B8F2Au : 0xFF43E04Au) : 0xFFFF0000u;
    auto texture = renderer->CreateTexture(atlas, "pair");
    ASSERT_NE(texture, nullptr);
    auto tile = std::make_shared<engine::Sprite>();
    tile->name = "tile";
    tile->texture = texture;
    tile->rect = {0, 0, 8, 8};
    tile->border = {3, 3, 3, 3};

    struct Case {
        engine::ImageType type;
        engine::Vec2 position, size;
        float rotation;
        float fill;  // from the right
    };
    // The filled cases cut inside a texel: 0.5625 of 8 is 4.5 and 0.4375 of 8 is 3.5. Filling from
    // the right keeps the edge that touches the red half.
    const Case cases[] = {
        {engine::ImageType::Sliced, {-300.4f, 600.2f}, {301.3f, 127.6f}, 0, 1},
        {engine::ImageType::Sliced, {200.7f, 600.5f}, {13.3f, 11.9f}, 0, 1},
        {engine::ImageType::Sliced, {-250.2f, 150.1f}, {330.3f, 170.2f}, 12, 1},
        {engine::ImageType::Simple, {220.6f, 150.3f}, {263.3f, 191.1f}, -7, 1},
        {engine::ImageType::Simple, {-260.5f, -350.5f}, {401.7f, 97.2f}, 0, 1},
        {engine::ImageType::Filled, {250.3f, -350.1f}, {300, 120}, 0, 0.5625f},
        {engine::ImageType::Filled, {0.2f, -700.4f}, {641.7f, 150.7f}, 0, 0.4375f},
    };
    std::vector<engine::Node*> nodes;
    for (const Case& c : cases) {
        engine::Node& node = scene->Root().CreateChild("Tile");
        node.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, c.position, c.size);
        node.SetLocalRotation(c.rotation);
        auto& image = node.AddComponent<engine::Image>(tile);
        image.SetType(c.type);
        image.SetFillMethod(engine::FillMethod::Horizontal);
        image.SetFillOrigin(1);
        image.SetFillAmount(c.fill);
        nodes.push_back(&node);
    }
    // The magenta backdrop has a full red channel and would be counted as red below, so the
    // picture is taken on black.
    scene->SetBackground({0, 0, 0, 1});
    const engine::PixelBuffer p = Shoot("atlas_neighbours");
    ASSERT_FALSE(p.Empty());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Rect r = nodes[i]->WorldRect();  // the bounds, turned nodes included
        int red = 0, drawn = 0;
        // Searches two pixels beyond the bounds on every side, as stray colour may land just
        // outside the tile.
        for (int y = PixelY(r.Max().y) - 2; y <= PixelY(r.y) + 2; ++y)
            for (int x = PixelX(r.x) - 2; x <= PixelX(r.Max().x) + 2; ++x) {
                const Rgb c = At(p, x, y);
                red += c.r > 100 && c.r > c.g;
                drawn += c.g > 100;
            }
        EXPECT_EQ(red, 0);
        // Without this a tile that was not drawn at all would pass, as it shows no red either.
        EXPECT_GT(drawn, 0);
    }
}

}  // namespace
