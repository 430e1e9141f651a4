/*
 * Joins a time source, clock, frame loop, scheduler and tweens, and hooks the scheduler and tweens
 * into the loop's phases. The source is either made here or borrowed from the caller. With a
 * manual source, each step advances time and then runs one frame on it.
 */
#include "engine/runtime/Runtime.h"

#include <stdexcept>

namespace engine {
namespace {
std::unique_ptr<TimeSource> MakeSource(Runtime::ClockKind kind) {
    if (kind == Runtime::Manual) return std::make_unique<ManualTimeSource>();
    return std::make_unique<SystemTimeSource>();
}
}  // namespace

Runtime::Runtime(ClockKind kind)
    : _ownedSource(MakeSource(kind)),
      _source(_ownedSource.get()),
      _clock(*_source),
      _loop(_clock),
      _scheduler(_clock) {
    _routines = _loop.On(FramePhase::Routines, [this](const FrameContext&) { _scheduler.Update(); });
    _tweenStep = _loop.On(FramePhase::Tweens, [this](const FrameContext& frame) { _tweens.Update(frame); });
    _endOfFrame = _loop.On(FramePhase::EndOfFrame, [this](const FrameContext&) { _scheduler.EndOfFrame(); });
}

// Only a pointer to the source is kept, so the caller's object must outlive the Runtime.
Runtime::Runtime(TimeSource& source) : _source(&source), _clock(source), _loop(_clock), _scheduler(_clock) {
    _routines = _loop.On(FramePhase::Routines, [this](const FrameContext&) { _scheduler.Update(); });
    _tweenStep = _loop.On(FramePhase::Tweens, [this](const FrameContext& frame) { _tweens.Update(frame); });
    _endOfFrame = _loop.On(FramePhase::EndOfFrame, [this](const FrameContext&) { _scheduler.EndOfFrame(); });
}

Runtime::~Runtime() = default;

void Runtime::Step(double seconds) {
    auto* manual = ManualTime();
    if (!manual) throw std::logic_error("Runtime::Step needs a manual clock");
    manual->Advance(seconds);
    RunFrame();
}

void Runtime::StepFor(double seconds, double frameSeconds) {
    if (frameSeconds <= 0) frameSeconds = 1.0 / 60;
    double left = seconds;
    // StepFor(0.05, 0.02) runs frames of 0.02, 0.02 and 0.01. The small threshold keeps a rounding
    // remainder from adding another frame, and a zero or negative duration runs none.
    while (left > 1e-12) {
        const double dt = left < frameSeconds ? left : frameSeconds;
        Step(dt);
        left -= dt;
    }
}

}  // namespace engine
