#pragma once
// A league reward card's state: earned (the league reached) or missed (the next one's, locked).

#include <cstdint>

enum class LeagueRewardState : std::int32_t {
    Grade = 1,
    Fail = 2,
};
