#pragma once
// The case in which a localized text element shows its text.

#include <cstdint>

enum class LocalizedTextType : std::int32_t {
    None = 0,
    UpperCase = 1,
    LowerCase = 2,
};
