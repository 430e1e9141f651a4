#pragma once
// The state of a day of the quest calendar, derived from the profile.

#include <cstdint>

enum class QuestStatus : std::int32_t {
    None = 0,
    Completed = 1,
    Current = 2,
    Future = 3,
};
