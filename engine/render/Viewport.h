#pragma once
// Maps the layout's reference units into the output: the reference rectangle (1080x1920 by default,
// portrait) is scaled uniformly to fit the output and centred, leaving bars on the other axis.
//
// With `extend`, the canvas grows instead along the axis on which the output has room to spare, so
// that it fills the output without bars: same scale, same centre, the reference rectangle still whole
// in the middle and more room to the sides (a wide window) or above and below (a tall one). Extent()
// is the canvas in reference units: the reference itself when letterboxing or when the aspects match.
//
// Reference coordinates have their origin at the centre of the canvas and y up; output pixels have
// their origin at the top left and y down.

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Viewport {
    Vec2 reference{1080, 1920};
    OutputSize output{540, 960};
    bool extend = false;

    float Scale() const;
    // The canvas in reference units.
    Vec2 Extent() const;
    // The top-left corner of the canvas, in output pixels.
    Vec2 Offset() const;
    // The canvas, in output pixels (the letterboxed area, or the whole output when extending).
    ClipRect Area() const;

    Vec2 ToPixels(Vec2 ref) const;
    Vec2 ToReference(Vec2 pixels) const;
    // False when the pixel lies in a bar outside the canvas.
    bool Contains(Vec2 pixels) const;
};

}  // namespace engine
