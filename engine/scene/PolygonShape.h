#pragma once
// A polygon touch shape: the node catches touches inside the polygon (points in the node's space,
// plus an offset) instead of inside its rectangle. Works on interface nodes and on world objects
// (for example over a sprite renderer, whose sort order it then shares).

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class PolygonShape : public Component {
  public:
    PolygonShape() = default;
    explicit PolygonShape(std::vector<Vec2> points) : _points(std::move(points)) {}

    const std::vector<Vec2>& Points() const { return _points; }
    void SetPoints(std::vector<Vec2> points) { _points = std::move(points); }
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset) { _offset = offset; }

    // Point in the node's space; even-odd rule, fewer than three points contain nothing.
    bool ContainsLocal(Vec2 p) const;
    bool ContainsWorld(Vec2 world) const;

  private:
    std::vector<Vec2> _points;
    Vec2 _offset;
};

}  // namespace engine
