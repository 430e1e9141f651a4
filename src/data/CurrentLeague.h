#pragma once
// The running league period.

#include <cstdint>

#include "data/DataList.h"
#include "protocol/LeagueBot.h"

class CurrentLeague {
  public:
    std::int32_t LeagueId = 0;     // LeagueData.Id of the player's league
    std::int32_t StarsBonus = 0;   // the server's modifier; stored only
    std::int32_t SeconsToEnd = 0;  // seconds until the period ends
    std::int32_t Score = 0;
    std::int32_t Place = 0;
    DataList<LeagueBot> Rivals;  // leaderboard entries; absent when the server sent none
};
