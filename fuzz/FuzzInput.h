#pragma once
// What every fuzz target shares: the input as text, and a quiet log (a line per input to standard
// error would cost most of the fuzzer's time; errors still reach the listeners the targets add).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/PlatformLog.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
    engine::PlatformLog::SetEcho(false);
}

}  // namespace fuzz
