#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "engine/files/Files.h"
#include "engine/log/PlatformLog.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Text.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::Color;
using engine::Node;
using engine::Rgba8;
using engine::Vec2;

namespace {

using test::LogCapture;

// A folder per test inside the run's own temporary folder (removed when the run ends).
std::filesystem::path TempDir() {
    static test::TempDir root{"dovetide-render"};
    auto dir = root / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// A 4x2 PNG: the left half red, the right half opaque blue.
std::vector<std::uint8_t> TwoColourPng(const std::filesystem::path& dir) {
    engine::PixelBuffer px(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) px.At(x, y) = x < 2 ? 0xFFFF0000u : 0xFF0000FFu;
    const auto path = dir / "two.png";
    EXPECT_TRUE(engine::WritePng(px, path));
    return *engine::ReadFileBytes(path);
}

bool Near(Rgba8 p, int r, int g, int b, int tol = 3) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

Node& Box(Node& parent, const char* name, Vec2 pos, Vec2 size, Color color) {
    Node& n = parent.CreateChild(name);
    n.SetLocalPosition(pos);
    n.SetSize(size);
    n.AddComponent<engine::Image>().SetColor(color);
    return n;
}

}  // namespace

TEST(HeadlessRendering, ScreenshotOfAFixedSceneShowsColoursBlendingTextAndSprites) {
    auto renderer = engine::SdlRenderer::Create({540, 960, true});
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->Headless());
    engine::FontLibrary fonts;
    engine::SpriteRegistry sprites(*renderer);
    const auto dir = TempDir();
    ASSERT_NE(sprites.LoadTexture(TwoColourPng(dir), "two"), nullptr);

    engine::SceneOptions options;
    options.fonts = &fonts;
    options.sprites = &sprites;
    options.background = {0, 0, 0, 1};
    engine::Scene scene(options);
    Node& root = scene.Root();
    // Reference units are two output pixels. Top-left quarter: opaque red.
    Box(root, "red", {-270, 480}, {540, 960}, {1, 0, 0, 1});
    // Top-right quarter: blue under half-transparent white (through a group's alpha).
    Box(root, "blue", {270, 480}, {540, 960}, {0, 0, 1, 1});
    Node& veil = Box(root, "veil", {270, 480}, {540, 960}, {1, 1, 1, 1});
    veil.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    // Bottom-left: a white Cyrillic text on black.
    Node& label = root.CreateChild("label");
    label.SetLocalPosition(Vec2{-270, -300});
    label.SetSize({500, 200});
    auto& text = label.AddComponent<engine::Text>("Привет");
    text.SetFontSize(90);
    // Bottom-right: the two-colour sprite stretched over 400x200, mirrored by a negative scale.
    Node& picture = root.CreateChild("picture");
    picture.SetLocalPosition(Vec2{270, -300});
    picture.SetSize({400, 200});
    picture.SetLocalScale({-1, 1, 1});
    ASSERT_TRUE(picture.AddComponent<engine::Image>().SetSprite("two"));
    // Bottom-right corner: a quarter of a radial fill from the top, clockwise: the top-right quarter.
    Node& dial = Box(root, "dial", {300, -750}, {200, 200}, {0, 1, 0, 1});
    auto& fill = *dial.GetComponent<engine::Image>();
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Radial360);
    fill.SetFillOrigin(2);
    fill.SetFillAmount(0.25f);

    const auto shot = dir / "scene.png";
    bool done = false;
    renderer->RequestScreenshot(shot, [&](bool ok) { done = ok; });
    scene.RenderFrame(*renderer);
    ASSERT_TRUE(done);
    auto bytes = engine::ReadFileBytes(shot);
    ASSERT_TRUE(bytes);
    auto px = engine::DecodePng(*bytes, shot.string());
    ASSERT_TRUE(px);
    ASSERT_EQ(px->width, 540);
    ASSERT_EQ(px->height, 960);

    EXPECT_TRUE(Near(px->Pixel(100, 100), 255, 0, 0));
    EXPECT_TRUE(Near(px->Pixel(400, 100), 128, 128, 255));  // white at half alpha over blue
    // The text's box (centre (135, 630) in pixels): some glyph pixels are bright, the rest black.
    int bright = 0, dark = 0;
    for (int y = 580; y < 680; ++y)
        for (int x = 20; x < 250; ++x) (px->Pixel(x, y).r > 200 ? bright : dark) += 1;
    EXPECT_GT(bright, 300);
    EXPECT_GT(dark, bright);
    // Mirrored sprite: its red half now on the right.
    EXPECT_TRUE(Near(px->Pixel(340, 630), 0, 0, 255));
    EXPECT_TRUE(Near(px->Pixel(470, 630), 255, 0, 0));
    // Dial centre at pixel (420, 855): filled above-right of it, empty elsewhere.
    EXPECT_TRUE(Near(px->Pixel(440, 835), 0, 255, 0));
    EXPECT_TRUE(Near(px->Pixel(400, 835), 0, 0, 0));
    EXPECT_TRUE(Near(px->Pixel(440, 875), 0, 0, 0));
}

TEST(HeadlessRendering, LetterboxBarsStayOutsideTheReferenceArea) {
    auto renderer = engine::SdlRenderer::Create({800, 960, true});
    ASSERT_NE(renderer, nullptr);
    engine::SceneOptions options;
    options.background = {1, 1, 1, 1};
    options.bars = {0, 0, 0, 1};
    engine::Scene scene(options);
    Box(scene.Root(), "wide", {0, 0}, {4000, 100}, {1, 0, 0, 1});  // wider than the reference
    scene.RenderFrame(*renderer);
    auto px = renderer->ReadPixels();
    ASSERT_TRUE(px);
    // Reference 540 pixels wide, centred: bars 130 pixels wide on each side.
    EXPECT_TRUE(Near(px->Pixel(100, 100), 0, 0, 0));
    EXPECT_TRUE(Near(px->Pixel(100, 480), 0, 0, 0));  // the red box is clipped at the bar
    EXPECT_TRUE(Near(px->Pixel(140, 100), 255, 255, 255));
    EXPECT_TRUE(Near(px->Pixel(140, 480), 255, 0, 0));
}

TEST(Resources, BadPngsMissingSpritesAtlasEntriesAndFontsAreLoggedAndLeaveWidgetsEmpty) {
    engine::NullRenderer renderer;
    engine::SpriteRegistry sprites(renderer);
    engine::FontLibrary fonts;
    const auto dir = TempDir();
    LogCapture logs;

    const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(sprites.LoadTexture(junk, "bundle/pictures/broken.png"), nullptr);
    EXPECT_EQ(logs.Count("bundle/pictures/broken.png"), 1);
    EXPECT_EQ(sprites.LoadTexture(dir / "absent.png"), nullptr);
    EXPECT_EQ(logs.Count("absent.png"), 1);

    const auto png = TwoColourPng(dir);
    const char* json = R"({"sprites": {
        "left":  {"x": 0, "y": 0, "w": 2, "h": 2, "border": [1, 0, 0, 0]},
        "right": {"x": 2, "y": 0, "w": 2, "h": 2, "pivot": [0, 0]},
        "huge":  {"x": 2, "y": 0, "w": 9, "h": 2}}})";
    EXPECT_EQ(sprites.LoadAtlas(png, json, "ui_atlas"), 2);
    EXPECT_EQ(logs.Count("huge"), 1);
    ASSERT_NE(sprites.TryFind("right"), nullptr);
    EXPECT_EQ(sprites.TryFind("right")->rect, (engine::PixelRect{2, 0, 2, 2}));
    EXPECT_FLOAT_EQ(sprites.TryFind("left")->border.left, 1);
    EXPECT_EQ(sprites.LoadAtlas(png, "{broken", "bad_atlas"), 0);
    EXPECT_EQ(logs.Count("bad_atlas"), 1);

    engine::SceneOptions options;
    options.fonts = &fonts;
    options.sprites = &sprites;
    engine::Scene scene(options);
    auto& image = scene.Root().CreateChild("icon").AddComponent<engine::Image>();
    EXPECT_FALSE(image.SetSprite("avatar_missing"));
    EXPECT_EQ(image.GetSprite(), nullptr);
    EXPECT_EQ(logs.Count("Sprite not found: avatar_missing"), 1);
    auto& world = scene.WorldRoot().CreateChild("pet").AddComponent<engine::SpriteRenderer>();
    EXPECT_FALSE(world.SetSprite("pet_missing"));
    EXPECT_EQ(logs.Count("pet_missing"), 1);

    auto& text = scene.Root().CreateChild("label").AddComponent<engine::Text>("hello");
    text.SetFont("NoSuchFont");
    EXPECT_EQ(text.PreferredWidth(), 0);
    scene.RenderFrame(renderer);
    scene.RenderFrame(renderer);
    EXPECT_EQ(logs.Count("Font not found: NoSuchFont"), 1);  // once, not every frame

    // The null renderer has no pixels to write.
    EXPECT_FALSE(renderer.SaveScreenshot(dir / "none.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.png"));
}

TEST(Resources, TexturesOutlivingTheirRendererAreInert) {
    std::shared_ptr<engine::Texture> texture;
    {
        auto renderer = engine::SdlRenderer::Create({64, 64, true});
        ASSERT_NE(renderer, nullptr);
        texture = renderer->CreateTexture(engine::PixelBuffer(8, 8, 0xFFFFFFFFu), "white");
        ASSERT_NE(texture, nullptr);
    }
    EXPECT_EQ(texture->Width(), 8);
    texture.reset();  // freeing it after the renderer is gone must not touch SDL's freed renderer
}
