#pragma once
// One outcome panel of the league-change popup.

#include "progression/LeagueChangePanelType.h"

namespace engine {
class Node;
}

struct LeagueChangePanel {
    LeagueChangePanelType type = LeagueChangePanelType::ChangeFail;
    engine::Node* panel = nullptr;
};
