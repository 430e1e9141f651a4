#pragma once
// Clips the drawing and the touches of the node's descendants to the node's rectangle (its
// axis-aligned bounds on screen). Masks inside masks intersect. The node's own graphic is not clipped.

#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
