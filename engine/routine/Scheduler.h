#pragma once
// The scheduler runs every routine and timer of one frame loop; hosts group them by owner.
//
// Timers (RoutineHost::Delay and Repeat) follow scaled or real time. A timer is due at the first
// frame, after the one in which it was created or resumed, whose time has reached its due time.
// A repeating timer fires at most once per frame; when a long frame covers several intervals it
// fires once and its next due time is one interval later than that frame. Pausing keeps the time
// that was left; Resume counts it down again from the current frame. Killing a timer from inside
// its own action is allowed and stops it; a timer whose host dies dies with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/routine/Routine.h"

namespace engine {

namespace detail {
struct Task {
    Scheduler* scheduler = nullptr;
    const RoutineHost* host = nullptr;
    std::string name;
    Routine::Handle root;
    Routine::Handle leaf;
    WaitAwaiter::Kind waitKind = WaitAwaiter::Kind::NextFrame;
    TimeStream stream = TimeStream::Scaled;
    double until = 0;
    std::uint64_t suspendFrame = 0;
    bool suspendedAtEnd = false;
    std::function<bool()> condition;
    std::function<void()> onComplete;
    bool running = false;
    bool killRequested = false;
    bool dead = false;
    std::shared_ptr<RoutineControl> control;
};

struct Timer;
struct TimerControl {
    Timer* timer = nullptr;
    Scheduler* scheduler = nullptr;
};
struct Timer {
    const RoutineHost* host = nullptr;
    TimeStream stream = TimeStream::Scaled;
    double interval = 0;
    double due = 0;
    double remaining = 0;
    std::uint64_t armedFrame = 0;
    bool repeat = false;
    bool paused = false;
    bool dead = false;
    std::function<void()> action;
    std::shared_ptr<TimerControl> control;
};
}  // namespace detail

class TimerHandle {
  public:
    TimerHandle() = default;
    explicit TimerHandle(std::weak_ptr<detail::TimerControl> control) : _control(std::move(control)) {}
    bool IsAlive() const;
    bool IsPaused() const;
    void Pause() const;
    void Resume() const;
    void Kill() const;

  private:
    std::weak_ptr<detail::TimerControl> _control;
};

class Scheduler {
  public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    const FrameContext& Frame() const { return _clock.Frame(); }
    bool InEndOfFrame() const { return _inEndOfFrame; }

    // The Routines phase: resumes due routines, then fires due timers.
    void Update();
    // The EndOfFrame phase.
    void EndOfFrame();

    std::size_t RoutineCount() const;
    std::size_t TimerCount() const;
    // The earliest time on `stream` at which a timed wait of a routine or a running (not paused)
    // timer of that stream falls due; +infinity when there is none. Waits for the next frame, the
    // end of the frame or a condition are not counted. Lets a hand-stepped clock jump from one due
    // time to the next instead of stepping through idle frames.
    double NextDueTime(TimeStream stream) const;

    // Used by hosts and handles.
    RoutineHandle Start(const RoutineHost* host, Routine routine, std::function<void()> onComplete,
                        std::string name);
    TimerHandle AddTimer(const RoutineHost* host, double delay, double interval, bool repeat,
                         TimeStream stream, std::function<void()> action);
    void Kill(detail::Task* task);
    void KillTimer(detail::Timer* timer);
    void PauseTimer(detail::Timer* timer);
    void ResumeTimer(detail::Timer* timer);
    void KillHost(const RoutineHost* host);
    std::size_t CountFor(const RoutineHost* host) const;
    std::weak_ptr<Scheduler*> Token() const { return _self; }

  private:
    void Resume(detail::Task* task);
    void Finish(detail::Task* task);
    void Destroy(detail::Task* task);
    bool Due(const detail::Task& task, const FrameContext& ctx) const;
    void Compact();

    const Clock& _clock;
    std::vector<std::unique_ptr<detail::Task>> _tasks;
    std::vector<std::unique_ptr<detail::Timer>> _timers;
    std::shared_ptr<Scheduler*> _self;
    int _depth = 0;
    bool _inEndOfFrame = false;
    bool _needsCompact = false;
};

// The owner of routines and timers. Destroying the host kills all of them. Not movable: routines
// and timers refer to it. A host may outlive its scheduler; it then does nothing.
class RoutineHost {
  public:
    explicit RoutineHost(Scheduler& scheduler);
    ~RoutineHost();
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;

    // Fire-and-forget: the routine runs until it ends or the host dies. `onComplete` runs once,
    // right after its last step (not when it is killed or throws).
    RoutineHandle Start(Routine routine, std::function<void()> onComplete = {}, std::string name = {});
    // The same, but the returned handle kills the routine when dropped.
    OwnedRoutine StartOwned(Routine routine, std::string name = {});

    // Runs `action` once after `seconds`.
    TimerHandle Delay(double seconds, std::function<void()> action, TimeStream stream = TimeStream::Scaled);
    // Runs `action` every `interval` seconds; the first time after `firstDelay` (negative: one interval).
    TimerHandle Repeat(double interval, std::function<void()> action, TimeStream stream = TimeStream::Scaled,
                       double firstDelay = -1);

    void KillAll();
    std::size_t Count() const;
    Scheduler* GetScheduler() const;

  private:
    Scheduler* _scheduler;
    std::weak_ptr<Scheduler*> _token;
};

}  // namespace engine
