#pragma once
// One goal of today's quest: every look's badge is given the goal and its description the goal's
// localized text; the Inprogress look shows while the goal counts, the Completed look once full.

#include <memory>
#include <vector>

#include "data/QuestGoalData.h"
#include "engine/scene/Component.h"
#include "progression/QuestElementPanel.h"

class UIQuestElement : public engine::Component {
  public:
    void Setup(std::vector<QuestElementPanel> panels) { _panels = std::move(panels); }
    void Init(std::shared_ptr<QuestGoalData> goal);
    bool Shows(QuestElementPanelType type) const;

    std::shared_ptr<QuestGoalData> Data;

  private:
    std::vector<QuestElementPanel> _panels;
};
