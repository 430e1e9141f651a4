#pragma once
// One star of a rating row: a lit and an unlit image and a button. Init makes the button play
// "tap_click" and then call `callback`; SetStar shows exactly one of the two images.

#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class Node;
}
class SimpleButton;

class UIStarItem : public engine::Component {
  public:
    void Setup(engine::Node* fill, engine::Node* empty, SimpleButton* starButton) {
        fillStar = fill, emptyStar = empty, button = starButton;
    }
    void Init(std::function<void()> callback, bool fill);
    void SetStar(bool fill);
    bool IsLit() const;

    engine::Node* fillStar = nullptr;
    engine::Node* emptyStar = nullptr;
    SimpleButton* button = nullptr;
};
