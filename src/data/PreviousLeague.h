#pragma once
// The finished previous league period.

#include <cstdint>

#include "data/DataList.h"
#include "protocol/LeagueBot.h"

class PreviousLeague {
  public:
    std::int32_t Score = 0;
    std::int32_t Place = 0;
    DataList<LeagueBot> Rivals;  // final leaderboard; absent when none
    bool LeagueChanged = false;
    bool Seen = false;
};
