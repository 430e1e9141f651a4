#pragma once
// A button drawn by an image on its own node (looked up once and kept).

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/UIButtonBase.h"

class UImageButton : public UIButtonBase {
  public:
    engine::Image* image() const {
        if (!_image) _image = GetNode().GetComponent<engine::Image>();
        return _image;
    }

  private:
    mutable engine::Image* _image = nullptr;
};
