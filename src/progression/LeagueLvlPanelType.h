#pragma once
// The looks of a ladder rung: the player's league, one above it, one passed.

#include <cstdint>

enum class LeagueLvlPanelType : std::int32_t {
    Current = 1,
    Locked = 2,
    Past = 3,
};
