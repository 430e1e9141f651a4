#pragma once
// One state panel of a daily-bonus day. Its fading group is looked up on the panel on first use
// (and added when the panel has none).

#include "core/DailyRewardItemPanelType.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"

struct DailyRewardItemPanel {
    engine::Node* panel = nullptr;
    DailyRewardItemPanelType type = DailyRewardItemPanelType::Locked;
    engine::CanvasGroup* _canvasGroup = nullptr;

    engine::CanvasGroup& CanvasGroup() {
        if (!_canvasGroup) _canvasGroup = &panel->GetOrAddComponent<engine::CanvasGroup>();
        return *_canvasGroup;
    }
};
