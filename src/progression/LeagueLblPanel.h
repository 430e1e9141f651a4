#pragma once
// One look of a ladder rung: its panel with the league's place on the ladder and its star bonus.

#include "progression/LeagueLvlPanelType.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

struct LeagueLblPanel {
    engine::Node* panel = nullptr;
    LeagueLvlPanelType type = LeagueLvlPanelType::Locked;
    engine::Text* level = nullptr;
    engine::Text* reward = nullptr;
};
