#pragma once
// The names of the tutorial and stage ids as the logs and the data give them ("FirstMatch",
// "FirstMatch_0_1"); the number itself for a value without a name.

#include <string>

#include "core/TutorialStageType.h"
#include "core/TutorialType.h"

std::string ToString(TutorialType type);
std::string ToString(TutorialStageType type);
bool IsNamed(TutorialType type);
bool IsNamed(TutorialStageType type);
