#pragma once
// A sprite drawn for a world object: the sprite at its own size (pixels / pixels per unit) around
// the sprite's pivot at the node's origin, tinted, optionally mirrored. Sprite renderers are sorted
// by their own sort order (against canvases' sorting orders), then by drawing order.

#include <string>

#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite) : _sprite(std::move(sprite)) {}

    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    // Returns false (logged) when the scene has no sprite of that name; the renderer is then empty.
    bool SetSprite(const std::string& name);

    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    int SortingOrder() const { return _order; }
    void SetSortingOrder(int order) { _order = order; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool on) { _flipX = on; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool on) { _flipY = on; }

    // The sprite's rectangle in the node's space (empty without a sprite).
    Rect LocalBounds() const;

    bool Drawable() const override { return true; }
    bool OwnSortingOrder(int& order) const override {
        order = _order;
        return true;
    }
    void Draw(DrawContext& ctx, const DrawItem& item) override;

  private:
    SpritePtr _sprite;
    Color _color = Color::White();
    int _order = 0;
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace engine
