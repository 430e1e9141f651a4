#pragma once
// The states of a daily-bonus day, each shown by a panel of its own.

#include <cstdint>

enum class DailyRewardItemPanelType : std::int32_t {
    Taken = 1,
    Available = 2,
    Locked = 3,
};
