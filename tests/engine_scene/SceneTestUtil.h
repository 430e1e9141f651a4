/*
 * Gives the scene tests a short name for the log capture helper and compares vectors component by
 * component, so a failure names the axis that is off.
 */
#pragma once
// Helpers shared by the scene tests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/log/PlatformLog.h"
#include "engine/math/Math.h"
#include "tests/support/LogCapture.h"

namespace scene_test {

using LogCapture = test::LogCapture;

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

}  // namespace scene_test
