#pragma once
// An entry of the tooltip queue: the tooltip, the time left before the next entry may appear, and
// a label (never set). The tooltip's object is remembered so that a freed one is skipped.

#include <string>

#include "engine/scene/Node.h"
#include "ui/IToolTip.h"

struct TooltipWrapper {
    IToolTip* tooltip = nullptr;
    engine::NodeRef object;
    float duration = 0;
    std::string label;
};
