#pragma once
// The two reward cards of the league-change popup.

#include <cstdint>

enum class LeagueRewardPanelType : std::int32_t {
    VanityReward = 1,
    StarsReward = 2,
};
