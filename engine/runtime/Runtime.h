#pragma once
// One frame loop with everything that hangs off it: the time source, the clock, the scheduler of
// routines and timers, the tween manager and the main-thread queue. The client builds one on the
// system clock; tests build one on a manual clock and step it by hand:
//
//   engine::Runtime rt(engine::Runtime::Manual);
//   rt.Step(0.5);   // advances the clock by 0.5 s and runs one frame
//
// The tween manager is stepped in the Tweens phase. Other engine services (input, network,
// rendering) subscribe to the loop's phases.

#include <memory>

#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/TimeSource.h"
#include "engine/routine/Scheduler.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Runtime {
  public:
    enum ClockKind { System, Manual };

    explicit Runtime(ClockKind kind = System);
    // Runs on a source that the caller owns and keeps alive.
    explicit Runtime(TimeSource& source);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    TimeSource& Time() { return *_source; }
    // The manual source, or null on a system clock.
    ManualTimeSource* ManualTime() { return dynamic_cast<ManualTimeSource*>(_source); }
    Clock& GetClock() { return _clock; }
    FrameLoop& Loop() { return _loop; }
    Scheduler& Routines() { return _scheduler; }
    TweenManager& Tweens() { return _tweens; }
    MainThreadQueue& MainThread() { return _loop.Queue(); }
    const FrameContext& Frame() const { return _clock.Frame(); }

    // Runs one frame.
    void RunFrame() { _loop.RunFrame(); }
    // Manual clocks only: advances time by `seconds`, then runs one frame.
    void Step(double seconds);
    // Manual clocks only: runs frames of `frameSeconds` until `seconds` have passed.
    void StepFor(double seconds, double frameSeconds = 1.0 / 60);

  private:
    std::unique_ptr<TimeSource> _ownedSource;
    TimeSource* _source;
    Clock _clock;
    FrameLoop _loop;
    Scheduler _scheduler;
    TweenManager _tweens;
    FrameSubscription _routines;
    FrameSubscription _tweenStep;
    FrameSubscription _endOfFrame;
};

}  // namespace engine
