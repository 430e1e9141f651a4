#pragma once
// Which moment of the loading curtain a sound belongs to.

#include <cstdint>

enum class LoadingSoundType : std::int32_t {
    Show = 1,
    Idle = 2,
    Hide = 3,
};
