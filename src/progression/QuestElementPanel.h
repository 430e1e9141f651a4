#pragma once
// One look of a quest goal: its panel, its progress badge and its description (may be absent).

#include "progression/QuestElementPanelType.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class UIQuestReward;

struct QuestElementPanel {
    QuestElementPanelType type = QuestElementPanelType::Inprogress;
    engine::Node* panel = nullptr;
    UIQuestReward* uiQuestReward = nullptr;
    engine::Text* questText = nullptr;
};
