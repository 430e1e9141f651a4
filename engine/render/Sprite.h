#pragma once
// A sprite: a named rectangle of a texture, with the borders that a sliced image keeps unscaled and
// a pivot (used by sprite renderers). Sprites are shared and immutable once made.

#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(PixelRect, PixelRect) = default;
};

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // in texture pixels
    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    PixelRect rect;           // in texture pixels, origin at the top left
    SpriteBorder border;      // nine-slice borders
    Vec2 pivot{0.5f, 0.5f};   // normalised, (0, 0) = bottom left
    float pixelsPerUnit = 1;  // texture pixels per scene unit (sprite renderers)

    Vec2 Size() const { return {static_cast<float>(rect.w), static_cast<float>(rect.h)}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A sprite covering a whole texture.
SpritePtr MakeSprite(std::shared_ptr<Texture> texture, std::string name);

}  // namespace engine
