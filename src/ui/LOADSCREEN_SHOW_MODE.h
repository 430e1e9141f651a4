#pragma once
// How the loading curtain appears: at once in its idle animation, or after its entry animation.

#include <cstdint>

enum class LOADSCREEN_SHOW_MODE : std::int32_t {
    IDLE = 0,
    IN = 1,
};
