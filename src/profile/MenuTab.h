#pragma once
// The tabs of the profile popup.

#include <cstdint>

enum class MenuTab : std::int32_t {
    PROFILE = 0,
    SETTINGS = 1,
};
