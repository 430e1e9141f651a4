#pragma once
// The base of the interface's drawn widgets (images, texts): a colour and whether the widget is a
// touch target (its rectangle, or the node's polygon shape when it has one, catches touches).

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component {
  public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    bool Drawable() const override { return true; }

  private:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace engine
