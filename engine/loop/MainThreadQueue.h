#pragma once
// Actions handed to the main thread from any thread. Drain() runs once per frame on the main thread:
// it takes actions one at a time in the order they were posted, each under the lock, and runs each
// after releasing it, until the queue is empty. An action posted while the queue is being drained
// (by another thread or by an action itself) runs in the same drain; no action runs twice and none
// is lost. An action that throws is logged and the drain goes on.

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadQueue {
  public:
    void Post(std::function<void()> action);
    // Returns the number of actions run.
    int Drain();
    std::size_t Pending() const;

  private:
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _actions;
};

}  // namespace engine
