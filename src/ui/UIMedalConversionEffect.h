#pragma once
// The medals a solved picture's time left turns into ("medal_conversion_effect"): the parts and
// flight of UIMedalEffect, with a count in between. Play shows "+0", then (0.5 s after the icon
// has arrived) counts to `convertAmount` over (conversionTime - 0.7) x 0.5 seconds, showing each
// counted value truncated ("{0}") and passing it to `onTick`, and then flies.
//
// The count: with A the amount, factor 1 below 10, otherwise 10; step = factor x 7 x time / A; the
// total grows by the step, with a pause of one frame's time x step after each, while it is below
// A - step; then A itself is shown, and after a second the count ends. An amount of 0 shows 0 at
// once.

#include "ui/UIMedalEffect.h"

class UIMedalConversionEffect : public UIMedalEffect {
  public:
    using Tick = std::function<void(float)>;

    void Play(int convertAmount, float conversionTime, Tick onTick, EndPosition endPosition,
              std::function<void()> onCompleteMove);
    engine::Routine Convert(int convertAmount, float time, Tick onTick);
    static float Step(int convertAmount, float time);

  private:
    engine::RoutineHandle _count;
};
