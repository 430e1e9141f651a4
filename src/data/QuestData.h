#pragma once
// One day of the daily-quest calendar.

#include <cstdint>

#include "data/QuestStatus.h"

class QuestData {
  public:
    std::int32_t Day = 0;                      // 1-based
    QuestStatus Status = QuestStatus::Future;  // derived from the profile
    std::int32_t RewardCoins = 0;
};
