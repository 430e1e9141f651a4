#pragma once
// A button that shows and hides a panel ("open_list" on every click). SCALE: the panel grows to 1
// over ANIMATION_TIME (out-back) when shown and shrinks to 0 (in-back) and hides when hidden. MASK:
// the panel's fill runs to 1 over (1 - fill) x ANIMATION_TIME, or to 0 over fill x ANIMATION_TIME
// and then hides. The panel starts hidden, at scale or fill 0.

#include "match/ToggleMode.h"
#include "ui/UIButtonBase.h"

namespace engine {
class Node;
}

class UIGameWindowToggle : public UIButtonBase {
  public:
    static constexpr double ANIMATION_TIME = 0.5;

    void Setup(engine::Node* background, ToggleMode mode);
    void OnClick() override;
    bool IsShown() const { return _shown; }

  private:
    engine::Node* _background = nullptr;
    ToggleMode _mode = ToggleMode::SCALE;
    bool _shown = false;
};
