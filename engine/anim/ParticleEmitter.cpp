/*
 * Simulates particles in closed form: each one stores its birth time and starting values, and its
 * current look is recomputed from its age. Start resets the emission clock and emits the burst.
 * Update advances the simulation clock, drops expired particles, refreshes the rest and then emits
 * those that have come due. Emit backdates births from _clock, so the clock must be advanced
 * first.
 */
#include "engine/anim/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
}

// Sorts here as well because settings may be built in code; ColorAt relies on keys ordered by
// time, also after edits through MutableSettings.
ParticleEmitter::ParticleEmitter(EmitterSettings settings, std::mt19937 random)
    : _settings(std::move(settings)), _random(std::move(random)) {
    std::stable_sort(_settings.colorOverLife.begin(), _settings.colorOverLife.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
}

float ParticleEmitter::Random01() {
    // 24 bits of the generator's output: the same floats on every platform for a given seed.
    return static_cast<float>(_random() >> 8) * (1.0f / 16777216.0f);
}

float ParticleEmitter::Draw(FloatRange range) {
    return range.min + (range.max - range.min) * Random01();
}

void ParticleEmitter::Start() {
    _emitting = true;
    _emitTime = 0;
    _emitted = 0;
    // Burst births do not count in _emitted, so they leave the rate schedule unshifted.
    for (int i = 0; i < _settings.burst; ++i) Emit(0);
}

Color ParticleEmitter::ColorAt(float t) const {
    const auto& keys = _settings.colorOverLife;
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    // The returns above leave t strictly between the first and last times, so next is neither
    // begin nor end.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ColorKey& k) { return v < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    return span > 0 ? Lerp(prev->color, next->color, (t - prev->time) / span) : prev->color;
}

void ParticleEmitter::Refresh(Particle& p) const {
    const auto age = static_cast<float>(_clock - p.birth);
    const float life = p.lifetime > 0 ? std::clamp(age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    p.age = age;
    p.position = p.origin + p.velocity * age + _settings.gravity * (0.5f * age * age);
    p.size = p.startSize * Lerp(1.0f, _settings.sizeEnd, life);
    p.rotation = p.startRotation + p.angularVelocity * age;
    p.color = p.startColor * ColorAt(life);
}

void ParticleEmitter::Emit(double age) {
    const EmitterSettings& s = _settings;
    Particle p;
    p.lifetime = Draw(s.lifetime);
    const float speed = Draw(s.speed);
    p.startSize = Draw(s.size);
    p.startRotation = Draw(s.rotation);
    p.angularVelocity = Draw(s.angularVelocity);
    p.startColor = s.startColor;
    // Drawn for point shapes too, and before the early returns below, so a birth consumes eight
    // numbers whether or not it is kept and later particles' draws do not shift.
    const float u = Random01();
    const float v = Random01();
    Vec2 offset;
    float angle = s.direction;
    switch (s.shape) {
        case EmissionShape::Point:
            break;
        case EmissionShape::Circle:
        case EmissionShape::CircleEdge: {
            const float around = u * 360.0f;
            // The square root spreads points evenly over the area: v = 0.25 gives half the radius,
            // which encloses a quarter of the disc.
            const float r = s.shape == EmissionShape::Circle ? s.radius * std::sqrt(v) : s.radius;
            offset = Vec2(std::cos(around * kDegrees), std::sin(around * kDegrees)) * r;
            angle = around;
            break;
        }
        case EmissionShape::Rect:
            offset = {(u - 0.5f) * s.width, (v - 0.5f) * s.height};
            break;
        case EmissionShape::RectEdge: {
            // Along the outline, counter-clockwise from the lower left corner.
            const float w = s.width, h = s.height;
            // A distance along the perimeter, reduced side by side in the conditions. For 120 x 80
            // and u = 0.6, d = 240 becomes 120, then 40, giving offset (20, 40) on the top edge.
            float d = u * 2 * (w + h);
            if (d < w) {
                offset = {-w / 2 + d, -h / 2}, angle = -90;
            } else if ((d -= w) < h) {
                offset = {w / 2, -h / 2 + d}, angle = 0;
            } else if ((d -= h) < w) {
                offset = {w / 2 - d, h / 2}, angle = 90;
            } else {
                d -= w;
                offset = {-w / 2, h / 2 - d}, angle = 180;
            }
            break;
        }
    }
    angle += (Random01() - 0.5f) * s.spread;
    if (!(age < p.lifetime)) return;  // born and dead within the same frame
    if (static_cast<int>(_particles.size()) >= s.maxParticles) return;
    p.velocity = Vec2(std::cos(angle * kDegrees), std::sin(angle * kDegrees)) * speed;
    p.origin = _position + offset;
    p.birth = _clock - age;
    Refresh(p);
    _particles.push_back(p);
    ++_born;
}

void ParticleEmitter::Update(double delta) {
    const double dt = std::isfinite(delta) && delta > 0 ? delta : 0.0;
    _clock += dt;
    // Expiring before emission frees places under maxParticles for this frame's births.
    std::erase_if(_particles, [this](const Particle& p) { return _clock - p.birth >= p.lifetime; });
    for (Particle& p : _particles) Refresh(p);
    if (!_emitting) return;
    const double end = _emitTime + dt;
    const double emitEnd =
        _settings.duration > 0 ? std::min(end, static_cast<double>(_settings.duration)) : end;
    if (_settings.rate > 0) {
        // The small tolerance absorbs rounding: ten steps of 0.1 sum to just under 1, and at rate
        // 10 the tenth birth would otherwise slip a frame.
        const auto due = static_cast<std::uint64_t>(std::floor(_settings.rate * emitEnd + 1e-9));
        while (_emitted < due) {
            ++_emitted;
            const double birth = static_cast<double>(_emitted) / _settings.rate;
            // Age runs to end, not emitEnd: with duration 1 and end 1.05, a birth at 1.0 is
            // already 0.05 old. The max covers a birth that the tolerance admits just after end.
            Emit(std::max(0.0, end - birth));
        }
    }
    _emitTime = end;
    if (_settings.duration > 0 && _emitTime >= _settings.duration) _emitting = false;
}

void ParticleEmitter::Attach(FrameLoop& loop, TimeStream stream, FramePhase phase) {
    _subscription = loop.On(phase, [this, stream](const FrameContext& ctx) { Update(ctx.Delta(stream)); });
}

}  // namespace engine
