/*
 * Passes one goal to every look, hidden ones included, then activates the looks whose type fits
 * the goal's progress.
 */
#include "progression/UIQuestElement.h"

#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/UIQuestReward.h"
#include "ui/UIServices.h"

void UIQuestElement::Init(std::shared_ptr<QuestGoalData> goal) {
    if (!goal) return;
    Data = goal;
    for (auto& p : _panels) {
        if (p.uiQuestReward) p.uiQuestReward->Refresh(goal);
        // The descriptions name the target ("Find {0} differences").
        if (p.questText)
            p.questText->SetText(UIServices::Format(UIServices::Localize(goal->Description),
                                                    {std::to_string(goal->MaxProgress)}));
    }
    // With a target of 10, a count of 9 is in progress, while 10 or 12 is completed; a target of 0
    // is completed from the start.
    const auto shown = goal->CurrentProgress < goal->MaxProgress ? QuestElementPanelType::Inprogress
                                                                 : QuestElementPanelType::Completed;
    for (auto& p : _panels)
        if (p.panel) p.panel->SetActive(p.type == shown);
}

bool UIQuestElement::Shows(QuestElementPanelType type) const {
    // The first entry of the type decides, even when its panel is null or a later entry is active.
    for (const auto& p : _panels)
        if (p.type == type) return p.panel && p.panel->ActiveSelf();
    return false;
}
