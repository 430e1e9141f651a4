#pragma once
// A reward waiting to be taken.

#include <cstdint>

#include "data/DataList.h"
#include "data/RewardPosition.h"
#include "data/RewardType.h"

class RewardData {
  public:
    std::int32_t Id = 0;  // sent back when the reward is taken
    RewardType Type{};
    RecordList<RewardPosition> Positions;
};
