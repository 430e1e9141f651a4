// The match's small effects on a stepped clock: the coin's appear and flight, the hint marker's
// flight and circling, and the effects drawn mid-match from the content's effect documents.

#include <gtest/gtest.h>

#include "engine/anim/ParticleEmitter.h"
#include "engine/scene/CanvasGroup.h"
#include "match/HintEffect.h"
#include "match/UIGameScreen.h"
#include "tests/match_play/MatchWorld.h"
#include "ui/UICoinEffect.h"
#include "vfx/EffectDocument.h"
#include "vfx/VisualEffectManager.h"

namespace match_play {
namespace {

// Steps the coin, the hint marker and the mid-match effects through time and checks position,
// scale, alpha and callbacks at chosen moments. The fixture adds the result atlas, the effect
// documents and a VisualEffectManager to MatchWorld, and publishes the manager through
// entry.vfxManager. The tests of the coin and of the hint's path put a component on a bare node
// and step the clock; the mid-match test plays a real match and reads the effects from the
// manager. The manager belongs to the fixture while entry only borrows it, so teardown has a fixed
// order.
class EffectWorld : public MatchWorld {
  protected:
    EffectWorld() {
        auto texture = bundles.GetAsset("ui", "ui_result.png", engine::AssetKind::Texture);
        auto json = bundles.GetAsset("ui", "ui_result.atlas.json", engine::AssetKind::Text);
        // The atlas needs both its image and its JSON; if either is absent the fixture goes on
        // without it.
        if (texture && json) sprites->LoadAtlas(texture->bytes, json->Text(), "ui_result");
        EffectDocument::Register(*resources);
        engine::Node& layer = scene->Root().CreateChild("Effects");
        layer.Stretch();
        vfx = std::make_unique<VisualEffectManager>(rt, layer);
        vfx->Init();
        entry.vfxManager = vfx.get();
    }
    ~EffectWorld() override {
        // The borrowed pointer goes first, then gameplay, then the manager. Gameplay is a base
        // class member, so without the explicit reset it would outlive vfx.
        entry.vfxManager = nullptr;
        gameplay.reset();
        vfx.reset();
    }
    std::unique_ptr<VisualEffectManager> vfx;
};

TEST_F(EffectWorld, ACoinMovedDuringItsAppearNeverCallsTheAppearBackAndArrivesFaded) {
    engine::Node& node = scene->Root().CreateChild("Coin");
    auto& group = node.AddComponent<engine::CanvasGroup>();
    auto& coin = node.AddComponent<UICoinEffect>();
    // Attaching the component is enough to hide the coin: scale and alpha are zero before any Play
    // call.
    EXPECT_FLOAT_EQ(node.LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);

    int appeared = 0, arrived = 0;
    coin.PlayAppear([&] { ++appeared; });
    StepFor(0.3);
    EXPECT_NEAR(node.LocalScale().x, 1.0f, 1e-3);
    EXPECT_NEAR(group.Alpha(), 1.0f, 1e-3);
    // Still in the appear's pause: the move takes over.
    coin.PlayMove(300, 200, 0, [&] { ++arrived; });
    // Half a second into the move the coin has its travelling scale but has not arrived; the 0.6 s
    // that follow complete the flight.
    StepFor(0.5);
    EXPECT_NEAR(node.LocalScale().x, UICoinEffect::MOVE_SCALE, 0.05);
    EXPECT_EQ(arrived, 0);
    StepFor(0.6);
    // By now 0.3 + 0.5 + 0.6 = 1.4 s have passed since PlayAppear, more than the 0.85 s an
    // undisturbed appear needs below, so the callback was dropped and not just delayed.
    EXPECT_EQ(appeared, 0);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(node.Position().x, 300, 0.5);
    EXPECT_NEAR(node.Position().y, 200, 0.5);
    EXPECT_NEAR(group.Alpha(), 0.0f, 1e-3);

    // An appear left alone calls back after its pause.
    coin.PlayAppear([&] { ++appeared; });
    StepFor(0.85);
    EXPECT_EQ(appeared, 1);
}

TEST_F(EffectWorld, TheHintCirclesEachSideInItsShareOfTheRound) {
    struct Case {
        engine::Vec2 size;
        float horizontal, vertical;  // seconds per side with the default speed
    };
    // The shorter side takes 0.5 s and the longer one proportionally more: 200 by 100 gives 1.0
    // and 0.5, 50 by 150 gives 0.5 and 1.5.
    for (const Case& c :
         {Case{{100, 100}, 0.5f, 0.5f}, Case{{200, 100}, 1.0f, 0.5f}, Case{{50, 150}, 0.5f, 1.5f}}) {
        engine::Node& node = scene->Root().CreateChild("Hint");
        auto& hint = node.AddComponent<HintEffect>();
        hint.Play({{500, 800}, c.size});
        EXPECT_FLOAT_EQ(hint.offset_x, c.size.x * 0.8f);
        EXPECT_FLOAT_EQ(hint.SideTimes().x, c.horizontal);
        EXPECT_FLOAT_EQ(hint.SideTimes().y, c.vertical);
        // The round starts at the target's centre plus half of each offset. For the width of 200,
        // offset_x is 160, so x starts at 580 and ends the first side at 420.
        const engine::Vec2 corner{500 + hint.offset_x / 2, 800 + hint.offset_y / 2};
        EXPECT_NEAR(node.Position().x, corner.x, 1e-3);
        // Counter-clockwise: left along the top, then down the left side.
        StepFor(c.horizontal);
        EXPECT_NEAR(node.Position().x, corner.x - hint.offset_x, 0.5);
        EXPECT_NEAR(node.Position().y, corner.y, 0.5);
        StepFor(c.vertical);
        EXPECT_NEAR(node.Position().y, corner.y - hint.offset_y, 0.5);
        // A full round brings it back to the corner, and it goes on.
        StepFor(c.horizontal + c.vertical);
        EXPECT_NEAR(node.Position().x, corner.x, 0.5);
        EXPECT_NEAR(node.Position().y, corner.y, 0.5);
        node.Destroy();
        Step();
    }
}

TEST_F(EffectWorld, TheHintFliesFromItsButtonToTheCornerThenCircles) {
    engine::Node& node = scene->Root().CreateChild("Hint");
    auto& hint = node.AddComponent<HintEffect>();
    hint.Move({{800, 200}, {200, 100}}, {{300, 1200}, {100, 50}});
    EXPECT_NEAR(node.Position().x, 800, 1e-3);
    EXPECT_FALSE(hint.IsCircling());
    StepFor(0.4);
    EXPECT_GT(node.Position().y, 200);
    StepFor(0.4);
    EXPECT_TRUE(hint.IsCircling());
    // The target's corner is at 300 + 100 * 0.8 / 2 = 340. The tolerance of 10 leaves room for
    // circling that has already begun.
    EXPECT_NEAR(node.Position().x, 340, 10);
}

TEST_F(EffectWorld, MidMatchAHintCirclesAndAMedalPopsWithTheirParticles) {
    FillContent(1, {}, true);
    StartPlaying();
    UIPictureHolder* holder = Holder();
    holder->OpenHint();
    StepFor(0.3);
    // One marker per copy of the picture.
    std::vector<VisualEffect*> effects = vfx->Effects();
    // These pointers are collected once and used again after another 1.5 s, so the effects must
    // still be alive then.
    ASSERT_EQ(effects.size(), 2u);
    for (VisualEffect* effect : effects) {
        ASSERT_TRUE(effect->ParticleSystem()) << "the effect document gave the hint its particles";
        EXPECT_FALSE(effect->GetNode().GetComponent<HintEffect>()->IsCircling()) << "still in flight";
    }
    StepFor(1.5);
    for (VisualEffect* effect : effects) {
        EXPECT_TRUE(effect->GetNode().GetComponent<HintEffect>()->IsCircling());
        EXPECT_GT(effect->ParticleSystem()->Particles().size(), 10u);
    }
    // Areas are numbered from 1, so the total count is also the number of the last area.
    TapArea(holder->TotalDifferencesCount());
    StepFor(0.2);
    Screenshot("match_hint_and_medal");
}

}  // namespace
}  // namespace match_play
