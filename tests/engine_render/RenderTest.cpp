#include <gtest/gtest.h>

#include <algorithm>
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
        "huge":  {"x": 2, "y": 0, "w": 9, "h": 2},
        "far":   {"x": 1e20, "y": 0, "w": 2, "h": 2},
        "wide":  {"x": 2147483647, "y": 0, "w": 2147483647, "h": 2}}})";
    EXPECT_EQ(sprites.LoadAtlas(png, json, "ui_atlas"), 2);
    for (const char* refused : {"huge", "far", "wide"}) EXPECT_EQ(logs.Count(refused), 1) << refused;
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

namespace {

// A 32x16 sheet: on the left an opaque sprite with a gradient (red along x, green along y, a step
// of 8 per texel), on the right a half-transparent white one.
engine::PixelBuffer GradientSheet() {
    engine::PixelBuffer px(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            px.At(x, y) = x < 16 ? 0xFF000000u | static_cast<std::uint32_t>(x * 8) << 16 |
                                       static_cast<std::uint32_t>(y * 8) << 8 | 0x40u
                                 : 0x80FFFFFFu;
    return px;
}

// The sheet as an atlas of its two sprites.
int LoadGradientAtlas(engine::SpriteRegistry& sprites, const std::filesystem::path& dir) {
    EXPECT_TRUE(engine::WritePng(GradientSheet(), dir / "sheet.png"));
    const std::string json = R"({"sprites":{"solid":{"x":0,"y":0,"w":16,"h":16},)"
                             R"("glass":{"x":16,"y":0,"w":16,"h":16}}})";
    return sprites.LoadAtlas(*engine::ReadFileBytes(dir / "sheet.png"), json, "sheet");
}

}  // namespace

TEST(HeadlessRendering, SpritesOfASheetAreOpaqueByTheirOwnPixels) {
    auto renderer = engine::SdlRenderer::Create({40, 40, true});
    ASSERT_NE(renderer, nullptr);
    engine::SpriteRegistry sprites(*renderer);
    ASSERT_EQ(LoadGradientAtlas(sprites, TempDir()), 2);
    const auto solid = sprites.Find("solid"), glass = sprites.Find("glass");
    EXPECT_FALSE(solid->texture->Opaque()) << "the sheet as a whole is not";
    EXPECT_TRUE(solid->texture->OpaqueWithin(0, 0, 16, 16));
    EXPECT_TRUE(solid->texture->OpaqueWithin(2, 3, 9, 16)) << "any part of the opaque sprite";
    EXPECT_FALSE(glass->texture->OpaqueWithin(16, 0, 32, 16));
    EXPECT_FALSE(solid->texture->OpaqueWithin(8, 0, 24, 16)) << "a source reaching the neighbour";

    // The transparent sprite still blends over what lies below it; the opaque one covers it.
    renderer->BeginFrame(Color{0, 0, 1, 1});
    const Vec2 left[4] = {{0, 0}, {20, 0}, {20, 40}, {0, 40}},
               right[4] = {{20, 0}, {40, 0}, {40, 40}, {20, 40}};
    renderer->DrawQuad(solid->texture.get(), {0, 0, 16, 16}, left, Color::White());
    renderer->DrawQuad(glass->texture.get(), {16, 0, 16, 16}, right, Color::White());
    const auto p = renderer->ReadPixels();
    ASSERT_TRUE(p);
    EXPECT_TRUE(Near(p->Pixel(30, 20), 128, 128, 255, 4)) << "white at half over blue";
    EXPECT_TRUE(Near(p->Pixel(0, 0), 0, 0, 0x40, 4)) << "the gradient's first texel, no blue below";
}

// Scaled copies that leave the frame or the clip are cut to what shows before they are stretched:
// the pixels stay those of the uncut copy, within one texel's step where a cut edge samples.
TEST(HeadlessRendering, ScaledCopiesCutToTheFrameShowTheSamePixels) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1;  // output pixels; x1 < x0 or y1 < y0 mirrors the copy
        bool clipped;          // drawn inside a clip of (10, 12)-(70, 50)
    };
    const Case cases[] = {
        {"past every edge", -37, -23, 113, 91, false},
        {"past the left and the top", -50, -30, 40, 35, false},
        {"past the right and the bottom", 30, 20, 97, 77, false},
        {"mirrored across", 113, 91, -37, -23, false},
        {"mirrored horizontally", 90, -10, -20, 70, false},
        {"inside the clip only", -5, 3, 60, 71, true},
        {"mirrored in the clip", 60, 71, -5, 3, true},
        {"off the frame", 90, 10, 130, 40, false},
    };
    const auto dir = TempDir();
    auto draw = [&](const Case& c, bool fast) {
        engine::SdlRendererOptions options{80, 60, true};
        options.clipScaledCopies = options.spriteOpacity = fast;
        auto renderer = engine::SdlRenderer::Create(options);
        engine::SpriteRegistry sprites(*renderer);
        LoadGradientAtlas(sprites, dir);
        const auto solid = sprites.Find("solid");
        renderer->BeginFrame(Color{0, 0, 1, 1});
        const engine::ClipRect clip{10, 12, 60, 38};
        if (c.clipped) renderer->SetClip(&clip);
        const Vec2 q[4] = {{c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}};
        renderer->DrawQuad(solid->texture.get(), {0, 0, 16, 16}, q, Color::White());
        return *renderer->ReadPixels();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::PixelBuffer cut = draw(c, true), whole = draw(c, false);
        int worst = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const Rgba8 a = cut.Pixel(x, y), b = whole.Pixel(x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        EXPECT_LE(worst, 8);
    }
}

// A font file is read when the font is first used: later sizes come from those bytes, even once the
// file is gone.
TEST(Resources, AFontFileIsReadOnceForAllItsSizes) {
    const auto dir = TempDir();
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "Copy.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    engine::FontLibrary fonts;
    fonts.AddFontFile("Copy", dir / "Copy.ttf");
    const float small = fonts.LineWidth("Copy", 16, "Spot it", 0);
    EXPECT_GT(small, 0);
    std::filesystem::remove(dir / "Copy.ttf");
    EXPECT_GT(fonts.LineWidth("Copy", 32, "Spot it", 0), small * 1.5f) << "a new size from the same bytes";
}

namespace {

// The gradient sheet's PNG bytes and its JSON, with the sprites renamed by `prefix`.
std::pair<std::vector<std::uint8_t>, std::string> GradientAtlas(const std::filesystem::path& dir,
                                                                const std::string& prefix) {
    EXPECT_TRUE(engine::WritePng(GradientSheet(), dir / "sheet.png"));
    return {*engine::ReadFileBytes(dir / "sheet.png"),
            R"({"sprites":{")" + prefix + R"(solid":{"x":0,"y":0,"w":16,"h":16},")" + prefix +
                R"(glass":{"x":16,"y":0,"w":16,"h":16}}})"};
}

}  // namespace

// A sheet decoded in the background gives the same sprites as one decoded at once: same rectangles,
// same opacity by their own pixels, same texels.
TEST(BackgroundAtlas, GivesTheSameSpritesAsALoadAtOnce) {
    auto renderer = engine::SdlRenderer::Create({40, 40, true});
    ASSERT_NE(renderer, nullptr);
    const auto dir = TempDir();
    engine::SpriteRegistry now(*renderer), later(*renderer);
    ASSERT_EQ(LoadGradientAtlas(now, dir), 2);
    auto [png, json] = GradientAtlas(dir, "");
    EXPECT_EQ(later.LoadAtlasInBackground(png, json, "sheet"), 2);
    EXPECT_TRUE(later.Contains("solid")) << "named while still decoding";
    const auto a = now.Find("solid"), b = later.Find("solid");  // waits for the sheet
    ASSERT_TRUE(a && b);
    EXPECT_EQ(later.SheetsDecoding(), 0u);
    EXPECT_EQ(a->rect, b->rect);
    EXPECT_TRUE(b->texture->OpaqueWithin(0, 0, 16, 16));
    EXPECT_FALSE(later.Find("glass")->texture->OpaqueWithin(16, 0, 32, 16));
    for (const auto* sprites : {&now, &later}) {
        renderer->BeginFrame(Color{0, 0, 1, 1});
        const Vec2 quad[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
        renderer->DrawQuad(sprites->Find("solid")->texture.get(), {0, 0, 16, 16}, quad, Color::White());
        const auto p = renderer->ReadPixels();
        ASSERT_TRUE(p);
        EXPECT_TRUE(Near(p->Pixel(5, 9), 5 * 8, 9 * 8, 0x40, 4));
    }
}

// Sheets are put in place in the order they were asked for, one a call, so a later sheet's sprite
// of the same name wins; a name already in place is served until its new sheet replaces it.
TEST(BackgroundAtlas, SheetsArriveInOrderOneACallAndTheLaterWins) {
    engine::NullRenderer renderer;
    engine::SpriteRegistry sprites(renderer);
    const auto dir = TempDir();
    auto [png, json] = GradientAtlas(dir, "");
    ASSERT_EQ(sprites.LoadAtlas(png, json, "first"), 2);
    const auto before = sprites.TryFind("solid");
    sprites.LoadAtlasInBackground(png, json, "second");
    auto [otherPng, otherJson] = GradientAtlas(dir, "other_");
    sprites.LoadAtlasInBackground(otherPng, otherJson, "third");
    EXPECT_EQ(sprites.TryFind("solid"), before) << "in place: no wait";
    EXPECT_EQ(sprites.SheetsDecoding(), 2u);
    // A frame loop: each call puts at most one finished sheet in place.
    std::vector<std::size_t> left;
    while (sprites.SheetsDecoding() > 0) {
        const std::size_t n = sprites.InstallDecoded();
        if (left.empty() || left.back() != n) left.push_back(n);
    }
    EXPECT_EQ(left.back(), 0u);
    EXPECT_EQ(sprites.TryFind("solid")->texture->Name(), "second");
    EXPECT_EQ(sprites.TryFind("other_glass")->texture->Name(), "third");
    EXPECT_EQ(sprites.Count(), 4u);
}

// A lookup of a sprite that only a sheet still decoding has waits for that sheet and those before it;
// the registry going away waits for its workers; a PNG that does not decode is logged at its turn.
TEST(BackgroundAtlas, EarlyLookupsWaitBadSheetsAreLoggedAndTheRegistryWaitsForItsWorkers) {
    engine::NullRenderer renderer;
    const auto dir = TempDir();
    LogCapture logs;
    auto [png, json] = GradientAtlas(dir, "");
    {
        engine::SpriteRegistry sprites(renderer);
        sprites.LoadAtlasInBackground({'n', 'o', 'p', 'e'},
                                      R"({"sprites":{"ghost":{"x":0,"y":0,"w":1,"h":1}}})", "broken_sheet");
        sprites.LoadAtlasInBackground(png, json, "sheet");
        EXPECT_EQ(sprites.LoadAtlasInBackground(png, "{broken", "bad_json"), 0);
        EXPECT_EQ(logs.Count("bad_json"), 1);
        EXPECT_NE(sprites.TryFind("glass"), nullptr);
        EXPECT_EQ(sprites.SheetsDecoding(), 0u) << "the broken sheet before it was waited for too";
        EXPECT_EQ(logs.Count("broken_sheet"), 1);
        EXPECT_EQ(sprites.TryFind("ghost"), nullptr);
        EXPECT_EQ(sprites.TryFind("never_named"), nullptr);
        sprites.LoadAtlasInBackground(png, json, "left_decoding");
    }  // destroyed with a sheet still decoding: waits for it, nothing leaks or runs late
}
