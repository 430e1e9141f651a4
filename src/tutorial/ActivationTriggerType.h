#pragma once
// When a trigger object acts: once, when it is created, or each time it is enabled.

#include <cstdint>

enum class ActivationTriggerType : std::int32_t {
    Created = 0,
    Enabled = 1,
};
