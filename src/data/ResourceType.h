#pragma once
// The kind of asset a resource record resolves to.

#include <cstdint>
#include <string>

enum class ResourceType : std::int32_t {
    ObjectTemplate = 0,
    Sprite = 1,
    Text = 2,
    Sound = 3,
    Material = 4,
    ResourceDatabase = 5,
};

// The member's name ("Sprite"); the number for a value outside the enumeration.
std::string ToString(ResourceType type);
