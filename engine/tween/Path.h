#pragma once
// Curves used by path tweens: uniform Catmull-Rom segments through points, and cubic Bézier curves.
// Work on any of Vec2, Vec3 (and float).

#include "engine/math/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

// The point at t in [0, 1] on the Catmull-Rom segment from p1 to p2 (p0 and p3 shape the tangents).
template <class V>
constexpr V CatmullRom(V p0, V p1, V p2, V p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

// The point at t in [0, 1] on the cubic Bézier curve from p0 to p3 with control points p1 and p2.
template <class V>
constexpr V CubicBezier(V p0, V p1, V p2, V p3, float t) {
    const float u = 1 - t;
    return (u * u * u) * p0 + (3 * u * u * t) * p1 + (3 * u * t * t) * p2 + (t * t * t) * p3;
}

}  // namespace engine
