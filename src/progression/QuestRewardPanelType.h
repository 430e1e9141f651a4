#pragma once
// The two looks of a goal's progress badge.

#include <cstdint>

enum class QuestRewardPanelType : std::int32_t {
    Completed = 1,
    Current = 2,
};
