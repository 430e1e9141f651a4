#pragma once
// One kind panel of a league reward card (the vanity item, or the stars).

#include "progression/LeagueRewardPanelType.h"

namespace engine {
class Node;
}

struct LeagueRewardPanel {
    LeagueRewardPanelType type = LeagueRewardPanelType::VanityReward;
    engine::Node* panel = nullptr;
};
