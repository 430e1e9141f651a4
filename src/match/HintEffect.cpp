/*
 * Drives the marker's node with tweens. Move runs one flight whose completion calls Play; Play
 * puts the node on the corner of the marked area and starts Circle, which builds a four-side
 * sequence anew whenever the last one completes. The corner, the sides and their times derive from
 * offset_x and offset_y, so SetOffsets has to run before them.
 */
#include "match/HintEffect.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"
#include "vfx/VisualEffect.h"

HintEffect::Area HintEffect::Of(const engine::Node& node) {
    // Two opposite corners go to world space, so the node's scale is included; abs keeps the size
    // positive for a mirrored node.
    const engine::Rect r = node.LocalRect();
    const engine::Vec2 a = node.LocalToWorld({r.x, r.y});
    const engine::Vec2 b = node.LocalToWorld({r.x + r.w, r.y + r.h});
    return {{(a.x + b.x) / 2, (a.y + b.y) / 2}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

HintEffect::~HintEffect() {
    // The completion callbacks of both tweens capture this, so neither may outlive the component.
    _sequence.Kill();
    _flight.Kill();
}

void HintEffect::SetOffsets(const Area& target) {
    offset_x = target.size.x * SIZE_FACTOR;
    offset_y = target.size.y * SIZE_FACTOR;
}

engine::Vec2 HintEffect::SideTimes() const {
    // Offsets of 80 x 40 give kx = 2 and ky = 1, so 1 s and 0.5 s at the default speed. The > 0
    // tests prevent a division by zero.
    const float kx = offset_x > offset_y && offset_y > 0 ? offset_x / offset_y : 1;
    const float ky = offset_x < offset_y && offset_x > 0 ? offset_y / offset_x : 1;
    return {kx * cycledAnimationSpeed, ky * cycledAnimationSpeed};
}

void HintEffect::Play(Area target) {
    engine::Node& node = GetNode();
    if (auto* effect = node.GetComponent<VisualEffect>(); effect && effect->ParticleSystem())
        effect->ParticleSystem()->MutableSettings().lifetime = PARTICLE_LIFETIME;
    SetOffsets(target);
    const engine::Vec2 corner = target.position + engine::Vec2{offset_x / 2, offset_y / 2};
    const float z = node.Position().z;
    node.SetPosition(engine::Vec3{corner.x, corner.y, z});
    _circling = true;
    Circle(corner);
}

void HintEffect::Circle(engine::Vec2 corner) {
    engine::Node& node = GetNode();
    const float z = node.Position().z;
    const engine::Vec2 t = SideTimes();
    engine::TweenManager& tweens = UIServices::Tweens();
    auto to = [&](float x, float y, double time) {
        return engine::TweenPosition(tweens, node, {x, y, z}, time).SetEase(engine::Ease::Linear);
    };
    const float left = corner.x - offset_x, bottom = corner.y - offset_y;
    // Each round starts afresh from the corner, so the loop never jumps between rounds.
    _sequence.Kill();
    _sequence = tweens.CreateSequence()
                    .Append(to(left, corner.y, t.x))
                    .Append(to(left, bottom, t.y))
                    .Append(to(corner.x, bottom, t.x))
                    .Append(to(corner.x, corner.y, t.y))
                    .SetOwner(engine::TweensOf(node))
                    .OnComplete([this, corner] { Circle(corner); });
}

void HintEffect::Move(Area from, Area to) {
    engine::Node& node = GetNode();
    SetOffsets(to);
    const float z = node.Position().z;
    const engine::Vec2 m = (from.position + to.position) * 0.5f;
    // From x = 0 to x = 100, m.x is 50 and beside.x is 25; y stays at the midpoint.
    const engine::Vec2 beside{m.x - (to.position.x - m.x) / 2, m.y};
    const engine::Vec2 corner = to.position + engine::Vec2{offset_x / 2, offset_y / 2};
    node.SetPosition(engine::Vec3{from.position.x, from.position.y, z});
    // A round still running would move the same node as the flight.
    _sequence.Kill();
    _circling = false;
    _flight.Kill();
    _flight = engine::TweenPath(
                  UIServices::Tweens(), node,
                  {{from.position.x, from.position.y, z}, {beside.x, beside.y, z}, {corner.x, corner.y, z}},
                  flightSpeed)
                  .SetEase(engine::Ease::Linear)
                  .SetOwner(engine::TweensOf(node))
                  .OnComplete([this, to] { Play(to); });
}
