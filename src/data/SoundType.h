#pragma once
// The channel a sound record plays on.

#include <cstdint>

enum class SoundType : std::int32_t {
    SFX = 0,
    Music = 1,
    Ambient = 2,
    Replica = 3,
};
