#pragma once
// The control whose tap ends a tutorial element's stage: none (UIStateButton), a SimpleButton, a
// vanity object of the estate map, or a FitToTransformButton.

#include <cstdint>

enum class TutorialTriggerButtonType : std::int32_t {
    UIStateButton = 0,
    SimpleButton = 1,
    Vanity = 2,
    FitToTransformButton = 3,
};
