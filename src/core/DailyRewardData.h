#pragma once
// One day of the daily bonus: the day number (a key of the balance's DailyBonus) and its coins.

#include <cstdint>

struct DailyRewardData {
    std::int32_t day = 0;
    std::int32_t rewardCount = 0;
};
