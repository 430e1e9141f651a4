#pragma once
// The particles of an effect, drawn by the effect's node: an emitter that follows the node (new
// particles are born where the node is; live ones stay where they were born, so a moving effect
// leaves a trail) and draws each live particle as its sprite (a soft dot without one), tinted by
// the particle's colour. Started on attach; simulated on the scaled clock; dies with the node.

#include <memory>
#include <random>

#include "engine/anim/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

class EffectParticles : public engine::Component {
  public:
    EffectParticles(engine::EmitterSettings settings, std::uint32_t seed, engine::SpritePtr sprite);

    engine::ParticleEmitter& Emitter() { return *_emitter; }
    void OnAttach() override;
    bool Drawable() const override { return true; }
    void Draw(engine::DrawContext& ctx, const engine::DrawItem& item) override;

  private:
    std::unique_ptr<engine::ParticleEmitter> _emitter;
    engine::SpritePtr _sprite;
    engine::FrameSubscription _follow;
    bool _started = false;
};
