// The scene binding of animations, played on a hand-stepped clock: every value is exact.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationState.h"
#include "engine/anim/scene/NodeParts.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Part names are looked up from the bound node: "Figure" is that node itself, "Body/Hand" a path
// to a nested one, and "Ghost" matches nothing. Every clip lasts one second, so the elapsed time
// is also the fraction between a key at 0 and a key at 1.
constexpr const char* kAsset = R"({
  "clips": {
    "move": {"duration": 1, "parts": {
      "Figure": {"scale": [{"time": 0, "value": 1}, {"time": 1, "value": 2}]},
      "Arm": {"position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [40, -20]}],
              "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
      "Body/Hand": {"position": [{"time": 0, "value": [5, 5]}, {"time": 1, "value": [5, 25]}]},
      "Ghost": {"position": [{"time": 0, "value": [1, 1]}], "alpha": [{"time": 0, "value": 0.5}]}
    }},
    "glow": {"duration": 1, "parts": {
      "Arm": {"color": [{"time": 0, "value": [1, 0, 0, 0.5]}],
              "alpha": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      "Ring": {"alpha": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}
    }},
    "fade": {"duration": 1, "parts": {"Arm": {"alpha": [{"time": 0, "value": 1}]}}},
    "tint": {"duration": 1, "parts": {"Ring": {"color": [{"time": 0, "value": [0, 1, 0, 0.25]}]}}},
    "swap": {"duration": 1, "parts": {"Arm": {"sprite": [{"time": 0, "value": "closed"},
                                                         {"time": 0.5, "value": "open"}]},
                                      "Body": {"sprite": [{"time": 0, "value": "open"}],
                                               "color": [{"time": 0, "value": [0, 0, 1]}]}}}
  }
})";

// A figure with two drawn parts and a nested one: Figure { Arm (image), Ring (image, built at
// alpha 0.8), Body { Hand } }.
struct NodePartsTest : ::testing::Test {
    // The registry is built on the renderer and the scene is given the registry, so this order
    // also destroys the scene first and the renderer last.
    NullRenderer renderer;
    SpriteRegistry sprites{renderer};
    std::unique_ptr<Scene> scene;
    // These pointers don't own anything. They point into the scene's tree and are valid only while
    // the scene lives.
    Node* figure = nullptr;
    Image* arm = nullptr;
    Image* ring = nullptr;
    Node* hand = nullptr;
    std::shared_ptr<const AnimationAsset> asset = AnimationAsset::Parse(kAsset, "figure");

    void SetUp() override {
        for (const char* name : {"authored", "closed", "open"})
            sprites.Add(std::make_shared<Sprite>(Sprite{.name = name}));
        SceneOptions options;
        options.sprites = &sprites;
        scene = std::make_unique<Scene>(options);
        figure = &scene->Root().CreateChild("Figure");
        arm = &figure->CreateChild("Arm").AddComponent<Image>(sprites.Find("authored"));
        ring = &figure->CreateChild("Ring").AddComponent<Image>();
        // An alpha other than 1 shows whether a key replaces the built value or multiplies it: a
        // key of 0.75 would give 0.6 if multiplied.
        ring->SetColor({1, 1, 1, 0.8f});
        hand = &figure->CreateChild("Body").CreateChild("Hand");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // asset unchecked.
        ASSERT_NE(asset, nullptr);
    }
    const std::string& ArmSprite() const {
        // Returns a reference, so the empty name for an image with no sprite has to be static to
        // outlive the call.
        static const std::string none;
        return arm->GetSprite() ? arm->GetSprite()->name : none;
    }
};

TEST_F(NodePartsTest, KeysDriveTheNodeItselfAndItsDescendantsByNameAndSkipMissingParts) {
    NodeParts parts(*figure);
    // The state keeps a pointer to the binding, so parts is declared first and destroyed last.
    AnimationState state(asset, &parts);
    state.SetAnimation(0, "move", false);  // the first frame at once
    EXPECT_EQ(figure->LocalScale().x, 1.f);
    EXPECT_EQ(hand->AnchoredPosition(), (Vec2{5, 5}));

    state.Update(0.25);
    // A quarter of the way from 1 to 2 is 1.25. A scale key drives x and y, and z stays at 1.
    EXPECT_FLOAT_EQ(figure->LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(figure->LocalScale().y, 1.25f);
    EXPECT_EQ(figure->LocalScale().z, 1.f);
    // A quarter of (40, -20) is (10, -5) and of 90 degrees 22.5. The hand starts at 5 and has gone
    // a quarter of 20, which makes 10.
    EXPECT_FLOAT_EQ(arm->GetNode().AnchoredPosition().x, 10.f);
    EXPECT_FLOAT_EQ(arm->GetNode().AnchoredPosition().y, -5.f);
    EXPECT_FLOAT_EQ(arm->GetNode().LocalRotation(), 22.5f);
    EXPECT_FLOAT_EQ(hand->AnchoredPosition().y, 10.f);

    state.Update(1.0);  // past the end: the last frame holds
    EXPECT_EQ(arm->GetNode().AnchoredPosition(), (Vec2{40, -20}));
    EXPECT_EQ(figure->LocalScale().x, 2.f);
    EXPECT_EQ(ring->Alpha(), 0.8f) << "a part the clip does not key is left alone";
}

TEST_F(NodePartsTest, AlphaMultipliesTheLastTintTheAnimationGaveAndIsTakenAsItIsOtherwise) {
    NodeParts parts(*figure);
    AnimationState state(asset, &parts);
    state.SetAnimation(0, "glow", false);
    EXPECT_EQ(arm->GetColor().r, 1.f);
    EXPECT_EQ(arm->GetColor().g, 0.f);
    // The tint's alpha of 0.5 times the key's 0 gives 0.
    EXPECT_EQ(arm->Alpha(), 0.f);
    EXPECT_EQ(ring->Alpha(), 0.f) << "built at 0.8, but never tinted: the key as it is";

    for (int i = 0; i < 3; ++i) state.Update(0.25);  // applied every frame, never compounded
    // After three steps the key is at 0.75, so the arm gets 0.5 * 0.75 = 0.375. The product starts
    // from the tint's own alpha, not from the last frame's result.
    EXPECT_FLOAT_EQ(arm->Alpha(), 0.375f);
    EXPECT_FLOAT_EQ(ring->Alpha(), 0.75f);

    state.SetAnimation(0, "fade", false);  // a later clip that keys only alpha: the tint stays
    // The fade key of 1 times the 0.5 kept from "glow".
    EXPECT_FLOAT_EQ(arm->Alpha(), 0.5f);
    EXPECT_EQ(arm->GetColor().g, 0.f);

    state.SetAnimation(0, "tint", false);  // a colour key alone brings its own alpha
    // The 0.25 replaces the 0.75 that "glow" left on the ring and isn't multiplied by it.
    EXPECT_EQ(ring->GetColor(), (Color{0, 1, 0, 0.25f}));
}

TEST_F(NodePartsTest, SpriteKeysSwapTheImageUnlessSwitchedOff) {
    struct Case {
        bool sprites;
        const char* atStart;
        const char* atHalf;
    };
    for (const Case c : {Case{true, "closed", "open"}, Case{false, "authored", "authored"}}) {
        SCOPED_TRACE(c.sprites ? "sprites on" : "sprites off");
        // Both passes share one image. Without this the second would start from "open", left by
        // the first.
        arm->SetSprite(std::string("authored"));
        NodeParts parts(*figure, {.sprites = c.sprites});
        AnimationState state(asset, &parts);
        state.SetAnimation(0, "swap", false);
        EXPECT_EQ(ArmSprite(), c.atStart);
        // Lands exactly on the key at 0.5, which already counts as reached.
        state.Update(0.5);
        EXPECT_EQ(ArmSprite(), c.atHalf);
    }
    // Body has no image or graphic: its sprite and colour keys are ignored without harm.
    EXPECT_EQ(figure->Find("Body")->GetComponent<Graphic>(), nullptr);
}

// A screen with its own layout rule for some parts derives and adjusts before the base sets it.
TEST_F(NodePartsTest, ADerivedBindingAdjustsAPartsValueBeforeTheBaseSetsIt) {
    struct Doubled final : NodeParts {
        using NodeParts::NodeParts;
        // The state calls this through the base type. The position is a copy, so changing it
        // doesn't touch the clip's keys.
        void SetPosition(std::string_view part, Vec2 position) override {
            if (part == "Arm") position.x *= 2;
            NodeParts::SetPosition(part, position);
        }
    } parts(*figure);
    AnimationState state(asset, &parts);
    state.SetAnimation(0, "move", false);
    state.Update(0.5);
    // Halfway to 40 is 20, doubled to 40. The hand's part name differs, so it keeps the plain 5 +
    // 20 / 2 = 15.
    EXPECT_FLOAT_EQ(arm->GetNode().AnchoredPosition().x, 40.f);
    EXPECT_FLOAT_EQ(hand->AnchoredPosition().y, 15.f);
}

}  // namespace
