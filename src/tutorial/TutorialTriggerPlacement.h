#pragma once
// Where a trigger object goes: on the node at `Path` ("" the root) of the window or popup built from
// the template `Screen`. The other fields are the trigger object's (UITutorialTriggerActivator.h).

#include <string>

#include "core/TutorialStageType.h"
#include "core/TutorialType.h"
#include "engine/data/JsonFields.h"
#include "tutorial/ActivationTriggerType.h"
#include "tutorial/ActivationType.h"

struct TutorialTriggerPlacement {
    std::string Screen;
    std::string Path;
    TutorialStageType StageToActivate = TutorialStageType::None;
    ActivationTriggerType Type = ActivationTriggerType::Created;
    float Delay = 0;
    ::ActivationType ActivationType = ::ActivationType::Trigger;
    TutorialType ActivateWhenTutorialActive = TutorialType::None;
};

void ReadJson(engine::JsonReader& reader, TutorialTriggerPlacement& placement);
