#pragma once
// The bouncing arrow that points at a tutorial's control. When created it fades the arrow image in
// over `animationTimeOffset` seconds, and every `animationTimeOffset` seconds (a repeating timer on
// real time, 999 times) it jumps: up by `animationCoordsOffset` in half of `animationTimeOffset`,
// then back down in the other half. Each jump runs between the height the arrow had when it was
// created and that height plus the offset, so a late frame never makes it drift. Destroying the
// arrow stops the timer and the jump.

#include <memory>

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

class UITutorialArrowTweener : public engine::Component {
  public:
    static constexpr int REPEATS = 999;

    // `arrow` (may be null) is the image faded in; it belongs to this node or a child of it.
    UITutorialArrowTweener(engine::Image* arrow, float animationTimeOffset, float animationCoordsOffset)
        : animationTimeOffset(animationTimeOffset),
          animationCoordsOffset(animationCoordsOffset),
          _arrow(arrow) {}
    ~UITutorialArrowTweener() override;

    const float animationTimeOffset;
    const float animationCoordsOffset;

    int Jumps() const { return _jumps; }
    bool IsRepeating() const { return _timer.IsAlive(); }

  protected:
    void OnAttach() override;

  private:
    void Jump();

    engine::Image* _arrow;
    std::unique_ptr<engine::RoutineHost> _host;
    engine::TimerHandle _timer;
    engine::Sequence _jump;
    float _baseY = 0;
    int _jumps = 0;
};
