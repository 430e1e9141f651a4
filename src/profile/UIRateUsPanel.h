#pragma once
// A panel of the rate-us popup, shown in the state of its type, with its row of stars.

#include <vector>

#include "profile/RateState.h"

namespace engine {
class Node;
}
class UIStarItem;

struct UIRateUsPanel {
    RateState type = RateState::none;
    engine::Node* panel = nullptr;
    std::vector<UIStarItem*> stars;
};
