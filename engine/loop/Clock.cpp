/*
 * Turns readings of a time source into per-frame deltas and running totals. Each sample measures
 * from the stored previous reading, which the constructor and a rebase also set. The time scale is
 * applied as each delta is added, so changing it leaves the time already summed alone.
 */
#include "engine/loop/Clock.h"

#include <cmath>
#include <string>

#include "engine/log/PlatformLog.h"

namespace engine {

Clock::Clock(TimeSource& source) : _source(source), _lastMonotonic(source.Monotonic()) {
    _frame.unixTime = source.Unix();
}

void Clock::Rebase() {
    _lastMonotonic = _source.Monotonic();
}

void Clock::Sample() {
    const double now = _source.Monotonic();
    double raw = now - _lastMonotonic;
    if (!std::isfinite(raw) || raw < 0) {
        PlatformLog::Warning("Clock: refused frame delta " + std::to_string(raw) + ", counted as 0");
        raw = 0;
    }
    // Stored even after a refused delta: a jump from 10 back to 4 counts as 0, and a next reading
    // of 5 gives 1.
    _lastMonotonic = now;
    ++_frame.frame;
    _frame.unscaledDelta = raw;
    _frame.delta = raw * _timeScale;
    _frame.realTime += raw;
    _frame.time += _frame.delta;
    _frame.unixTime = _source.Unix();
}

void Clock::SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0) {
        PlatformLog::Warning("Clock: refused time scale " + std::to_string(scale));
        return;
    }
    _timeScale = scale;
}

}  // namespace engine
