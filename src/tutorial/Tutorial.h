#pragma once
// One tutorial of the chain, as the tutorial database gives it, with its run-time completion flag
// (false after loading). The first uncompleted tutorial is the one with the lowest `Order` among
// those not complete; `NextTutorial` (None: none) is started when this one ends, and
// `NextTutorialDelay` seconds pass between starting this tutorial and its first stage.

#include <memory>
#include <string>
#include <vector>

#include "core/TutorialType.h"
#include "engine/data/JsonFields.h"
#include "tutorial/CompletingType.h"
#include "tutorial/TutorialCategory.h"
#include "tutorial/TutorialStage.h"

struct Tutorial {
    std::string Title;
    int Order = 0;
    ::CompletingType CompletingType = ::CompletingType::None;
    TutorialType Type = TutorialType::None;
    TutorialCategory Category = TutorialCategory::None;
    std::vector<std::shared_ptr<TutorialStage>> Stages;
    bool IsComplete = false;
    TutorialType NextTutorial = TutorialType::None;
    float NextTutorialDelay = 0;

    // The stage of that `Order`, or null.
    std::shared_ptr<TutorialStage> StageWithOrder(int order) const;
};

void ReadJson(engine::JsonReader& reader, Tutorial& tutorial);
