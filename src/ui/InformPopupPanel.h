#pragma once
// One panel of the message popup.

#include "core/InformPanel.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

struct InformPopupPanel {
    InformPanel type = InformPanel::Warning;
    engine::Node* panel = nullptr;
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
};
