#pragma once
// Collects the platform log while alive, from any thread, for tests that check what was logged.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/PlatformLog.h"

namespace test {

class LogCapture {
  public:
    LogCapture()
        : _listener([this](engine::LogChannel channel, std::string_view message) {
              std::lock_guard lock(_mutex);
              _lines.push_back({channel, std::string(message)});
          }) {}

    // How many lines contain `part`.
    int Count(std::string_view part) const {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (const auto& l : _lines) n += l.text.find(part) != std::string::npos;
        return n;
    }
    bool Contains(std::string_view part) const { return Count(part) > 0; }

  private:
    struct Line {
        engine::LogChannel channel;
        std::string text;
    };
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    engine::ScopedLogListener _listener;
};

}  // namespace test
