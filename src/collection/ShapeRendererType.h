#pragma once
// Which sprite shapes a vanity's upgrade particles: the object's own picture, or its tap zone's.

#include <cstdint>

enum class ShapeRendererType : std::int32_t { SpriteRenderer = 0, TapZone = 1 };
