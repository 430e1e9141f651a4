#pragma once
// One cost of reaching a vanity grade.

#include <cstdint>
#include <string>

#include "protocol/VanityGradeCostType.h"

class VanityGradeCost {
  public:
    VanityGradeCostType CostType{};
    std::int32_t Value = 0;  // stars for Stars; the grade level required of another item for VanityLevels
    std::string Parameters;  // for VanityLevels: the other item's id as decimal text
};
