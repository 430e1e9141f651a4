// The presenter draws a frame only when its draws differ from the last frame drawn; the loop's
// other phases run every frame regardless.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/NullRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"

namespace {

using engine::Color;
using engine::Vec2;

// A complete small setup with one visible image. The member order matters: the presenter needs the
// loop, scene and renderer, the sprite needs the renderer, and the image needs the box and sprite.
// The subscription comes last, so it is released before the loop it listens to; its callback holds
// this, so a World has to stay where it was built.
struct World {
    engine::Runtime rt{engine::Runtime::Manual};
    engine::NullRenderer renderer{{540, 960}};
    engine::Scene scene;
    engine::ScenePresenter presenter{rt.Loop(), scene, renderer};
    engine::SpritePtr sprite = NewSprite();
    engine::Node& box = scene.Root().CreateChild("box");
    engine::Image& image = box.AddComponent<engine::Image>(sprite);
    int updates = 0;
    engine::FrameSubscription counting =
        rt.Loop().On(engine::FramePhase::Update, [this](const engine::FrameContext&) { ++updates; });

    World() { box.SetSize({100, 100}); }
    engine::SpritePtr NewSprite() {
        // Each call makes a new texture with the same pixels, so a swap differs from the old
        // sprite in texture identity alone.
        return engine::MakeSprite(renderer.CreateTexture(engine::PixelBuffer(8, 8, 0xFFFFFFFFu), "white"),
                                  "white");
    }
    // Runs one frame; true when it was drawn.
    bool Frame() {
        const auto before = presenter.DrawnFrames();
        rt.Step(1.0 / 60);
        // Exactly one more draw counts; two draws in one step would also give false.
        return presenter.DrawnFrames() == before + 1;
    }
};

TEST(ScenePresenter, DrawsAFrameOnlyWhenSomethingOnScreenChanged) {
    struct Case {
        const char* name;
        std::function<void(World&)> change;
        bool drawn;
    };
    // The cases share one World and build on each other, so their order matters. Moving to (10, 0)
    // is no change only because the previous case went there, and the box stays hidden from its
    // case onwards, so the later draws are not caused by the image.
    const Case cases[] = {
        {"nothing changed", [](World&) {}, false},
        {"a node moved",
         [](World& w) {
             w.box.SetLocalPosition(Vec2{10, 0});
         },
         true},
        {"moved to where it already is",
         [](World& w) {
             w.box.SetLocalPosition(Vec2{10, 0});
         },
         false},
        {"a colour changed",
         [](World& w) {
             w.image.SetColor({1, 0, 0, 1});
         },
         true},
        {"another texture of the same size", [](World& w) { w.image.SetSprite(w.NewSprite()); }, true},
        {"a fill started",
         [](World& w) {
             w.image.SetType(engine::ImageType::Filled);
             w.image.SetFillMethod(engine::FillMethod::Radial360);
             w.image.SetFillAmount(0.5f);
         },
         true},
        {"the fill went on", [](World& w) { w.image.SetFillAmount(0.6f); }, true},
        {"the fill stood still", [](World&) {}, false},
        {"a node hidden", [](World& w) { w.box.SetActive(false); }, true},
        {"the output resized",
         [](World& w) {
             w.renderer.SetOutput({600, 960});
         },
         true},
        {"the window's contents lost", [](World& w) { w.presenter.Invalidate(); }, true},
        {"a screenshot asked for", [](World& w) { w.renderer.RequestScreenshot("unused.png"); }, true},
        {"still again", [](World&) {}, false},
    };
    World w;
    // Nothing has been drawn yet, so there is no earlier frame to match.
    ASSERT_TRUE(w.Frame()) << "the first frame";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(w);
        EXPECT_EQ(w.Frame(), c.drawn);
    }
    // The extra one is the first frame, which ran before the cases.
    EXPECT_EQ(w.updates, 1 + static_cast<int>(std::size(cases))) << "every frame ran its updates";
    // One for each case that expects no draw: nothing changed, the repeated move, the resting fill
    // and the final still frame.
    EXPECT_EQ(w.presenter.SkippedFrames(), 4u);
}

TEST(ScenePresenter, DrawsEveryFrameWhenSkippingIsOff) {
    World w;
    w.presenter.SetSkipUnchanged(false);
    // The scene is never touched between these frames, so with skipping on the second and third
    // would not be drawn.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.Frame());
}

}  // namespace
