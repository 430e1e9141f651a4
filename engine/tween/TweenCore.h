#pragma once
// Internal to the tween module: the state and stepping of one tween. Not included outside engine/tween.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

class TweenCore {
  public:
    virtual ~TweenCore() = default;

    // Settings.
    double duration = 0;  // one loop
    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    TimeStream stream = TimeStream::Scaled;
    bool relative = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // State.
    TweenCore* parent = nullptr;  // the sequence driving this tween
    double position = 0;          // time since creation, the delay included
    int completedLoops = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;

    double PlayLength() const;
    double FullDuration() const { return delay + PlayLength(); }
    TweenCore& Root();
    bool Ended() { return Root().killed || Root().completed; }
    // Killed itself or through an enclosing sequence.
    bool Stopped() const;

    // Top-level step: moves the time by dt. Errors are logged and kill the tween.
    void Advance(double dt);
    // Moves to a position (time since creation) and applies the value there, running the callbacks
    // passed on the way.
    void GotoPosition(double pos);
    // Back to before the start: start values applied, callbacks armed again (restart loops).
    void Rewind();
    // Jumps to the end (an endless loop: the end of the current loop).
    void Complete();
    // See TweenHandle::Kill. May run callbacks (complete = true); throws what they throw.
    void Kill(bool complete);
    // Kill with errors caught and logged.
    void KillGuarded(bool complete);

  protected:
    // Reads start values; runs once, when the delay is first over.
    virtual void Begin() {}
    // Applies the value at `cycleTime` in loop `cycle`; `backward`: the time moved back.
    virtual void Render(double cycleTime, std::int64_t cycle, bool backward) = 0;
    virtual void ResetCycles() {}

    bool Reversed(std::int64_t cycle) const { return loopType == LoopType::Yoyo && (cycle & 1) != 0; }
    // The eased progress in [0, 1] (beyond for overshooting eases) at a time in a loop.
    float Progress(double cycleTime, std::int64_t cycle) const;

  private:
    void GotoImpl(double pos);
    bool Fire(const std::function<void()>& action);

    bool _busy = false;
    bool _completing = false;
    bool _completeAfter = false;
};

// Runs an action at its start; zero length (callbacks of sequences, delayed calls).
class CallbackCore final : public TweenCore {
  protected:
    void Render(double, std::int64_t, bool) override {}
};

class SequenceCore final : public TweenCore {
  public:
    struct Item {
        double start;
        std::shared_ptr<TweenCore> core;
    };

    // Places a tween at `at`; false (with a warning) when it cannot be placed.
    bool Place(double at, const std::shared_ptr<TweenCore>& child, const char* operation);
    void ShiftAll(double seconds);

    std::vector<Item> items;
    double lastStart = 0;

  protected:
    void Render(double cycleTime, std::int64_t cycle, bool backward) override;
    void ResetCycles() override;

  private:
    void Drive(double local);

    std::int64_t _renderedCycle = -1;
    double _driveLast = 0;
};

}  // namespace engine::detail
