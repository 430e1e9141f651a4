#pragma once
// The kind of one position of a reward. Unknown numbers from the server are kept.

#include <cstdint>

enum class RewardPositionType : std::int32_t {
    None = 0,
    Coins = 1,
    VanityItems = 2,
};
