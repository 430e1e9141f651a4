#pragma once
// How a tutorial is meant to be completed; descriptive only.

#include <cstdint>

enum class CompletingType : std::int32_t {
    None = 0,
    StepByStep = 1,
    IndependedCompliting = 2,
};
