/*
 * Hit-tests a point against a polygon by counting edge crossings; world points are first converted
 * to the node's space.
 */
#include "engine/scene/PolygonShape.h"

#include "engine/scene/Node.h"

namespace engine {

bool PolygonShape::ContainsLocal(Vec2 p) const {
    const std::size_t n = _points.size();
    if (n < 3) return false;
    p -= _offset;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = _points[i], b = _points[j];
        // The first test rejects horizontal edges, so the division cannot be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool PolygonShape::ContainsWorld(Vec2 world) const {
    return ContainsLocal(GetNode().WorldToLocal(world));
}

}  // namespace engine
