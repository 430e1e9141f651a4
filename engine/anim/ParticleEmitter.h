#pragma once
// A particle emitter: code creates it from settings and a seeded random generator, starts it,
// stops it (no new particles; the live ones run out their lives) and destroys it with its owner.
// Update(delta) simulates one frame; Particles() are the live particles for a renderer to draw,
// oldest first.
//
// Simulation: while emitting, the k-th particle after a start is born at k / rate seconds
// (k = 1, 2, ...; a burst is born at the start itself), so the count over time does not depend on
// the frame rate, and a particle born inside a frame has already lived the rest of that frame.
// A particle's state is a function of its age (position = origin + velocity * age + gravity *
// age^2 / 2), so results do not depend on how time was cut into frames either. A particle dies in
// the update in which its age reaches its lifetime. Particles live in world space: moving the
// emitter moves where new ones are born, not the live ones. At max_particles, births are skipped.
// Random draws come only from the generator given to the emitter, in birth order: the same seed
// and the same updates give the same particles.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/anim/EmitterSettings.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Math.h"

namespace engine {

struct Particle {
    Vec2 position;
    float size = 0;
    Color color;
    float rotation = 0;  // degrees
    float age = 0;
    float lifetime = 0;
    // Fixed at birth.
    double birth = 0;  // on the emitter's clock
    Vec2 origin;
    Vec2 velocity;
    float startSize = 0;
    float startRotation = 0;
    float angularVelocity = 0;
    Color startColor;
};

class ParticleEmitter {
  public:
    ParticleEmitter(EmitterSettings settings, std::mt19937 random);
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    const EmitterSettings& Settings() const { return _settings; }
    // Takes effect for particles born from now on.
    EmitterSettings& MutableSettings() { return _settings; }
    void SetStartColor(Color color) { _settings.startColor = color; }

    Vec2 Position() const { return _position; }
    void SetPosition(Vec2 position) { _position = position; }

    // Starts (or restarts) emitting: the burst now, then particles at the rate.
    void Start();
    // Stops emitting; live particles go on until their lifetimes end.
    void Stop() { _emitting = false; }
    // Removes every live particle (emission is unchanged).
    void Clear() { _particles.clear(); }

    bool IsEmitting() const { return _emitting; }
    // Emitting or still showing particles.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Particles born since the emitter was made (skipped births not counted).
    std::uint64_t BornCount() const { return _born; }

    void Update(double delta);
    // Runs Update with each frame's delta of `stream` until Detach() or the emitter's end.
    void Attach(FrameLoop& loop, TimeStream stream = TimeStream::Scaled,
                FramePhase phase = FramePhase::Tweens);
    void Detach() { _subscription.Reset(); }

  private:
    float Random01();
    float Draw(FloatRange range);
    void Emit(double age);
    void Refresh(Particle& p) const;
    Color ColorAt(float lifeFraction) const;

    EmitterSettings _settings;
    std::mt19937 _random;
    Vec2 _position;
    std::vector<Particle> _particles;
    bool _emitting = false;
    double _clock = 0;           // seconds simulated since the emitter was made
    double _emitTime = 0;        // seconds of emission since the start
    std::uint64_t _emitted = 0;  // rate births since the start (including skipped ones)
    std::uint64_t _born = 0;
    FrameSubscription _subscription;
};

}  // namespace engine
