#pragma once
// One look of a goal's progress badge: the goal's icon and its count out of the target.

#include "progression/QuestRewardPanelType.h"

namespace engine {
class Node;
class Text;
class Image;
}  // namespace engine

struct QuestRewardPanel {
    engine::Node* panel = nullptr;
    QuestRewardPanelType type = QuestRewardPanelType::Current;
    engine::Text* currentCount = nullptr;
    engine::Text* maxCount = nullptr;
    engine::Image* icon = nullptr;
};
