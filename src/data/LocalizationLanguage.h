#pragma once
// The languages of the interface texts.

#include <cstdint>

enum class LocalizationLanguage : std::int32_t {
    English = 0,
    Russian = 1,
};
