#pragma once
// One state panel of a card of the vanity list.

#include "collection/VanityItemPanelType.h"

namespace engine {
class Node;
}

struct VanityItemPanel {
    engine::Node* panel = nullptr;
    VanityItemPanelType type = VanityItemPanelType::Open;
};
