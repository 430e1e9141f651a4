/*
 * Writes a goal's icon and counts into every look of the badge, then activates the look that fits
 * its progress.
 */
#include "progression/UIQuestReward.h"

#include <algorithm>
#include <string>

#include "core/Entry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/QuestManager.h"
#include "ui/UILook.h"

void UIQuestReward::Refresh(std::shared_ptr<QuestGoalData> goal) {
    if (!goal) return;
    // A different goal is only logged; the badge still goes on to show it.
    if (Data && (Data->Id != goal->Id || Data->Type != goal->Type))
        Entry::Log(LogErrorType::Warning, "A quest badge was refreshed with another goal");
    Data = goal;
    const std::string iconId = QuestManager::GoalIcon(goal->Type);
    for (auto& p : _panels) {
        if (p.icon && !iconId.empty())
            if (auto sprite = UILookBuild::FindSprite(p.icon->GetNode(), iconId)) p.icon->SetSprite(sprite);
        if (p.panel) p.panel->SetActive(false);
        // A count of 12 against a target of 10 is written as 10.
        if (p.currentCount)
            p.currentCount->SetText(std::to_string(std::min(goal->CurrentProgress, goal->MaxProgress)));
        if (p.maxCount) p.maxCount->SetText(std::to_string(goal->MaxProgress));
    }
    // The same test as in UIQuestElement::Init, so the badge and the row around it agree on when a
    // goal is complete.
    const auto shown = goal->CurrentProgress < goal->MaxProgress ? QuestRewardPanelType::Current
                                                                 : QuestRewardPanelType::Completed;
    for (auto& p : _panels)
        if (p.panel && p.type == shown) p.panel->SetActive(true);
}
