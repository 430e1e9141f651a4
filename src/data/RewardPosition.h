#pragma once
// One position of a reward.

#include <cstdint>
#include <string>

#include "data/RewardPositionType.h"

class RewardPosition {
  public:
    RewardPositionType Type{};
    std::int32_t Value = 0;  // amount, such as a number of coins
    std::string Parameters;  // as sent by the server; not read
};
