#pragma once
// A quest goal. The records in the profile's quest are these very records.

#include <cstdint>
#include <string>

#include "protocol/QuestGoalDifficulty.h"
#include "protocol/QuestGoalType.h"

class QuestGoalData {
  public:
    std::int32_t Id = 0;
    std::string Description;  // localization key
    QuestGoalDifficulty Difficulty{};
    QuestGoalType Type{};
    std::int32_t CurrentProgress = 0;
    std::int32_t MaxProgress = 0;
    std::string Parameters;  // as sent by the server
    bool Active = false;     // the goal belongs to today's quest
};
