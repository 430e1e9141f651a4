/*
 * Draws particles whose positions are in world space from a node that may be moving. OnAttach
 * hooks the emitter to the frame loop, which places it before its first start, and Draw later
 * turns each particle into a quad by going from world to node space and then to pixels.
 */
#include "vfx/EffectParticles.h"

#include "core/Entry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"

EffectParticles::EffectParticles(engine::EmitterSettings settings, std::uint32_t seed,
                                 engine::SpritePtr sprite)
    : _emitter(std::make_unique<engine::ParticleEmitter>(std::move(settings), std::mt19937(seed))),
      _sprite(std::move(sprite)) {}

void EffectParticles::OnAttach() {
    Entry* entry = Entry::Instance();
    // Without an Entry there is no loop to join, so the emitter is neither started nor attached
    // here.
    if (!entry) return;
    engine::Runtime* runtime = &entry->Runtime();
    // Before the particles step, the emitter moves to where the node is now; it starts on the
    // first frame, once whoever made the effect has put it in place.
    _follow = runtime->Loop().On(engine::FramePhase::Update, [this](const engine::FrameContext&) {
        _emitter->SetPosition(GetNode().LocalToWorld({0, 0}));
        if (!_started) {
            _started = true;
            _emitter->Start();
        }
    });
    _emitter->Attach(runtime->Loop(), engine::TimeStream::Scaled);
}

void EffectParticles::Draw(engine::DrawContext& ctx, const engine::DrawItem& item) {
    // `item.toPixels` is applied to node-space points, so world positions first go through the
    // inverse matrix; without this the node's own movement would be added to them twice.
    const engine::Affine toLocal = GetNode().WorldMatrix().Inverse();
    const engine::Texture* texture = _sprite ? _sprite->texture.get() : nullptr;
    engine::SourceRect source;
    if (_sprite)
        source = {static_cast<float>(_sprite->rect.x), static_cast<float>(_sprite->rect.y),
                  static_cast<float>(_sprite->rect.w), static_cast<float>(_sprite->rect.h)};
    for (const engine::Particle& p : _emitter->Particles()) {
        engine::Color color = p.color;
        color.a *= item.alpha;
        if (color.a <= 0 || p.size <= 0) continue;
        const engine::Vec2 c = toLocal.Apply(p.position);
        const float h = p.size / 2;
        // Size is taken in node units: size 10 centred on (0, 0) gives (-5, 5), (5, 5), (5, -5),
        // (-5, -5).
        const engine::Vec2 corners[4] = {
            item.toPixels.Apply({c.x - h, c.y + h}), item.toPixels.Apply({c.x + h, c.y + h}),
            item.toPixels.Apply({c.x + h, c.y - h}), item.toPixels.Apply({c.x - h, c.y - h})};
        ctx.renderer.DrawQuad(texture, source, corners, color);
    }
}
