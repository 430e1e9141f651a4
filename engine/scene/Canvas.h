#pragma once
// A canvas on a node: with override sorting, its subtree is drawn (and hit) at its own sorting
// order instead of the enclosing canvas's. Higher orders are drawn later, over lower ones; within
// one order nodes keep drawing order. The scene's interface root carries a canvas of order 0.

#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
  public:
    bool OverrideSorting() const { return _override; }
    void SetOverrideSorting(bool on) { _override = on; }
    int SortingOrder() const { return _order; }
    // Sets the order and switches override sorting on.
    void SetSortingOrder(int order) { _order = order, _override = true; }

  private:
    bool _override = false;
    int _order = 0;
};

}  // namespace engine
