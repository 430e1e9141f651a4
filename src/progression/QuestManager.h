#pragma once
// The daily quests as the client counts them. The server owns the calendar, today's goals and the
// reward; the client advances today's goals locally as things happen and reports each increment.
//
// - Every operation does nothing until Init has run. An increment of 0 or less changes nothing
//   and is not sent (the server refuses it).
// - IncrementGoal walks Profile.Quest.Goals in list order: each active goal of the type that is
//   below its maximum advances by `progress`, clamped to the maximum, and the server is sent the
//   increment as given (not the new total, not the clamped amount). Full or inactive goals are
//   neither changed nor reported. The server's answer carries the profile, whose parse puts the
//   server's count in place, so the server prevails.
// - The reports are fire-and-forget: the server manager's queue orders them.

#include "core/IQuestManager.h"

#include <string>

class QuestManager : public IQuestManager {
  public:
    void Init() override { isInited = true; }
    bool IsInited() const override { return isInited; }
    void IncrementGoal(QuestGoalType type, int progress) override;

    // The sprite resource id of a goal type's icon; empty for a type outside the known ones.
    static std::string GoalIcon(QuestGoalType type);

  private:
    bool isInited = false;
};
