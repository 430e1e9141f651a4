#pragma once
// What a tutorial is about; descriptive only.

#include <cstdint>

enum class TutorialCategory : std::int32_t {
    None = 0,
    Match = 1,
    UI = 2,
    Vanity = 3,
    League = 4,
    Intro = 5,
};
