#pragma once
// Today's quest state.

#include <cstdint>

#include "data/DataList.h"
#include "data/QuestGoalData.h"

class ProfileQuestData {
  public:
    std::int32_t CurrentDay = 0;
    bool Finished = false;
    std::int32_t RemainSeconds = 0;   // until the quest day changes
    RecordList<QuestGoalData> Goals;  // the very records of Content.QuestGoals
};
