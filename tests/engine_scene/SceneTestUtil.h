#pragma once
// Helpers shared by the scene tests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/log/PlatformLog.h"
#include "engine/tween/Math.h"

namespace scene_test {

// Collects the log while alive.
class LogCapture {
  public:
    LogCapture()
        : _listener([this](engine::LogChannel, std::string_view m) {
              std::lock_guard lock(_mutex);
              _lines.emplace_back(m);
          }) {}
    bool Contains(const std::string& part) const {
        std::lock_guard lock(_mutex);
        for (const auto& l : _lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

  private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    engine::ScopedLogListener _listener;
};

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

}  // namespace scene_test
