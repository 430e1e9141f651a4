#pragma once
// A canvas group: an alpha that multiplies down the tree (groups inside groups multiply), whether
// its subtree blocks touches (when not, touches pass through to what lies behind), and whether it
// is interactable (when not, touches on its subtree are swallowed: they reach neither it nor what
// lies behind).

#include <algorithm>

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }
    bool BlocksRaycasts() const { return _blocks; }
    void SetBlocksRaycasts(bool on) { _blocks = on; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }

  private:
    float _alpha = 1;
    bool _blocks = true;
    bool _interactable = true;
};

}  // namespace engine
