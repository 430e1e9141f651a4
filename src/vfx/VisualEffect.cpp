/*
 * Passes tinting to the emitter and removal to the node, leaving the stored `color` unchanged.
 */
#include "vfx/VisualEffect.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/scene/Node.h"

void VisualEffect::SetColor(engine::Color value) {
    if (_particles) _particles->SetStartColor(value);
}

void VisualEffect::RemoveEffect() {
    GetNode().Destroy();
}
