/*
 * Tells apart two kinds of progress bar by explicit 32-bit values.
 */
#pragma once
#include <cstdint>

enum class ProgressBarType : std::int32_t {
    FILL_IMAGE = 0,
    SCALE_IMAGE = 1,
};
