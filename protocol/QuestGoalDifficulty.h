#pragma once
// The difficulty of a quest goal. Carried on the wire as its number; a number outside the named members is
// kept as it is.

#include <cstdint>

enum class QuestGoalDifficulty : std::int32_t {
    Easy = 0,
    Medium = 1,
    Hard = 2,
};
