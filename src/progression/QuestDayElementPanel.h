#pragma once
// One state panel of a quest calendar day (completed, today, to come). Its fading group is looked
// up on the panel on first use (and added when the panel has none).

#include "data/QuestStatus.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"

struct QuestDayElementPanel {
    engine::Node* panel = nullptr;
    QuestStatus type = QuestStatus::Future;
    engine::CanvasGroup* _canvasGroup = nullptr;

    engine::CanvasGroup& CanvasGroup() {
        if (!_canvasGroup) _canvasGroup = &panel->GetOrAddComponent<engine::CanvasGroup>();
        return *_canvasGroup;
    }
};
