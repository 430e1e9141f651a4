#pragma once
// One grade of a vanity item.

#include <cstdint>
#include <string>

#include "data/DataList.h"
#include "data/VanityGradeCost.h"

class VanityGrade {
  public:
    std::int32_t GradeIndex = 0;
    std::string Title;
    std::string ResId;
    std::string IconResId;
    bool IsOwned = false;  // the grade is open to the player
    RecordList<VanityGradeCost> GradeCosts;
};
