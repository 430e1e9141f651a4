#pragma once
// The difficulty of a picture (it indexes the balance's picture times) and the code of a
// difference's difficulty.

#include <cstdint>

enum class DifficultyType : std::int32_t {
    Easy = 0,
    Medium = 1,
    Hard = 2,
};
