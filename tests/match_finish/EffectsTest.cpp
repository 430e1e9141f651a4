// The match's small effects on a stepped clock: the coin's appear and flight, the hint marker's
// flight and circling, and the effects drawn mid-match from the content's effect documents.

#include <gtest/gtest.h>

#include "engine/anim/ParticleEmitter.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "match/HintEffect.h"
#include "match/UIDifference.h"
#include "match/UIGameScreen.h"
#include "match/UIMissEffect.h"
#include "tests/match_play/MatchWorld.h"
#include "ui/UICoinEffect.h"
#include "ui/UIMedalConversionEffect.h"
#include "vfx/EffectDocument.h"
#include "vfx/VisualEffectManager.h"

namespace match_play {
namespace {

// Runs the match's small effects on a clock that the tests advance by hand, and compares
// positions, scales, alphas and callback counts with what the timings predict. Some tests put an
// effect component on a bare node and start it themselves; others spawn effects through the effect
// service or let a match in play spawn them. Waits add up within a test, so a later check often
// relies on the time that earlier ones have used.
class EffectWorld : public MatchWorld {
  protected:
    EffectWorld() {
        auto texture = bundles.GetAsset("ui", "ui_result.png", engine::AssetKind::Texture);
        auto json = bundles.GetAsset("ui", "ui_result.atlas.json", engine::AssetKind::Text);
        if (texture && json) sprites->LoadAtlas(texture->bytes, json->Text(), "ui_result");
        AddEffects();
    }
};

TEST_F(EffectWorld, ACoinMovedDuringItsAppearNeverCallsTheAppearBackAndArrivesFaded) {
    engine::Node& node = scene->Root().CreateChild("Coin");
    auto& group = node.AddComponent<engine::CanvasGroup>();
    auto& coin = node.AddComponent<UICoinEffect>();
    EXPECT_FLOAT_EQ(node.LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);

    int appeared = 0, arrived = 0;
    coin.PlayAppear([&] { ++appeared; });
    // At 0.3 s the coin has its full size and alpha, but its callback is still to come: the last
    // part of the test sees it within 0.85 s.
    StepFor(0.3);
    EXPECT_NEAR(node.LocalScale().x, 1.0f, 1e-3);
    EXPECT_NEAR(group.Alpha(), 1.0f, 1e-3);
    // Still in the appear's pause: the move takes over.
    coin.PlayMove(300, 200, 0, [&] { ++arrived; });
    StepFor(0.5);
    EXPECT_NEAR(node.LocalScale().x, UICoinEffect::MOVE_SCALE, 0.05);
    EXPECT_EQ(arrived, 0);
    StepFor(0.6);
    // By now 1.4 s have passed since PlayAppear, well over the 0.85 s in which an undisturbed
    // appear reports back. Zero therefore means the move cancelled the callback, not that it is
    // late.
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

TEST_F(EffectWorld, TheMedalCountShowsItsStepsThenTheExactAmount) {
    struct Case {
        int amount;
        std::vector<std::string> shown;
    };
    // For 20 the step is 4.025, so the running values 4.025, 8.05, 12.075 and 16.1 appear as whole
    // numbers. A fifth step would give 20.125, past the goal, so the exact 20 is shown instead.
    for (const Case& c :
         {Case{20, {"4", "8", "12", "16", "20"}}, Case{5, {"1", "3", "4", "5"}}, Case{0, {"0"}}}) {
        engine::Node& node = scene->Root().CreateChild("Medal");
        node.CreateChild("Image").AddComponent<engine::Image>();
        auto& effect = node.AddComponent<UIMedalConversionEffect>();
        std::vector<std::string> shown;
        std::vector<float> ticks;
        engine::RoutineHost host(rt.Routines());
        bool done = false;
        // The game screen's 3 s leave (3 - 0.7) x 0.5 = 1.15 s of counting.
        host.Start(effect.Convert(c.amount, 1.15f,
                                  [&](float v) {
                                      ticks.push_back(v);
                                      shown.push_back(effect.Text()->GetText());
                                  }),
                   [&] { done = true; });
        // Both waits end inside the one-second pause after the count. With amount 0 that pause
        // starts almost at once, so a full second would land on its edge; 0.9 s stays clear of it.
        StepFor(c.amount ? 1.0 : 0.9);
        EXPECT_EQ(shown, c.shown) << c.amount;
        EXPECT_FLOAT_EQ(ticks.back(), static_cast<float>(c.amount));
        EXPECT_FALSE(done) << "a second's pause after the exact amount";
        StepFor(1.2);
        EXPECT_TRUE(done);
        node.Destroy();
        Step();
    }
    EXPECT_FLOAT_EQ(UIMedalConversionEffect::Step(20, 1.15f), 4.025f);
}

TEST_F(EffectWorld, AMedalBendsTowardsItsTargetAndStopsQuietlyWhenDestroyed) {
    const engine::Vec3 high{0, 900, 0}, low{0, 100, 0};
    EXPECT_LT(UIMedalEffect::ControlPoints(high, low).first.y, high.y)
        << "a target below bends it down first";
    EXPECT_GT(UIMedalEffect::ControlPoints(low, high).first.y, low.y) << "a target above bends it up first";
    // At t = 1 the first three points of a cubic Bezier curve have zero weight, so the result is
    // the last point whatever stands in the middle.
    EXPECT_EQ(UIMedalEffect::CalculateCubicBezierPoint(1, high, {}, {}, low), low);

    engine::Node& node = scene->Root().CreateChild("Medal");
    node.SetPosition(high);
    auto& effect = node.AddComponent<UIMedalEffect>();
    int arrived = 0;
    effect.MoveTo([&] { return low; }, [&] { ++arrived; });
    StepFor(0.5);
    EXPECT_LT(node.Position().y, high.y);
    EXPECT_GT(node.Position().y, low.y);
    EXPECT_EQ(sound.Count("medal"), 1);
    node.Destroy();
    // This makes 1.5 s in total, longer than the 1.1 s in which the second medal arrives, so a
    // callback that outlived the node would have shown itself.
    StepFor(1);
    EXPECT_EQ(arrived, 0);

    engine::Node& other = scene->Root().CreateChild("Medal2");
    other.SetPosition(low);
    other.AddComponent<UIMedalEffect>().MoveTo([&] { return high; }, [&] { ++arrived; });
    StepFor(1.1);
    EXPECT_EQ(arrived, 1);
    // An arrived medal is switched off, not destroyed, so its node can still be read for the final
    // position.
    EXPECT_FALSE(other.ActiveSelf());
    EXPECT_NEAR(other.Position().y, high.y, 1e-3);
}

TEST_F(EffectWorld, TheHintCirclesEachSideInItsShareOfTheRound) {
    struct Case {
        engine::Vec2 size;
        float horizontal, vertical;  // seconds per side with the default speed
    };
    // The shorter side takes 0.5 s and the longer one grows in proportion, which keeps the speed
    // even: 200 by 100 gives 1.0 s and 0.5 s.
    for (const Case& c :
         {Case{{100, 100}, 0.5f, 0.5f}, Case{{200, 100}, 1.0f, 0.5f}, Case{{50, 150}, 0.5f, 1.5f}}) {
        engine::Node& node = scene->Root().CreateChild("Hint");
        auto& hint = node.AddComponent<HintEffect>();
        hint.Play({{500, 800}, c.size});
        EXPECT_FLOAT_EQ(hint.offset_x, c.size.x * 0.8f);
        EXPECT_FLOAT_EQ(hint.SideTimes().x, c.horizontal);
        EXPECT_FLOAT_EQ(hint.SideTimes().y, c.vertical);
        // The path is centred on the given position, so it starts half an offset to the right and
        // up. For width 100 the offset is 80: the start x is 540 and the left side lies at 460.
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
    // The corner's x is 300 + 100 x 0.8 / 2 = 340. The tolerance of 10 leaves room for circling
    // that may already have moved the marker along the top.
    EXPECT_NEAR(node.Position().x, 340, 10);
}

TEST_F(EffectWorld, EveryEffectOfTheCatalogueLivesUntilItsMotionHasEnded) {
    engine::Node& probe = scene->Root().CreateChild("Probe");
    const auto& miss = probe.AddComponent<UIMissEffect>();
    struct Case {
        const char* id;
        double motion;  // seconds; 0: the effect stays until its owner removes it
    };
    const Case cases[] = {
        {"miss_effect", miss.delay + miss.duration + UIMissEffect::FADE_TIME},
        {"coin_effect", UICoinEffect::APPEAR_TIME + UICoinEffect::HOLD_TIME + UICoinEffect::MOVE_TIME},
        // Appears and waits (0.15 + 0.3 + 0.5 s), then flies.
        {"medal_effect", 0.95 + UIMedalEffect::ANIMATION_TIME},
        {"hint_effect", 0},
        {"medal_conversion_effect", 0},
    };
    // The lifetime in each effect document is held against the motion that the code plays, so
    // lengthening an animation constant beyond its document's duration fails here.
    for (const Case& c : cases) {
        VisualEffect* effect = vfx->SpawnFX(c.id, engine::Vec3{}, engine::Color::White());
        ASSERT_TRUE(effect && effect->Data) << c.id;
        if (c.motion == 0)
            EXPECT_EQ(effect->Data->Duration, 0.0f) << c.id << " is removed by its owner";
        else
            EXPECT_GE(effect->Data->Duration, c.motion) << c.id << " would be cut off mid-motion";
    }
    vfx->RemoveAllEffects();
    Step();

    // The miss pop as a misclick spawns it: it shrinks all the way before the service takes it.
    VisualEffect* pop = vfx->SpawnFX("miss_effect", engine::Vec3{500, 900, 0}, engine::Color::White());
    ASSERT_TRUE(pop);
    // The reference turns false once the node is gone, so the test can ask about it without
    // touching the pop pointer after the removal.
    engine::NodeRef node = pop->GetNode().Ref();
    pop->GetNode().AddComponent<UIMissEffect>();
    StepFor(miss.delay + miss.duration + UIMissEffect::FADE_TIME + 0.05);
    ASSERT_TRUE(node) << "removed mid-motion";
    EXPECT_NEAR(node->LocalScale().x, 0.0f, 0.02f) << "the pop has faded to nothing";
    // The node must still exist 0.05 s after the motion ends and be gone 0.3 s later, which puts
    // the removal between the two.
    StepFor(0.3);
    EXPECT_FALSE(node) << "then the service removes it";
}

TEST_F(EffectWorld, TheTimeBonusBadgeAppearsWellBelowThePictureCounterInsideTheScreen) {
    FillContent(1, {}, true);
    StartPlaying();
    auto* screen = dynamic_cast<UIGameScreen*>(Match()->UIGameScreen);
    ASSERT_TRUE(screen && screen->HasTimer());
    SolveCurrentPicture();
    VisualEffect* badge = nullptr;
    // The search looks after every step and stops once the badge is there, so its position is read
    // close to its appearance. It gives up after 90 steps.
    for (int i = 0; i < 90 && !badge; ++i) {
        Step();
        for (VisualEffect* e : vfx->Effects())
            if (e->Data && e->Data->Id == "medal_conversion_effect") badge = e;
    }
    ASSERT_TRUE(badge) << "the picture-complete animation spawns the conversion badge";
    const engine::Vec3 counter = screen->Layout().pictureCounterWithTimer->Position();
    EXPECT_NEAR(badge->GetNode().Position().y, counter.y - 200, 1) << "two world units of 100 px below";
    // Every image of the badge inside the screen.
    auto worldRect = [](const engine::Node& node) {
        // Two opposite corners are taken to world space and put in order, so a mirrored node still
        // gives a positive width and height.
        const engine::Rect r = node.LocalRect();
        const engine::Vec2 a = node.LocalToWorld({r.x, r.y}), b = node.LocalToWorld({r.x + r.w, r.y + r.h});
        return engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    };
    const engine::Rect screenRect = worldRect(screen->GetNode());
    for (auto* image : badge->GetNode().GetComponentsInChildren<engine::Image>(true)) {
        const engine::Rect r = worldRect(image->GetNode());
        // World y grows upwards, so r.y is the bottom edge and r.y + r.h the top one. Left and
        // right are not compared.
        EXPECT_GE(r.y, screenRect.y) << image->GetNode().Name();
        EXPECT_LE(r.y + r.h, screenRect.y + screenRect.h) << image->GetNode().Name() << " clipped at the top";
    }
    StepFor(0.5);
    Screenshot("time_bonus_badge");
}

TEST_F(EffectWorld, ATutorialHintCirclesItsDifferenceAtOnceWhileABoughtOneFliesFromTheButton) {
    FillContent(1, {}, true);
    StartPlaying();
    Holder()->OpenTutorialHint();
    Step();
    std::vector<VisualEffect*> effects = vfx->Effects();
    ASSERT_EQ(effects.size(), 2u);
    for (VisualEffect* effect : effects)
        EXPECT_TRUE(effect->GetNode().GetComponent<HintEffect>()->IsCircling()) << "played in place";
    vfx->RemoveAllEffects();
    Step();
    // The flag is cleared on both copies of the picture, so the bought hint starts with no
    // difference marked as already hinted.
    for (UIDifference* d : Holder()->PictureWithDifferences()->Differences()) d->WasfoundedAsHint = false;
    for (UIDifference* d : Holder()->PictureWithoutDifferences()->Differences()) d->WasfoundedAsHint = false;
    Holder()->OpenHint();
    Step();
    // The old list points at effects that have been removed, so it has to be read again.
    effects = vfx->Effects();
    ASSERT_EQ(effects.size(), 2u);
    for (VisualEffect* effect : effects)
        EXPECT_FALSE(effect->GetNode().GetComponent<HintEffect>()->IsCircling()) << "a bought hint flies";
}

TEST_F(EffectWorld, MidMatchAHintCirclesAndAMedalPopsWithTheirParticles) {
    FillContent(1, {}, true);
    StartPlaying();
    UIPictureHolder* holder = Holder();
    holder->OpenHint();
    StepFor(0.3);
    // One marker per copy of the picture.
    std::vector<VisualEffect*> effects = vfx->Effects();
    ASSERT_EQ(effects.size(), 2u);
    for (VisualEffect* effect : effects) {
        ASSERT_TRUE(effect->ParticleSystem()) << "the effect document gave the hint its particles";
        EXPECT_FALSE(effect->GetNode().GetComponent<HintEffect>()->IsCircling()) << "still in flight";
    }
    StepFor(1.5);
    // The pointers taken 1.5 s earlier are still usable because hint_effect has duration 0 and
    // stays until its owner removes it.
    for (VisualEffect* effect : effects) {
        EXPECT_TRUE(effect->GetNode().GetComponent<HintEffect>()->IsCircling());
        EXPECT_GT(effect->ParticleSystem()->Particles().size(), 10u);
    }
    // Area numbers start at 1, so the total count names the last area.
    TapArea(holder->TotalDifferencesCount());
    StepFor(1.35);
    Screenshot("match_hint_and_medal");
    // The medal flies to the player's panel: it ends there, deactivated.
    StepFor(1.0);
    bool flying = false;
    // A medal that has been removed and one that is present but inactive both pass; the loop looks
    // for one still active.
    for (VisualEffect* effect : vfx->Effects())
        if (auto* medal = effect->GetNode().GetComponent<UIMedalEffect>())
            flying = flying || medal->GetNode().ActiveSelf();
    EXPECT_FALSE(flying);
    EXPECT_EQ(sound.Count("medal"), 1);
}

}  // namespace
}  // namespace match_play
