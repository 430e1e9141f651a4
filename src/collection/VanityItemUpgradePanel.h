#pragma once
// One state panel of a grade row of the vanity list, with its own level text and icon.

#include "collection/VanityItemUpgradePanelType.h"

namespace engine {
class Node;
class Text;
class Image;
}  // namespace engine

struct VanityItemUpgradePanel {
    engine::Node* panel = nullptr;
    VanityItemUpgradePanelType type = VanityItemUpgradePanelType::Current;
    engine::Text* level = nullptr;
    engine::Image* icon = nullptr;
};
