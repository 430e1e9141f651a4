#pragma once
// One rung of the league ladder.

#include <cstdint>
#include <string>

#include "data/DataList.h"

class LeagueData {
  public:
    std::int32_t Id = 0;
    std::string Title;
    DataList<std::int32_t> StarsBonus;  // the league screen shows the first entry
    std::int32_t Order = 0;             // 1-based position on the ladder
};
