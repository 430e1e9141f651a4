#pragma once
// An image: a sprite stretched over the node's rectangle and tinted by its colour. Without a sprite
// it draws its colour as a plain rectangle.
//
// Types: Simple (optionally keeping the sprite's aspect), Sliced (nine-slice by the sprite's borders,
// which shrink proportionally when the rectangle is smaller than they are; without rotation the
// slice edges fall on whole output pixels, so slices meet without gaps), Filled (only a part,
// `fillAmount` in [0, 1], is drawn):
//   Horizontal  origin 0 = from the left, 1 = from the right
//   Vertical    origin 0 = from the bottom, 1 = from the top
//   Radial90    around a corner: origin 0 = bottom left, 1 = top left, 2 = top right, 3 = bottom right
//   Radial180   around an edge's middle: origin 0 = bottom, 1 = left, 2 = top, 3 = right
//   Radial360   around the centre, starting at: origin 0 = bottom, 1 = right, 2 = top, 3 = left
// Radial fills sweep clockwise unless told otherwise.
//
// SetSprite(name) looks the sprite up in the scene's sprite registry; a missing one logs a
// not-found line naming it and leaves the image empty (it draws nothing until it gets a sprite).

#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  public:
    Image() = default;
    explicit Image(SpritePtr sprite) : _sprite(std::move(sprite)) {}

    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite), _spriteMissing = false; }
    // Returns false (logged) when the scene has no sprite of that name.
    bool SetSprite(const std::string& name);

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _clockwise; }
    void SetFillClockwise(bool on) { _clockwise = on; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool on) { _fillCenter = on; }
    // Makes the node's rectangle the sprite's size.
    void SetNativeSize();

    void Draw(DrawContext& ctx, const DrawItem& item) override;

  private:
    SpritePtr _sprite;
    bool _spriteMissing = false;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _clockwise = true;
    bool _preserveAspect = false;
    bool _fillCenter = true;
};

}  // namespace engine
