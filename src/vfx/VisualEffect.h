#pragma once
// The bookkeeping of one spawned effect, on the effect's root node: its uid, record, spawn time,
// position and colour. Effect-specific behaviour lives in further components of the template.

#include <memory>

#include "data/VisualEffectResourceData.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class ParticleEmitter;
}

class VisualEffect : public engine::Component {
  public:
    int Uid = 0;
    std::shared_ptr<const VisualEffectResourceData> Data;
    // Game time of creation.
    double StartTimestamp = 0;
    engine::Vec3 Position;
    // The colour given at spawn; applied only by SetColor.
    engine::Color color;

    // The particle system the effect's behaviour runs, if any (SetColor tints it).
    void SetParticleSystem(engine::ParticleEmitter* particles) { _particles = particles; }
    engine::ParticleEmitter* ParticleSystem() const { return _particles; }

    // The start colour of the effect's particle system becomes `value` (nothing without one).
    void SetColor(engine::Color value);
    // Destroys the effect's node.
    void RemoveEffect();

  private:
    engine::ParticleEmitter* _particles = nullptr;
};
