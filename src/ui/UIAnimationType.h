/*
 * Names the animation a caller asks for, with explicit 32-bit values.
 */
#pragma once
#include <cstdint>

enum class UIAnimationType : std::int32_t {
    None = 0,
    Showing = 1,
    Closing = 2,
    Changing = 3,
};
