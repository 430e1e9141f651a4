/*
 * Maps between output pixels, with y down from the top left, and reference units, with y up from
 * the centre. Scale fits the reference rectangle into the output, Extent and Offset build on it,
 * and the conversions use all three.
 */
#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The smaller ratio wins, so the whole reference fits: 540x960 in 1080x2160 gives min(2, 2.25) =
// 2.
float Viewport::Scale() const {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(static_cast<float>(output.width) / reference.x,
                    static_cast<float>(output.height) / reference.y);
}

Vec2 Viewport::Extent() const {
    const float s = Scale();
    if (!extend || s <= 0) return reference;
    // Never smaller than the reference: rounding must not shave the authored rectangle.
    return {std::max(reference.x, static_cast<float>(output.width) / s),
            std::max(reference.y, static_cast<float>(output.height) / s)};
}

// Centres the area: in that example 120 pixels stay free above and below, or none when extend
// raises the height to 1080 units.
Vec2 Viewport::Offset() const {
    const float s = Scale();
    const Vec2 e = Extent();
    return {(static_cast<float>(output.width) - e.x * s) * 0.5f,
            (static_cast<float>(output.height) - e.y * s) * 0.5f};
}

ClipRect Viewport::Area() const {
    const Vec2 o = Offset();
    const Vec2 e = Extent();
    const float s = Scale();
    // Edges are rounded, not sizes, so the area ends on its rounded far edge.
    const int x0 = static_cast<int>(std::lround(o.x)), y0 = static_cast<int>(std::lround(o.y));
    const int x1 = static_cast<int>(std::lround(o.x + e.x * s));
    const int y1 = static_cast<int>(std::lround(o.y + e.y * s));
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 Viewport::ToPixels(Vec2 ref) const {
    const float s = Scale();
    const Vec2 o = Offset();
    const Vec2 e = Extent();
    return {o.x + (ref.x + e.x * 0.5f) * s, o.y + (e.y * 0.5f - ref.y) * s};
}

// Inverse of ToPixels; needs a scale other than zero.
Vec2 Viewport::ToReference(Vec2 px) const {
    const float s = Scale();
    const Vec2 o = Offset();
    const Vec2 e = Extent();
    return {(px.x - o.x) / s - e.x * 0.5f, e.y * 0.5f - (px.y - o.y) / s};
}

bool Viewport::Contains(Vec2 px) const {
    const Vec2 r = ToReference(px);
    const Vec2 e = Extent();
    return std::abs(r.x) <= e.x * 0.5f && std::abs(r.y) <= e.y * 0.5f;
}

}  // namespace engine
