// Headless screenshots of the message popup in each panel type, the wait and connection popups and
// the three tooltips, in English and in Russian, drawn with the generated interface art when the
// content is part of the build (plain colours otherwise). The PNGs are for people to look at; the
// test checks a few facts about their pixels.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "UITestFixture.h"
#include "boot/GameComposition.h"
#include "core/InformPopupData.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "tests/ui/UIArt.h"
#include "ui/TooltipManager.h"
#include "ui/UICashIncomeTooltip.h"
#include "ui/UIFloatingTooltip.h"
#include "ui/UIServices.h"
#include "ui/UITooltip.h"
#include "ui/UIWaitPopup.h"

namespace {

using namespace ui_test;
namespace fs = std::filesystem;

// Builds an interface scene by hand, shows one popup or tooltip at a time, saves the rendered
// frame as a PNG and samples pixels of the same frame. For each language the test loads the texts,
// then repeats show, step, shoot, check and clear, so that nothing of one picture is left in the
// next. Sample points come from the nodes' world rectangles, in a reference space of 1080 by 1920
// with its origin at the centre and y pointing up, and At turns them into output pixels. Colours
// are compared with margins and not exactly, because the art may be generated images or plain
// fills.
constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;

struct Rgb {
    int r, g, b;
};

class ScreenshotTest : public ::testing::Test {
  protected:
    // The order matters: the sprite registry needs the renderer, the scene needs the registry, and
    // the features must be in the composition before the UIManager is built from it. The backdrop
    // is created before the UIManager's node so that it is drawn underneath.
    ScreenshotTest() {
        entry.Awake(60);
        entry.soundManager = &sound;
        entry.locale = &locale;
        entry.tutorial = &tutorial;
        renderer = engine::SdlRenderer::Create({WIDTH, HEIGHT, true});
        sprites = std::make_unique<engine::SpriteRegistry>(*renderer);
        LoadArt(*sprites);
        // The reference size has the same 9:16 shape as the output, so one reference unit is two
        // thirds of a pixel on both axes.
        scene = std::make_unique<engine::Scene>(engine::SceneOptions{{1080, 1920}, &fonts, sprites.get()});
        scene->SetBackground({0.56f, 0.8f, 0.95f, 1});
        BuildBackdrop();
        GameComposition::RegisterFeatures(composition);
        engine::Node& node = scene->Root().CreateChild("UIManager");
        node.Stretch();
        ui = &node.AddComponent<UIManager>(composition);
        entry.uiManager = ui;
        entry.popupManager = &ui->PopupManager();
        // Tooltips are created under the UIManager's node, which is where Clear looks for them.
        tooltips.emplace(ui->transform(), templates);
        entry.tooltips = &*tooltips;
        fs::create_directories(DOVETIDE_UI_SCREENSHOTS_DIR);
    }
    ~ScreenshotTest() override {
        // The tooltip manager refers to a node of the scene, so it goes first.
        tooltips.reset();
        scene.reset();
    }

    // A stand-in screen behind the popups: grass, a house and the button a bubble points at.
    void BuildBackdrop() {
        engine::Node& ground = scene->Root().CreateChild("Ground");
        ground.SetRect({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 700});
        ground.AddComponent<engine::Image>().SetColor({0.45f, 0.75f, 0.35f, 1});
        engine::Node& house = scene->Root().CreateChild("House");
        house.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -150}, {360, 300});
        house.AddComponent<engine::Image>().SetColor({0.95f, 0.6f, 0.35f, 1});
        target = &scene->Root().CreateChild("InfoButton");
        // Its centre is 330 right of the middle, 210 short of the screen's edge at 540, so a wide
        // bubble over it has to be shifted to stay on screen.
        target->SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {330, -420}, {112, 112});
        auto& image = target->AddComponent<engine::Image>();
        if (auto sprite = sprites->TryFind("button_round_blue"))
            image.SetSprite(sprite);
        else
            image.SetColor({0.12f, 0.53f, 0.9f, 1});
    }

    void Step(double seconds, double frame = 1.0 / 30) {
        // The small tolerance absorbs rounding in the summed time: 0.1 seconds at 1/30 is three
        // frames, where an exact comparison could run a fourth.
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            rt.Step(frame);
            // Layout follows the update, so rectangles read after Step reflect what the frame
            // changed; nodes marked for destruction are removed last.
            scene->UpdateLayout();
            scene->FlushDestroyed();
        }
    }
    // HideAll covers the popups only, so tooltips are picked out by component. Destroy just marks
    // a child, which keeps the indexes valid during the loop; the Step at the end removes the
    // marked nodes.
    void Clear() {
        ui->PopupManager().HideAll();
        for (std::size_t i = 0; i < ui->transform().ChildCount(); ++i) {
            engine::Node* child = ui->transform().Child(i);
            if (child->GetComponent<UITooltip>() || child->GetComponent<UIFloatingTooltip>() ||
                child->GetComponent<UICashIncomeTooltip>())
                child->Destroy();
        }
        Step(0.1);
    }
    // Gives an empty buffer if the pixels can't be read back, so a caller should check Empty
    // before it samples.
    engine::PixelBuffer Shoot(const std::string& name) {
        scene->RenderFrame(*renderer);
        const fs::path path = fs::path(DOVETIDE_UI_SCREENSHOTS_DIR) / (name + ".png");
        EXPECT_TRUE(renderer->SaveScreenshot(path)) << path;
        auto pixels = renderer->ReadPixels();
        return pixels ? *pixels : engine::PixelBuffer{};
    }
    // A point of the interface's reference space as an output pixel.
    static Rgb At(const engine::PixelBuffer& p, engine::Vec2 ref) {
        // Reference (-520, 900) becomes x = 360 - 346.7, cut to 13, and y = 640 - 600 = 40. The y
        // term is subtracted because pixel rows count downwards.
        const int x = static_cast<int>(WIDTH / 2.0f + ref.x * WIDTH / 1080.0f);
        const int y = static_cast<int>(HEIGHT / 2.0f - ref.y * HEIGHT / 1920.0f);
        const engine::Rgba8 c = p.Pixel(x, y);
        return {c.r, c.g, c.b};
    }
    // Near-white pixels in a reference rectangle: the strokes of a white text.
    static int WhitePixels(const engine::PixelBuffer& p, engine::Rect ref) {
        int count = 0;
        // A step of 3 reference units is 2 output pixels, so the result counts samples and not all
        // pixels: a rectangle of 300 by 60 gives about 2000 of them.
        for (float y = ref.y; y < ref.y + ref.h; y += 3)
            for (float x = ref.x; x < ref.x + ref.w; x += 3) {
                Rgb c = At(p, {x, y});
                count += c.r > 230 && c.g > 230 && c.b > 230;
            }
        return count;
    }
    static engine::Vec2 CentreOf(const engine::Node& node) { return node.WorldRect().Center(); }

    // Members are built in this order: entry takes rt and composition takes templates, so neither
    // may be moved above what it refers to.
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
    UIManager* ui = nullptr;
    std::optional<TooltipManager> tooltips;
    engine::Node* target = nullptr;
};

TEST_F(ScreenshotTest, MessagePopupsAndTooltipsInEnglishAndRussian) {
    ASSERT_NE(renderer, nullptr);
    // The number is the text table's column that LoadTexts reads for the language.
    const std::pair<const char*, int> languages[] = {{"en", 1}, {"ru", 2}};
    for (auto [lang, column] : languages) {
        SCOPED_TRACE(lang);
        locale.texts = LoadTexts(column);
        // Keeps the languages apart on disk, as in inform_choice_en.png and inform_choice_ru.png.
        const std::string suffix = std::string("_") + lang;

        struct Panel {
            const char* name;
            InformPanel type;
            const char* title;
            const char* message;
        };
        // Titles and messages are locale keys, so one table serves both languages.
        const Panel panels[] = {
            {"inform_warning", InformPanel::Warning, "warning", "check_internet_connection"},
            {"inform_choice", InformPanel::Choice, "quit_label", "quit_description"},
            {"inform_inform", InformPanel::Inform, "league_change_success",
             "league_change_description_success"},
        };
        for (const Panel& panel : panels) {
            SCOPED_TRACE(panel.name);
            UIBasePopup* popup = ui->PopupManager().ShowPopup(
                UIpopupType::INFORM, InformPopupData{panel.type, panel.title, panel.message});
            ASSERT_NE(popup, nullptr);
            Step(0.1);
            engine::PixelBuffer p = Shoot(std::string(panel.name) + suffix);
            ASSERT_FALSE(p.Empty());
            engine::Node& body = *popup->GetNode().Find("Body");
            const engine::Rect bodyRect = body.WorldRect();
            // A point near the top left, well outside the body. The bare background there sums to
            // about 589, so staying under 330 needs the shadow over it.
            Rgb corner = At(p, {-520, 900});
            EXPECT_LT(corner.r + corner.g + corner.b, 3 * 110) << "the shadow dims the screen";
            Rgb inside = At(p, {bodyRect.x + 60, bodyRect.y + bodyRect.h / 2});
            EXPECT_GT(inside.r + inside.g + inside.b, 3 * 200) << "the body is light";
            // Choice and Inform share one panel, so only Warning has a header to itself.
            const char* shownPanel = panel.type == InformPanel::Warning ? "Warning" : "Inform";
            engine::Node& header = *body.Find(std::string("Panels/") + shownPanel + "/Header");
            // Sampled 260 left of the centre to hit the ribbon itself, since the strokes of the
            // title would read as white.
            Rgb headerColor = At(p, CentreOf(header) + engine::Vec2{-260, 0});
            if (panel.type == InformPanel::Warning) {
                EXPECT_GT(headerColor.r, headerColor.b + 80) << "red ribbon";
            } else {
                EXPECT_GT(headerColor.b, headerColor.r + 60) << "blue header";
            }
            Rgb confirm = At(p, CentreOf(*body.Find("Buttons/Confirm")) + engine::Vec2{-110, 0});
            EXPECT_GT(confirm.g, confirm.r + 40) << "green confirm button";
            EXPECT_EQ(body.Find("Buttons/Cancel")->ActiveSelf(), panel.type == InformPanel::Choice);
            if (panel.type == InformPanel::Warning) {
                EXPECT_GT(WhitePixels(p, header.WorldRect()), 20) << "title";
            }
            Clear();
        }

        UIBasePopup* wait = ui->PopupManager().ShowPopup(UIpopupType::WAIT_POPUP, UIWaitPopupData{50, 83}, 3);
        ASSERT_NE(wait, nullptr);
        Step(0.5);
        engine::PixelBuffer waitShot = Shoot("wait_popup" + suffix);
        // Sampled 55 below the button's centre, away from the middle, for the button's own colour.
        Rgb buy = At(waitShot, CentreOf(*wait->GetNode().Find("Body/Buy")) + engine::Vec2{0, -55});
        EXPECT_GT(buy.g, buy.r + 40);
        EXPECT_GT(WhitePixels(waitShot, wait->GetNode().Find("Body/Buy/Label")->WorldRect()), 20);
        Clear();
        ASSERT_NE(ui->PopupManager().ShowPopup(UIpopupType::CONNECTION_LOST), nullptr);
        Step(0.1);
        Shoot("no_connection" + suffix);
        Clear();

        // Tooltips are given finished text, unlike the inform popup, which is given keys, so the
        // lookup is done here.
        tooltips->ShowTooltip(locale.Get("ads_is_not_ready"), *target, {});
        Step(0.6);
        engine::PixelBuffer bubbleShot = Shoot("tooltip_bubble" + suffix);
        auto* bubble = ui->transform().GetComponentInChildren<UITooltip>();
        ASSERT_NE(bubble, nullptr);
        const engine::Rect bubbleRect = bubble->GetParts().background->GetNode().WorldRect();
        // The screen ends at 540 in reference units, half of 1080; the extra 0.5 allows for
        // rounding.
        EXPECT_LE(bubbleRect.Max().x, 540.5f) << "kept on screen";
        Rgb bubbleColor = At(bubbleShot, {bubbleRect.x + 24, bubbleRect.y + bubbleRect.h / 2});
        EXPECT_GT(bubbleColor.r + bubbleColor.g + bubbleColor.b, 3 * 235) << "white bubble";
        Clear();

        // Format puts the 3 into the placeholder of the translated sentence before the tooltip
        // sees it.
        tooltips->ShowFloatingTooltip(UIServices::Format(locale.Get("vanity_locked"), {"3"}), 3);
        Step(1.0);
        engine::PixelBuffer floatingShot = Shoot("tooltip_floating" + suffix);
        auto* floating = ui->transform().GetComponentInChildren<UIFloatingTooltip>();
        ASSERT_NE(floating, nullptr);
        const engine::Rect floatingRect = floating->Background()->GetNode().WorldRect();
        Rgb floatingColor = At(floatingShot, {floatingRect.x + 14, floatingRect.y + floatingRect.h / 2});
        EXPECT_LT(floatingColor.r + floatingColor.g + floatingColor.b, 3 * 110) << "dark plate";
        EXPECT_GT(WhitePixels(floatingShot, floatingRect), 20) << "white text";
        Clear();

        // TryFind may come back without a sprite when the art is not in the build.
        tooltips->ShowIncomeTooltip("+250", sprites->TryFind("icon_soft"), 3);
        Step(1.0);
        engine::PixelBuffer incomeShot = Shoot("tooltip_income" + suffix);
        auto* income = ui->transform().GetComponentInChildren<UICashIncomeTooltip>();
        ASSERT_NE(income, nullptr);
        const engine::Node& icon = *income->GetNode().Find("Main/Icon");
        // The coin's colour is checked only if the icon is shown, so a build without the art can
        // still pass.
        if (icon.ActiveSelf()) {
            Rgb coin = At(incomeShot, CentreOf(icon));
            EXPECT_GT(coin.r, coin.b + 60) << "golden coin";
        }
        EXPECT_GT(WhitePixels(incomeShot, income->GetNode().Find("Main/Value")->WorldRect()), 20);
        Clear();
    }
}

}  // namespace
