#pragma once
// The kind of cost of a vanity grade upgrade. Carried on the wire as its number; a number outside the named
// members is kept as it is.

#include <cstdint>

enum class VanityGradeCostType : std::int32_t {
    None = 0,
    Stars = 1,
    Additional = 2,
    VanityLevels = 3,
};
