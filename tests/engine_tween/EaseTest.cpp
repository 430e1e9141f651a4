/*
 * Tests the easing curves as plain functions of progress: exact values at both ends, known points
 * in between, and how far the back curves leave the range from 0 to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Casting the index reaches the whole enum as long as its values run from 0 without gaps and
    // kEaseCount matches.
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(ToString(ease));
        EXPECT_EQ(Evaluate(ease, 0.f), 0.f);
        EXPECT_EQ(Evaluate(ease, 1.f), 1.f);
        // Progress outside the range is clamped, so a late frame cannot push a value past its end.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.f);
    }
}

TEST(Ease, KnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand from the formulas: InOutQuad is 2t^2 in its first half, so 0.25 gives 0.125,
    // and OutQuint at 0.5 is 1 - 0.5^5.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1.f - 0.03125f},
        {Ease::InSine, 0.5f, 1.f - 0.70710678f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBack, 0.5f, 0.5f},
        // Back with the 1.70158 overshoot: InBack(t) = t^2 (2.70158 t - 1.70158).
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBack, 0.5f, 1.f + 0.25f * (1.70158f - 2.70158f * 0.5f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(Ease, BackOvershoots) {
    float peak = 0, dip = 1;
    // The ends are left out, as they are exactly 0 and 1 and cannot show an overshoot.
    for (int i = 1; i < 100; ++i) {
        peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.f));
        dip = std::min(dip, Evaluate(Ease::InBack, i / 100.f));
    }
    // The classic 1.70158 factor overshoots by about 10 %.
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_NEAR(dip, -0.1f, 0.01f);
    // The combined curve dips below 0 early and rises above 1 late.
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0.f);
    EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1.f);
}

}  // namespace
}  // namespace engine
