#pragma once
// One stage of a tutorial, as the tutorial database gives it. `Order` 0 is the first stage, and
// each next one has `Order` + 1. `StepTemplate` names the step view's template; `PanelY` places
// its text panel (the fraction of the screen's height from the bottom, 0.5 the middle). The first
// of `tutorialLocalizationKeys` is the step's text. `textAppearOffset`, `NextTutorial` and
// `NextTutorialDelay` are carried, not used.

#include <string>
#include <vector>

#include "core/TutorialStageType.h"
#include "core/TutorialType.h"
#include "engine/data/JsonFields.h"

struct TutorialStage {
    TutorialStageType Id = TutorialStageType::None;
    int Order = 0;
    TutorialStageCompleteType CompleteType = TutorialStageCompleteType::Step;
    float StartStageOffset = 0;
    std::vector<std::string> tutorialLocalizationKeys;
    float textAppearOffset = 0;
    std::string StepTemplate;
    float PanelY = 0.5f;
    TutorialType NextTutorial = TutorialType::None;
    float NextTutorialDelay = 0;
    bool IsHandNeeded = false;
};

void ReadJson(engine::JsonReader& reader, TutorialStage& stage);
