/*
 * Reads the standard steady and system clocks for real time, and steps two stored values together
 * for manual time.
 */
#include "engine/loop/TimeSource.h"

#include <chrono>
#include <thread>

namespace engine {

double SystemTimeSource::Monotonic() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemTimeSource::Unix() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void SystemTimeSource::Sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void ManualTimeSource::Advance(double seconds) {
    // Written as a negation so that NaN is turned away too, which a test for `seconds <= 0` would
    // let through.
    if (!(seconds > 0)) return;
    _monotonic.store(_monotonic.load() + seconds);
    _unix.store(_unix.load() + seconds);
}

}  // namespace engine
