#pragma once
// One dot of a dot row: an empty dot with the found mark (`_image`) over it. SetFounded shows the
// mark growing in (alpha 0 -> 1 and scale 0 -> 1 over 0.5 s, out-back); Reset hides it at scale 1.

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

class UIDifferenceStatus : public engine::Component {
  public:
    static constexpr double FOUND_TIME = 0.5;

    void Setup(engine::Image* image) { _image = image; }
    void SetFounded();
    void Reset();
    bool IsFounded() const { return _founded; }

  private:
    engine::Image* _image = nullptr;
    bool _founded = false;
};
