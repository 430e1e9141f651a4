/*
 * Links coroutines into chains and records what each chain waits for. Awaiting a child makes it
 * the task's leaf, and the child's end moves the leaf back to the parent. A wait writes its kind,
 * due time and frame into that task, where the scheduler reads them to decide when to resume.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/Scheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_h) _h.destroy();
        _h = std::exchange(other._h, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

// Returning the child's handle starts it within the parent's current step. The leaf moves too, so
// the scheduler later resumes the child and not the parent.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& promise = child.promise();
    promise.continuation = parent;
    promise.task = parent.promise().task;
    if (promise.task) promise.task->leaf = child;
    return child;
}

void Routine::ChildAwaiter::await_resume() {
    if (child && child.promise().exception) {
        auto e = child.promise().exception;
        child.promise().exception = nullptr;
        std::rethrow_exception(e);
    }
}

// The awaiter sits in the parent's frame, so destroying a root frees the chain of children below
// it.
Routine::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();
}

// A root has no continuation: the no-op handle returns control to Scheduler::Resume, which then
// finds the root done.
std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& promise = h.promise();
    if (promise.continuation) {
        if (promise.task) promise.task->leaf = promise.continuation;
        return promise.continuation;
    }
    return std::noop_coroutine();
}

OwnedRoutine& OwnedRoutine::operator=(OwnedRoutine&& other) noexcept {
    if (this != &other) {
        _handle.Kill();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

// A pending kill already counts as ended, though the current step may still be running.
bool RoutineHandle::IsRunning() const {
    auto c = _control.lock();
    return c && c->task && !c->task->dead && !c->task->killRequested;
}

void RoutineHandle::Kill() const {
    auto c = _control.lock();
    if (c && c->task && c->scheduler) c->scheduler->Kill(c->task);
}

bool WaitAwaiter::await_ready() const {
    if (kind == Kind::Condition) return !condition || condition();
    return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    detail::Task* task = h.promise().task;
    if (!task) return;  // a routine that is not on a scheduler never resumes
    const FrameContext& ctx = task->scheduler->Frame();
    task->leaf = h;
    task->waitKind = kind;
    task->stream = stream;
    // Seconds(0.5) begun at time 2.0 gives 2.5. Only timed waits are judged by this value.
    task->until = ctx.Now(stream) + seconds;
    task->suspendFrame = ctx.frame;
    task->suspendedAtEnd = task->scheduler->InEndOfFrame();
    task->condition = condition;
}

namespace Wait {
WaitAwaiter NextFrame() {
    return {WaitAwaiter::Kind::NextFrame};
}
WaitAwaiter EndOfFrame() {
    return {WaitAwaiter::Kind::EndOfFrame};
}
WaitAwaiter Seconds(double seconds) {
    return {WaitAwaiter::Kind::Time, TimeStream::Scaled, seconds};
}
WaitAwaiter RealSeconds(double seconds) {
    return {WaitAwaiter::Kind::Time, TimeStream::Real, seconds};
}
WaitAwaiter Until(std::function<bool()> condition) {
    return {WaitAwaiter::Kind::Condition, TimeStream::Scaled, 0, std::move(condition)};
}
WaitAwaiter While(std::function<bool()> condition) {
    return Until([c = std::move(condition)] { return !c(); });
}
// An empty or ended handle is not running, so the wait is over without a suspension.
WaitAwaiter For(RoutineHandle other) {
    return Until([other = std::move(other)] { return !other.IsRunning(); });
}
}  // namespace Wait

}  // namespace engine
