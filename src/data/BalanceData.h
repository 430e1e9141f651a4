#pragma once
// Game balance constants from the server; replaced as a whole by each content parse.

#include <cstdint>
#include <map>

#include "data/DataList.h"
#include "protocol/ServerBalanceCosts.h"

class BalanceData {
  public:
    std::int32_t IconsMaxCount = 0;  // number of profile icons "icon_element_1" .. "icon_element_{n}"
    std::int32_t CoinsForVideoReward = 0;
    std::int32_t OpenHintCosts = 0;
    std::int32_t TimeBetweenMatches = 0;  // seconds after the last match before the next one
    std::int32_t MissPenaltyCost = 0;
    std::int32_t ResetNextMatchTimerCost = 0;
    std::int32_t RareMatchMultiplier = 0;
    std::map<std::int32_t, ServerBalanceCosts> DailyBonus;  // by day number; empty when the server sent none
    DataList<std::int32_t>
        ScoresByDifficulty;  // score of one difference by its difficulty; absent = every find scores 0
    DataList<std::int32_t> TimesByDifficulty;  // seconds for one picture by the picture's difficulty
};
