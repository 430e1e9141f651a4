#pragma once
// A pop-in for a window or popup body. Initialize records the body's rectangle and size;
// PlayAnimation(Showing) scales it 0 -> 0.8 -> 1.05 -> 1.0, 0.15 s each, on real time. The other
// animation types do nothing.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/UIAnimationType.h"

class UIAnimation : public engine::Component {
  public:
    static constexpr double STEP_TIME = 0.15;

    void Initialize();
    void PlayAnimation(UIAnimationType type);

    engine::Vec2 InitialSize() const { return _size; }
    bool IsPlaying() const { return _sequence.IsActive(); }

  private:
    engine::Vec2 _anchoredPosition;
    engine::Vec2 _size;
    engine::Sequence _sequence;
};
