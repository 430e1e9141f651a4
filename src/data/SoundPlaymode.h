#pragma once
// How a sound record plays; only Loop changes behaviour.

#include <cstdint>

enum class SoundPlaymode : std::int32_t {
    Single = 0,
    Loop = 1,
    Stretch = 2,
};
