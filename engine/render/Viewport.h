#pragma once
// Maps the layout's reference units into the output: the reference rectangle (1080x1920 by default,
// portrait) is scaled uniformly to fit the output and centred, leaving bars on the other axis.
//
// Reference coordinates have their origin at the centre of the reference rectangle and y up;
// output pixels have their origin at the top left and y down.

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Viewport {
    Vec2 reference{1080, 1920};
    OutputSize output{540, 960};

    float Scale() const;
    // The top-left corner of the letterboxed area, in output pixels.
    Vec2 Offset() const;
    // The letterboxed area, in output pixels.
    ClipRect Area() const;

    Vec2 ToPixels(Vec2 ref) const;
    Vec2 ToReference(Vec2 pixels) const;
    // False when the pixel lies in a bar outside the reference rectangle.
    bool Contains(Vec2 pixels) const;
};

}  // namespace engine
