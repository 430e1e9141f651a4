// The match's small effects on a stepped clock: the coin's appear and flight.

#include <gtest/gtest.h>

#include "engine/scene/CanvasGroup.h"
#include "tests/match_play/MatchWorld.h"
#include "ui/UICoinEffect.h"

namespace match_play {
namespace {

using EffectWorld = MatchWorld;

TEST_F(EffectWorld, ACoinMovedDuringItsAppearNeverCallsTheAppearBackAndArrivesFaded) {
    engine::Node& node = scene->Root().CreateChild("Coin");
    auto& group = node.AddComponent<engine::CanvasGroup>();
    auto& coin = node.AddComponent<UICoinEffect>();
    EXPECT_FLOAT_EQ(node.LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);

    int appeared = 0, arrived = 0;
    coin.PlayAppear([&] { ++appeared; });
    StepFor(0.3);
    EXPECT_NEAR(node.LocalScale().x, 1.0f, 1e-3);
    EXPECT_NEAR(group.Alpha(), 1.0f, 1e-3);
    // Still in the appear's pause: the move takes over.
    coin.PlayMove(300, 200, 0, [&] { ++arrived; });
    StepFor(0.5);
    EXPECT_NEAR(node.LocalScale().x, UICoinEffect::MOVE_SCALE, 0.05);
    EXPECT_EQ(arrived, 0);
    StepFor(0.6);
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

}  // namespace
}  // namespace match_play
