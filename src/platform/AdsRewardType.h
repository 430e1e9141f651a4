#pragma once
// What a rewarded video pays out.

#include <cstdint>

enum class AdsRewardType : std::int32_t {
    COINS = 1,
    ENERGY = 2,
};
