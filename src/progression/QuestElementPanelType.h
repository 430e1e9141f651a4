#pragma once
// The two looks of a quest goal: still counting, or full.

#include <cstdint>

enum class QuestElementPanelType : std::int32_t {
    Inprogress = 1,
    Completed = 2,
};
