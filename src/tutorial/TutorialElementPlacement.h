#pragma once
// Where a stage's tutorial element goes: on the node at `Path` of the window or popup built from
// the template `Screen`. The other fields are the element's (UITutorialElement.h): the control
// kind that ends the stage, the draw orders while and after the stage runs, the hand's offset and,
// when `Arrow` is set, a bouncing arrow at `ArrowOffset` turned by `ArrowRotation` degrees (0
// points down at the control).

#include <string>

#include "core/TutorialStageType.h"
#include "engine/data/JsonFields.h"
#include "engine/math/Math.h"
#include "tutorial/TutorialTriggerButtonType.h"

struct TutorialElementPlacement {
    TutorialStageType Stage = TutorialStageType::None;
    std::string Screen;
    std::string Path;
    TutorialTriggerButtonType TriggerButtonType = TutorialTriggerButtonType::UIStateButton;
    int CanvasSortingOrder = 0;
    int CanvasNextSortingOrder = -1;
    engine::Vec2 HandOffset;
    bool Arrow = false;
    engine::Vec2 ArrowOffset;
    float ArrowRotation = 0;
};

void ReadJson(engine::JsonReader& reader, TutorialElementPlacement& placement);
