/*
 * Draws a sprite as one textured quad, sized by its pixels per unit and placed around its pivot;
 * LocalBounds supplies the rectangle that Draw flips, transforms and tints.
 */
#include "engine/scene/SpriteRenderer.h"

#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

bool SpriteRenderer::SetSprite(const std::string& name) {
    Scene* scene = GetNode().GetScene();
    _sprite = scene ? scene->FindSprite(name) : nullptr;
    if (!scene) Scene::LogSpriteNotFound(name);
    return _sprite != nullptr;
}

Rect SpriteRenderer::LocalBounds() const {
    if (!_sprite) return {};
    // A sprite 200 pixels wide at 100 pixels per unit is 2 units wide; with a pivot of 0.5 it
    // spans -1 to 1.
    const Vec2 size = _sprite->Size() / _sprite->pixelsPerUnit;
    return {-_sprite->pivot.x * size.x, -_sprite->pivot.y * size.y, size.x, size.y};
}

void SpriteRenderer::Draw(DrawContext& ctx, const DrawItem& item) {
    if (!_sprite) return;
    Color color = _color;
    color.a *= item.alpha;
    if (color.a <= 0) return;
    const Rect r = LocalBounds();
    float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
    // Swapping the edges mirrors the image within the same rectangle, so an off-centre pivot does
    // not shift it.
    if (_flipX) std::swap(x0, x1);
    if (_flipY) std::swap(y0, y1);
    const Vec2 corners[4] = {item.toPixels.Apply({x0, y1}), item.toPixels.Apply({x1, y1}),
                             item.toPixels.Apply({x1, y0}), item.toPixels.Apply({x0, y0})};
    const auto& s = _sprite->rect;
    ctx.renderer.DrawQuad(
        _sprite->texture.get(),
        {static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.w), static_cast<float>(s.h)},
        corners, color);
}

}  // namespace engine
