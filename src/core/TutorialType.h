#pragma once
// The tutorials. The server's list of completed tutorials holds these numbers.

#include <cstdint>

enum class TutorialType : std::int32_t {
    None = 99,
    FirstMatch = 100,
    Vanity = 110,
    PreLeague = 119,
    League = 120,
    LeagueRating = 130,
    FinishTutorial = 180,
};
