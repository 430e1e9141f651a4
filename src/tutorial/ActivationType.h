#pragma once
// What a trigger object does when it acts: start the stage waiting for its trigger (Trigger),
// nothing (TutorialStage), or end the current stage (NextStage).

#include <cstdint>

enum class ActivationType : std::int32_t {
    Trigger = 0,
    TutorialStage = 1,
    NextStage = 2,
};
