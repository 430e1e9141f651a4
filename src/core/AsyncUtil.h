#pragma once
// The static front of the shared routine host. Before each use it takes the registered AsyncTool;
// when there is none, the root object creates one named "Async Surogate" that lives as long as the
// root. Using the front with no root object is an invalid operation.

#include <functional>

#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"

class AsyncTool;

class AsyncUtil {
  public:
    // Runs `func` on the shared host; `onComplete` (if any) runs once, right after its last step.
    static engine::RoutineHandle Execute(engine::Routine func, std::function<void()> onComplete = {});
    // The same on the given host.
    static engine::RoutineHandle Execute(engine::Routine func, engine::RoutineHost& go,
                                         std::function<void()> onComplete = {});
    // Runs `func` once after `delay` seconds of scaled time, on the shared host.
    static engine::TimerHandle DelayerCall(std::function<void()> func, double delay);

    static AsyncTool& Tool();
};
