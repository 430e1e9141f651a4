#pragma once
// The daily quests' contract, as the match, the advertising and the main screen raise goals
// through it. The quests manager itself stands in progression/.

#include "protocol/QuestGoalType.h"

class IQuestManager {
  public:
    virtual ~IQuestManager() = default;

    // Makes the manager ready; until then every increment is dropped.
    virtual void Init() = 0;
    virtual bool IsInited() const = 0;
    // Counts `progress` towards every active goal of today's quest of `type` that is not yet full,
    // and reports the increment itself to the server for each of them.
    virtual void IncrementGoal(QuestGoalType type, int progress) = 0;
};
