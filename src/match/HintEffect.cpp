/*
 * Moves a marker node with tweens, first along a flight path and then round and round a rectangle.
 * Move ends by calling Play, which sets the starting state and enters Circle; Circle restarts
 * itself from its own completion callback. Place turns each tween step into a position, reading
 * the rectangle through CurrentArea, so a followed node is measured again at every step.
 */
#include "match/HintEffect.h"

#include <algorithm>

#include "engine/anim/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"
#include "vfx/VisualEffect.h"

HintEffect::Area HintEffect::Of(const engine::Node& node) {
    const engine::Rect r = node.LocalRect();
    const engine::Vec2 a = node.LocalToWorld({r.x, r.y});
    const engine::Vec2 b = node.LocalToWorld({r.x + r.w, r.y + r.h});
    // The absolute values keep the size positive when a mirrored node swaps its corners.
    return {{(a.x + b.x) / 2, (a.y + b.y) / 2}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

HintEffect::~HintEffect() {
    // The tween callbacks capture this, so neither may outlive the component.
    _sequence.Kill();
    _flight.Kill();
}

void HintEffect::SetOffsets(const Area& target) {
    offset_x = target.size.x * SIZE_FACTOR;
    offset_y = target.size.y * SIZE_FACTOR;
}

engine::Vec2 HintEffect::SideTimes() const {
    // The shorter side keeps factor 1: a 200 x 100 target gives offsets 160 and 80, so kx is 2 and
    // the times are 1 and 0.5 seconds. A zero offset falls back to 1 instead of dividing by zero.
    const float kx = offset_x > offset_y && offset_y > 0 ? offset_x / offset_y : 1;
    const float ky = offset_x < offset_y && offset_x > 0 ? offset_y / offset_x : 1;
    return {kx * cycledAnimationSpeed, ky * cycledAnimationSpeed};
}

void HintEffect::Follow(engine::Node& target) {
    _target = target.Ref();
}

HintEffect::Area HintEffect::CurrentArea() {
    if (const engine::Node* target = _target.Get()) _area = Of(*target);
    return _area;
}

void HintEffect::Play(Area target) {
    engine::Node& node = GetNode();
    if (auto* effect = node.GetComponent<VisualEffect>(); effect && effect->ParticleSystem())
        effect->ParticleSystem()->MutableSettings().lifetime = PARTICLE_LIFETIME;
    // Only a fallback: CurrentArea overwrites it while a followed node exists.
    _area = target;
    SetOffsets(CurrentArea());
    Place({1, 1});
    _circling = true;
    Circle();
}

void HintEffect::Place(engine::Vec2 fraction) {
    engine::Node& node = GetNode();
    const Area area = CurrentArea();
    const engine::Vec2 marked = area.size * SIZE_FACTOR;
    // For a 200 x 100 area centred on the origin, fraction (1, 1) gives (80, 40).
    engine::Vec2 at = area.position + (fraction - engine::Vec2{0.5f, 0.5f}) * marked;
    if (const engine::Node* target = _target.Get())
        for (const engine::Node* n = target->Parent(); n; n = n->Parent())
            if (n->MaskComponent()) {
                const engine::Rect clip = n->WorldRect();
                at = {std::clamp(at.x, clip.x, clip.x + clip.w), std::clamp(at.y, clip.y, clip.y + clip.h)};
                break;
            }
    node.SetPosition(engine::Vec3{at.x, at.y, node.Position().z});
}

void HintEffect::Circle() {
    engine::Node& node = GetNode();
    // The offsets date from the last Play or Move, so zooming changes the path but not the time
    // per side.
    const engine::Vec2 t = SideTimes();
    engine::TweenManager& tweens = UIServices::Tweens();
    // Counter-clockwise from the upper right corner; each side is placed on the area as it stands
    // at that step, so the marker keeps to a difference that is zoomed or moved.
    static constexpr engine::Vec2 CORNERS[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}};
    auto side = [&](int i, double time) {
        const engine::Vec2 a = CORNERS[i], b = CORNERS[i + 1];
        return tweens.FromTo<float>([this, a, b](float k) { Place(a + (b - a) * k); }, 0.0f, 1.0f, time)
            .SetEase(engine::Ease::Linear);
    };
    // Each round starts afresh from the corner, so the loop never jumps between rounds.
    _sequence.Kill();
    _sequence = tweens.CreateSequence()
                    .Append(side(0, t.x))
                    .Append(side(1, t.y))
                    .Append(side(2, t.x))
                    .Append(side(3, t.y))
                    .SetOwner(engine::TweensOf(node))
                    .OnComplete([this] { Circle(); });
}

void HintEffect::Move(Area from, Area to) {
    engine::Node& node = GetNode();
    SetOffsets(to);
    const float z = node.Position().z;
    const engine::Vec2 m = (from.position + to.position) * 0.5f;
    // Flying from x 0 to x 100, m.x is 50 and this point lies at 25.
    const engine::Vec2 beside{m.x - (to.position.x - m.x) / 2, m.y};
    // The same point as Place({1, 1}) on an unchanged, unclipped area, so circling begins where
    // the flight ends.
    const engine::Vec2 corner = to.position + engine::Vec2{offset_x / 2, offset_y / 2};
    node.SetPosition(engine::Vec3{from.position.x, from.position.y, z});
    // A running circle would also set the position and pull the marker off its flight.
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
