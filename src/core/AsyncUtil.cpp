/*
 * Starts routines and delayed calls on a given host or on the shared one, which is looked up anew
 * for each call.
 */
#include "core/AsyncUtil.h"

#include "core/AsyncTool.h"
#include "core/Entry.h"
#include "core/InvalidOperationException.h"

// A registered tool wins over the root object's. With neither, this throws, so only the Execute
// that takes its own host works that early.
AsyncTool& AsyncUtil::Tool() {
    if (auto* tool = AsyncTool::Registered()) return *tool;
    auto* entry = Entry::Instance();
    if (!entry) throw InvalidOperationException("AsyncUtil used before the root object exists");
    return entry->SharedAsyncTool();
}

engine::RoutineHandle AsyncUtil::Execute(engine::Routine func, std::function<void()> onComplete) {
    return Execute(std::move(func), Tool().Host(), std::move(onComplete));
}

engine::RoutineHandle AsyncUtil::Execute(engine::Routine func, engine::RoutineHost& go,
                                         std::function<void()> onComplete) {
    return go.Start(std::move(func), std::move(onComplete));
}

engine::TimerHandle AsyncUtil::DelayerCall(std::function<void()> func, double delay) {
    return Tool().Host().Delay(delay, std::move(func));
}
