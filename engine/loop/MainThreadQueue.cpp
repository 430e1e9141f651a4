/*
 * A mutex-guarded deque passes callables from posting threads to the draining one, which moves
 * each out under the lock and runs it unlocked, so an action may post more without deadlocking.
 */
#include "engine/loop/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/log/PlatformLog.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> action) {
    // Calling an empty std::function would throw, so it is dropped here.
    if (!action) return;
    std::lock_guard lock(_mutex);
    _actions.push_back(std::move(action));
}

int MainThreadQueue::Drain() {
    int ran = 0;
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(_mutex);
            if (_actions.empty()) break;
            action = std::move(_actions.front());
            _actions.pop_front();
        }
        // Counted before the call, so an action that throws is included.
        ++ran;
        try {
            action();
        } catch (const std::exception& e) {
            PlatformLog::Error(std::string("Main-thread action failed: ") + e.what());
        } catch (...) {
            PlatformLog::Error("Main-thread action failed with an unknown exception");
        }
    }
    return ran;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _actions.size();
}

}  // namespace engine
