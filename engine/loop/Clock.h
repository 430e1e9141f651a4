#pragma once
// The frame clock. Sampled once at the start of every frame; everything that runs during the frame
// reads the same FrameContext.
//
// - delta: scaled seconds since the previous frame (unscaledDelta * time scale).
// - time: scaled game time, the sum of the scaled deltas.
// - realTime / unscaledDelta: the same without the time scale (interface timers follow these).
// - unixTime: the wall clock in seconds since 1970 (UTC), as sampled for this frame.
// - frame: the index of the frame, counting from 1 (0 before the first frame).
//
// The first frame's delta is the time since the clock was made or last rebased (the frame loop
// rebases when Run starts, so start-up work does not count as a frame). A delta that comes out negative,
// infinite or NaN (a source that jumped back, a broken source) is refused with a warning and counted as 0.

#include <cstdint>

#include "engine/loop/TimeSource.h"

namespace engine {

enum class TimeStream { Scaled, Real };

struct FrameContext {
    double delta = 0;
    double unscaledDelta = 0;
    double time = 0;
    double realTime = 0;
    double unixTime = 0;
    std::uint64_t frame = 0;

    double Now(TimeStream stream) const { return stream == TimeStream::Scaled ? time : realTime; }
    double Delta(TimeStream stream) const { return stream == TimeStream::Scaled ? delta : unscaledDelta; }
};

class Clock {
  public:
    explicit Clock(TimeSource& source);

    // Starts a new frame: reads the source and fills the frame context.
    void Sample();
    // Time passed until now does not count towards the next frame's delta.
    void Rebase();

    const FrameContext& Frame() const { return _frame; }
    TimeSource& Source() const { return _source; }

    double TimeScale() const { return _timeScale; }
    // A negative or non-finite scale is refused with a warning.
    void SetTimeScale(double scale);

    // Unix time read from the source now, between frames (for code that must stamp an event).
    double UnixNow() const { return _source.Unix(); }

  private:
    TimeSource& _source;
    FrameContext _frame;
    double _timeScale = 1.0;
    double _lastMonotonic = 0;
};

}  // namespace engine
