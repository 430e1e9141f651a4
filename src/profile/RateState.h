#pragma once
// The steps of the rate-us popup.

#include <cstdint>

enum class RateState : std::int32_t {
    none = 0,
    rate = 1,
    feedback = 2,
    thx = 3,
};
