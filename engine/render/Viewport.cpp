#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Viewport::Scale() const {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(static_cast<float>(output.width) / reference.x,
                    static_cast<float>(output.height) / reference.y);
}

Vec2 Viewport::Offset() const {
    const float s = Scale();
    return {(static_cast<float>(output.width) - reference.x * s) * 0.5f,
            (static_cast<float>(output.height) - reference.y * s) * 0.5f};
}

ClipRect Viewport::Area() const {
    const Vec2 o = Offset();
    const float s = Scale();
    const int x0 = static_cast<int>(std::lround(o.x)), y0 = static_cast<int>(std::lround(o.y));
    const int x1 = static_cast<int>(std::lround(o.x + reference.x * s));
    const int y1 = static_cast<int>(std::lround(o.y + reference.y * s));
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 Viewport::ToPixels(Vec2 ref) const {
    const float s = Scale();
    const Vec2 o = Offset();
    return {o.x + (ref.x + reference.x * 0.5f) * s, o.y + (reference.y * 0.5f - ref.y) * s};
}

Vec2 Viewport::ToReference(Vec2 px) const {
    const float s = Scale();
    const Vec2 o = Offset();
    return {(px.x - o.x) / s - reference.x * 0.5f, reference.y * 0.5f - (px.y - o.y) / s};
}

bool Viewport::Contains(Vec2 px) const {
    const Vec2 r = ToReference(px);
    return std::abs(r.x) <= reference.x * 0.5f && std::abs(r.y) <= reference.y * 0.5f;
}

}  // namespace engine
