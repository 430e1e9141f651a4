#pragma once
// Cooperative routines: C++20 coroutines that run on the main thread, a step at a time.
//
//   engine::Routine Blink(Node& node) {
//       for (;;) {
//           node.SetActive(!node.Active());
//           co_await engine::Wait::Seconds(0.5);
//       }
//   }
//   host.Start(Blink(node));
//
// Rules that users of routines rely on:
//
// - A Routine object is lazy: nothing runs until it is started on a host (RoutineHost::Start) or
//   awaited by another routine. Starting runs its first step at once, up to its first wait.
// - A routine belongs to a host. Destroying the host kills its routines and frees their frames.
//   A routine must never outlive the object whose members it touches: let that object own the
//   host, or hold an OwnedRoutine and let it die with the object.
// - `co_await Child(...)` runs a child routine inline: the parent resumes right after the child's
//   last step, and an exception thrown in the child is rethrown in the parent at the co_await.
//   Killing the parent kills the child it is waiting on (the child's frame lives in the parent's).
// - `co_await Wait::For(handle)` waits for a routine that runs on its own; that routine is not
//   owned, and killing the waiter leaves it running.
// - Resume order is stable: due routines resume in the order they were started.
// - What runs when: each frame the scheduler resumes, in start order, the routines whose wait is
//   over (Routines phase), then the timers that are due; routines waiting for the end of the frame
//   resume in the EndOfFrame phase. A routine started during a frame runs its first step at once;
//   every wait it then begins ends in a later frame at the earliest (end-of-frame waits: at the end
//   of the same frame, unless begun during the end of the frame itself).
// - Waits: NextFrame; EndOfFrame; Seconds (scaled time) and RealSeconds (unscaled time), over at
//   the first frame whose time has reached the start of the wait plus the duration (a zero or
//   negative duration is over at the next frame; one long frame can end a long wait); Until and
//   While on a condition, checked at once (no suspension when already satisfied) and then once per
//   frame; For another routine.
// - Kill (RoutineHandle::Kill, OwnedRoutine's destruction, the host's destruction) is silent: no
//   completion action runs. A routine that kills itself, or is killed while one of its steps is
//   running, finishes that step up to its next wait and is then freed without resuming.
// - A routine that throws is ended, its error goes to the error log with the routine's name, and
//   the frame loop goes on; its completion action does not run.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/loop/Clock.h"

namespace engine {

class Scheduler;
class RoutineHost;
struct RoutinePromise;

namespace detail {
struct Task;
struct RoutineControl {
    Task* task = nullptr;
    Scheduler* scheduler = nullptr;
};
}  // namespace detail

class [[nodiscard]] Routine {
  public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_h); }
    Handle Release() { return std::exchange(_h, {}); }

    struct ChildAwaiter {
        explicit ChildAwaiter(Handle h) : child(h) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
        ~ChildAwaiter();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    Handle _h;
};

struct RoutinePromise {
    detail::Task* task = nullptr;
    std::coroutine_handle<RoutinePromise> continuation;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

// A weak reference to a running routine. Copyable; it never keeps the routine alive.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineControl> control) : _control(std::move(control)) {}

    bool IsRunning() const;
    // Silent end (see the rules above). Does nothing when the routine has already ended.
    void Kill() const;

  private:
    std::weak_ptr<detail::RoutineControl> _control;
};

// An owning reference: dropping it kills the routine.
class [[nodiscard]] OwnedRoutine {
  public:
    OwnedRoutine() = default;
    explicit OwnedRoutine(RoutineHandle handle) : _handle(std::move(handle)) {}
    OwnedRoutine(OwnedRoutine&&) noexcept = default;
    OwnedRoutine& operator=(OwnedRoutine&& other) noexcept;
    OwnedRoutine(const OwnedRoutine&) = delete;
    OwnedRoutine& operator=(const OwnedRoutine&) = delete;
    ~OwnedRoutine() { _handle.Kill(); }

    bool IsRunning() const { return _handle.IsRunning(); }
    void Kill() { _handle.Kill(); }
    const RoutineHandle& Handle() const { return _handle; }
    // Gives up ownership: the routine runs on, like a fire-and-forget one.
    RoutineHandle Detach() { return std::exchange(_handle, {}); }

  private:
    RoutineHandle _handle;
};

// What a routine is waiting for. Built by the Wait functions; other modules build their own
// awaitables on top of WaitAwaiter (an HTTP exchange waits on a condition and yields its result).
struct WaitAwaiter {
    enum class Kind : std::uint8_t { NextFrame, EndOfFrame, Time, Condition };
    Kind kind = Kind::NextFrame;
    TimeStream stream = TimeStream::Scaled;
    double seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

namespace Wait {
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter Seconds(double seconds);
WaitAwaiter RealSeconds(double seconds);
WaitAwaiter Until(std::function<bool()> condition);
WaitAwaiter While(std::function<bool()> condition);
WaitAwaiter For(RoutineHandle other);
}  // namespace Wait

}  // namespace engine
