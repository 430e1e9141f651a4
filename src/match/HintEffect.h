#pragma once
// The hint marker ("hint_effect"): it flies from the hint button to a difference and circles it
// until the effect is removed (when the difference is found, or with the match).
//
// Areas are world rectangles (centre and size). The marked area is the target's size x
// SIZE_FACTOR (offset_x, offset_y); the marker runs its outline counter-clockwise from the upper
// right corner, each side taking its length ratio x cycledAnimationSpeed: a square takes
// cycledAnimationSpeed per side, the long sides of an area twice as wide as high twice as long as
// the short ones. Move flies first along a Catmull-Rom curve through the start, a point beside the
// midpoint away from the target, and the target's upper right corner, in flightSpeed seconds.
// Playing sets the effect's particle lifetime to PARTICLE_LIFETIME (a longer trail). The motion
// belongs to the marker and stops when it is destroyed.
//
// A marker that follows a node (Follow) circles that node's rectangle as it stands at each step,
// so it stays on its difference while the picture is zoomed or panned; the flight's arrival and
// the circling use the node's rectangle of the moment, and the marker keeps inside the rectangle
// that clips the node (its nearest RectMask), so a difference zoomed out of sight is pointed at
// from the edge of its frame. Without the node (or once it is gone) the last rectangle is kept.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

class HintEffect : public engine::Component {
  public:
    static constexpr float SIZE_FACTOR = 0.8f;
    static constexpr float PARTICLE_LIFETIME = 3;

    struct Area {
        engine::Vec2 position;  // centre, world
        engine::Vec2 size;      // world
    };
    // The world rectangle of a node's layout rectangle.
    static Area Of(const engine::Node& node);

    float offset_x = 0;
    float offset_y = 0;
    float cycledAnimationSpeed = 0.5f;
    float flightSpeed = 0.75f;

    ~HintEffect() override;
    void Move(Area from, Area to);
    void Play(Area target);
    void Follow(engine::Node& target);

    // The circling's side times: horizontal, vertical.
    engine::Vec2 SideTimes() const;
    bool IsCircling() const { return _circling; }

  private:
    void SetOffsets(const Area& target);
    void Circle();
    // Puts the marker at a point of the marked area: (0, 0) its lower left, (1, 1) its upper right.
    void Place(engine::Vec2 fraction);
    Area CurrentArea();
    Area _area;
    engine::NodeRef _target;
    engine::Sequence _sequence;
    engine::Tween _flight;
    bool _circling = false;
};
