#pragma once
// The reward asked for after a rewarded video. Carried on the wire as its number; a number outside the named
// members is kept as it is.

#include <cstdint>

enum class VideoRewardType : std::int32_t {
    None = 0,
    Coins = 1,
};
