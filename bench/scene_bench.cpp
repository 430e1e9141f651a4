// One frame (layout, sort, draw, present) of an interface screen of about 300 nodes and of a scene
// of 2,000 nodes, in the null renderer and in SDL's software renderer at 540x960.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Text.h"

namespace {

using engine::Node;
using engine::Vec2;

// The result of creating the SDL renderer is passed on as it is, so the caller has to check for
// null before using it.
std::unique_ptr<engine::Renderer> MakeRenderer(bool software) {
    if (!software) return std::make_unique<engine::NullRenderer>(engine::OutputSize{540, 960});
    return engine::SdlRenderer::Create({540, 960, true});
}

engine::SpritePtr PanelSprite(engine::Renderer& r) {
    engine::PixelBuffer px(64, 64, 0xFFFFFFFFu);
    // Paints a ring 8 pixels wide: columns and rows 0 to 7 and 56 to 63. Its top byte, the alpha,
    // is 0xC0, so the frame is partly transparent and has to be blended.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (x < 8 || y < 8 || x >= 56 || y >= 56) px.At(x, y) = 0xC0404040u;
    // Copies the sprite that MakeSprite returns, so that the border can be set on an instance of
    // its own.
    auto sprite =
        std::make_shared<engine::Sprite>(*engine::MakeSprite(r.CreateTexture(px, "panel"), "panel"));
    // Matches the painted ring. A sliced image then stretches only the middle 48 by 48 pixels and
    // keeps the frame's width.
    sprite->border = {8, 8, 8, 8};
    return sprite;
}

// An opaque background picture.
engine::SpritePtr BackgroundSprite(engine::Renderer& r) {
    engine::PixelBuffer px(270, 480);
    // Red follows x and green follows y, each wrapping at 256, so row 300 gets green 44. The top
    // byte is 0xFF throughout, which keeps the picture opaque.
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            px.At(x, y) = 0xFF000000u | static_cast<std::uint32_t>((x % 256) << 16 | (y % 256) << 8 | 0x80);
    return engine::MakeSprite(r.CreateTexture(px, "background"), "background");
}

// A screen: a background picture, 10 panels in a vertical layout, each with a sliced frame, an icon, a
// label, a counter and 25 small badges (about 300 nodes, 30 texts).
void BuildScreen(engine::Scene& scene, const engine::SpritePtr& sprite, const engine::SpritePtr& picture) {
    Node& root = scene.Root();
    Node& bg = root.CreateChild("bg");
    bg.Stretch();
    bg.AddComponent<engine::Image>(picture);
    Node& list = root.CreateChild("list");
    list.SetSize({1000, 1800});
    // Ten panels of 170 with nine gaps of 10 take 1,790 units, which just fits the list's height
    // of 1,800.
    auto& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 10;
    for (int i = 0; i < 10; ++i) {
        Node& panel = list.CreateChild("panel");
        panel.SetSize({1000, 170});
        auto& frame = panel.AddComponent<engine::Image>(sprite);
        frame.SetType(engine::ImageType::Sliced);
        panel.AddComponent<engine::CanvasGroup>().SetAlpha(0.9f);
        Node& icon = panel.CreateChild("icon");
        icon.SetLocalPosition(Vec2{-420, 0});
        icon.SetSize({120, 120});
        icon.AddComponent<engine::Image>(sprite).SetColor({1, 0.8f, 0.2f, 1});
        // The first letter picks out "label", which sits at y 40 with the Cyrillic text. The other
        // two share one text and one position at y -40, so they are drawn over each other.
        for (const char* name : {"label", "counter", "hint"}) {
            Node& t = panel.CreateChild(name);
            t.SetSize({400, 60});
            t.SetLocalPosition(Vec2{-100, name[0] == 'l' ? 40.0f : -40.0f});
            t.AddComponent<engine::Text>(name[0] == 'l' ? "Ежедневное задание" : "12 / 40").SetFontSize(36);
        }
        // Twelve badges fill the upper row and the rest go below. Badge 24 wraps to column 0 and
        // lands on badge 12. With the background and the list, the screen comes to 2 + 10 * 30 =
        // 302 nodes.
        for (int k = 0; k < 25; ++k) {
            Node& badge = panel.CreateChild("badge");
            badge.SetSize({24, 24});
            badge.SetLocalPosition(
                Vec2{150.0f + 30.0f * static_cast<float>(k % 12), k < 12 ? 30.0f : -30.0f});
            auto& img = badge.AddComponent<engine::Image>(sprite);
            // Badges 0, 5, 10, 15 and 20 use a radial fill, so 50 of the screen's 250 badges take
            // that path instead of a plain rectangle.
            if (k % 5 == 0) {
                img.SetType(engine::ImageType::Filled);
                img.SetFillMethod(engine::FillMethod::Radial360);
                img.SetFillAmount(0.6f);
            }
        }
    }
}

// A world scene: 2,000 sprites in groups of 20 under 100 parents, a few sort orders.
void BuildWorld(engine::Scene& scene, const engine::SpritePtr& sprite) {
    // Each group is one parent with 19 sprites, so 100 groups make 2,000 nodes, 1,900 of which
    // draw.
    for (int g = 0; g < 100; ++g) {
        Node& group = scene.WorldRoot().CreateChild("group");
        // Groups form a grid of ten columns; the integer division picks the row. Group 37 lands at
        // x = 700 - 450 = 250 and y = 540 - 850 = -310.
        group.SetLocalPosition(
            Vec2{static_cast<float>(g % 10) * 100 - 450, static_cast<float>(g / 10) * 180 - 850});
        for (int i = 0; i < 19; ++i) {
            Node& n = group.CreateChild("sprite");
            n.SetLocalPosition(Vec2{static_cast<float>(i % 5) * 12, static_cast<float>(i / 5) * 12});
            n.SetLocalRotation(static_cast<float>(i % 3) * 10);
            // Neighbouring siblings get different orders from 0 to 3, so the draw order differs
            // from the tree order and the sort has real work to do.
            n.AddComponent<engine::SpriteRenderer>(sprite).SetSortingOrder(i % 4);
        }
    }
}

// Builds one scene, then times only layout, drawing and present. Nothing in the scene changes
// between iterations, so the figure is that of a still picture.
void Frame(benchmark::State& state, bool software, bool world) {
    auto renderer = MakeRenderer(software);
    if (!renderer) {
        state.SkipWithError("no renderer");
        // Returning before the loop is entered leaves the run marked as skipped, with no renderer
        // touched.
        return;
    }
    // Declared ahead of the scene so that it outlives it, since the scene's options hold its
    // address.
    engine::FontLibrary fonts;
    engine::SceneOptions options;
    options.fonts = &fonts;
    engine::Scene scene(options);
    auto sprite = PanelSprite(*renderer);
    if (world)
        BuildWorld(scene, sprite);
    else
        BuildScreen(scene, sprite, BackgroundSprite(*renderer));
    for (auto _ : state) {
        // Layout has to come before Render, which draws the nodes where the layout has placed
        // them.
        scene.UpdateLayout();
        scene.Render(*renderer);
        renderer->EndFrame();
    }
    // Read after the loop, so it is the item count of the last frame drawn.
    state.counters["items"] = static_cast<double>(scene.LastItemCount());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Screen300_Null(benchmark::State& s) {
    Frame(s, false, false);
}
void BM_Screen300_Software(benchmark::State& s) {
    Frame(s, true, false);
}
void BM_Scene2000_Null(benchmark::State& s) {
    Frame(s, false, true);
}
void BM_Scene2000_Software(benchmark::State& s) {
    Frame(s, true, true);
}

BENCHMARK(BM_Screen300_Null)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Screen300_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene2000_Null)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene2000_Software)->Unit(benchmark::kMillisecond);

}  // namespace
