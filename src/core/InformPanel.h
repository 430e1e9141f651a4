/*
 * Tells a message popup which panel to show; values start at 1, so zero matches none.
 */
#pragma once
#include <cstdint>

enum class InformPanel : std::int32_t {
    Warning = 1,
    Choice = 2,
    Inform = 3,
};
