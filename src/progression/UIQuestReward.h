#pragma once
// A goal's progress badge: the goal type's icon (left as it is when the sprite does not exist),
// the count clamped to the target, and the Current look while counting, Completed once full.
// Refreshing it with another goal than the one it was given is the caller's error.

#include <memory>
#include <vector>

#include "data/QuestGoalData.h"
#include "engine/scene/Component.h"
#include "progression/QuestRewardPanel.h"

class UIQuestReward : public engine::Component {
  public:
    void Setup(std::vector<QuestRewardPanel> panels) { _panels = std::move(panels); }
    void Refresh(std::shared_ptr<QuestGoalData> goal);

    std::shared_ptr<QuestGoalData> Data;

  private:
    std::vector<QuestRewardPanel> _panels;
};
