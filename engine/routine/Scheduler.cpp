/*
 * Resumes coroutines and fires timers as frames pass. Start runs a routine's first step at once;
 * after that Update and EndOfFrame pick the tasks whose wait is over and hand them to Resume. An
 * entry that ends is marked dead and its control block cleared, so handles see the end while the
 * entry stays in its list. _depth counts nested work: dead entries are erased only at depth zero,
 * which keeps indexes and raw pointers valid during the loops.
 */
#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/PlatformLog.h"

namespace engine {
namespace {
// Float sums of frame deltas must not make a wait of 0.3 s miss a frame that reached it.
constexpr double kTimeEpsilon = 1e-9;

std::string DescribeException(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

Scheduler::Scheduler(const Clock& clock) : _clock(clock), _self(std::make_shared<Scheduler*>(this)) {}

Scheduler::~Scheduler() {
    ++_depth;  // frames destroyed here may kill other routines; keep the lists stable
    for (auto& t : _tasks) {
        if (!t->dead) Destroy(t.get());
    }
    for (auto& t : _timers) {
        t->dead = true;
        t->control->timer = nullptr;
    }
    --_depth;
    // Expires the token that hosts hold, so from here their GetScheduler returns null.
    _self.reset();
}

// A routine killed during its own step still counts here until that step ends, whereas CountFor
// leaves it out at once.
std::size_t Scheduler::RoutineCount() const {
    return std::count_if(_tasks.begin(), _tasks.end(), [](auto& t) { return !t->dead; });
}

std::size_t Scheduler::TimerCount() const {
    return std::count_if(_timers.begin(), _timers.end(), [](auto& t) { return !t->dead; });
}

double Scheduler::NextDueTime(TimeStream stream) const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& t : _tasks) {
        if (!t->dead && !t->killRequested && t->waitKind == WaitAwaiter::Kind::Time && t->stream == stream)
            next = std::min(next, t->until);
    }
    for (const auto& t : _timers) {
        if (!t->dead && !t->paused && t->stream == stream) next = std::min(next, t->due);
    }
    return next;
}

std::size_t Scheduler::CountFor(const RoutineHost* host) const {
    std::size_t n = 0;
    for (auto& t : _tasks) n += (!t->dead && !t->killRequested && t->host == host);
    for (auto& t : _timers) n += (!t->dead && t->host == host);
    return n;
}

RoutineHandle Scheduler::Start(const RoutineHost* host, Routine routine, std::function<void()> onComplete,
                               std::string name) {
    if (!routine.Valid()) return {};
    auto task = std::make_unique<detail::Task>();
    task->scheduler = this;
    task->host = host;
    task->name = name.empty() ? std::string("routine") : std::move(name);
    task->root = routine.Release();
    task->leaf = task->root;
    task->onComplete = std::move(onComplete);
    task->control = std::make_shared<detail::RoutineControl>(detail::RoutineControl{task.get(), this});
    // Must be set before the first step: waits and children find their task through the promise,
    // and a wait without one is never resumed.
    task->root.promise().task = task.get();
    detail::Task* raw = task.get();
    RoutineHandle handle(task->control);
    // Listed before its first step, so routines started from that step come after it and start
    // order holds.
    _tasks.push_back(std::move(task));
    Resume(raw);  // the first step runs at once
    return handle;
}

void Scheduler::Resume(detail::Task* task) {
    ++_depth;
    // While this is set, Kill only records the request, as a coroutine frame must not be destroyed
    // while it executes.
    task->running = true;
    task->condition = nullptr;
    task->leaf.resume();
    task->running = false;
    // Tested before the kill request: a routine killed in its last step goes through Finish, which
    // drops its completion but still logs an error.
    if (task->root.done()) {
        Finish(task);
    } else if (task->killRequested) {
        Destroy(task);
    }
    --_depth;
}

// Takes what it needs first, because Destroy frees the frame holding the exception and clears the
// completion. Handles already report the routine as ended when the completion runs.
void Scheduler::Finish(detail::Task* task) {
    auto error = task->root.promise().exception;
    auto onComplete = std::move(task->onComplete);
    const bool killed = task->killRequested;
    std::string name = task->name;
    Destroy(task);
    if (error) {
        PlatformLog::Error("Routine '" + name + "' failed: " + DescribeException(error));
        return;
    }
    if (onComplete && !killed) {
        try {
            onComplete();
        } catch (const std::exception& e) {
            PlatformLog::Error("Completion of routine '" + name + "' failed: " + e.what());
        }
    }
}

void Scheduler::Destroy(detail::Task* task) {
    if (task->dead) return;
    // Set first, so that a Kill re-entered from a destructor in the frame returns at once.
    task->dead = true;
    task->control->task = nullptr;
    _needsCompact = true;
    auto root = std::exchange(task->root, {});
    task->leaf = {};
    task->condition = nullptr;
    task->onComplete = nullptr;
    ++_depth;
    if (root) root.destroy();  // destroys the children it waits on, too
    --_depth;
    if (_depth == 0) Compact();
}

void Scheduler::Kill(detail::Task* task) {
    if (!task || task->dead) return;
    if (task->running) {
        task->killRequested = true;  // freed when its current step reaches a wait
        return;
    }
    Destroy(task);
}

bool Scheduler::Due(const detail::Task& t, const FrameContext& ctx) const {
    // Even a zero-length wait needs a later frame, so a routine that waits in a loop cannot run
    // twice in one Update.
    if (ctx.frame <= t.suspendFrame) return false;
    switch (t.waitKind) {
        case WaitAwaiter::Kind::NextFrame:
            return true;
        case WaitAwaiter::Kind::EndOfFrame:
            return false;
        case WaitAwaiter::Kind::Time:
            return ctx.Now(t.stream) + kTimeEpsilon >= t.until;
        case WaitAwaiter::Kind::Condition:
            return !t.condition || t.condition();
    }
    return false;
}

void Scheduler::Update() {
    const FrameContext& ctx = _clock.Frame();
    ++_depth;
    // Routines started during the loop land past this count; their first step has already run.
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::Task* t = _tasks[i].get();
        if (t->dead || t->running || t->killRequested) continue;
        bool due = false;
        try {
            due = Due(*t, ctx);
        } catch (const std::exception& e) {
            PlatformLog::Error("Wait condition of routine '" + t->name + "' failed: " + e.what());
            // Destroy rather than Finish, so a failed condition ends the routine without its
            // completion.
            Destroy(t);
            continue;
        }
        if (due) Resume(t);
    }
    // Counted after the routines ran, so timers they added are visited too, but armedFrame holds
    // those back until a later frame.
    const std::size_t timerCount = _timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        detail::Timer* timer = _timers[i].get();
        if (timer->dead || timer->paused || ctx.frame <= timer->armedFrame) continue;
        const double now = ctx.Now(timer->stream);
        if (now + kTimeEpsilon < timer->due) continue;
        if (timer->repeat) {
            timer->due += timer->interval;
            // With an interval of 0.5 and a due time of 1.0, a frame at 1.2 leaves 1.5 and keeps
            // the rhythm. A frame at 1.7 finds 1.5 already past, so the next due time is 2.2.
            if (timer->due <= now) timer->due = now + timer->interval;
        } else {
            timer->dead = true;
            timer->control->timer = nullptr;
            _needsCompact = true;
        }
        // A repeating action runs from a copy, because killing the timer inside it clears
        // timer->action.
        auto action = timer->repeat ? timer->action : std::move(timer->action);
        try {
            if (action) action();
        } catch (const std::exception& e) {
            PlatformLog::Error(std::string("Timer action failed: ") + e.what());
        }
    }
    --_depth;
    if (_depth == 0) Compact();
}

void Scheduler::EndOfFrame() {
    const FrameContext& ctx = _clock.Frame();
    ++_depth;
    _inEndOfFrame = true;
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::Task* t = _tasks[i].get();
        if (t->dead || t->running || t->killRequested || t->waitKind != WaitAwaiter::Kind::EndOfFrame)
            continue;
        // A wait begun in this phase of frame 7 is held until the end of a later frame; one begun
        // earlier in frame 7 resumes now.
        if (t->suspendedAtEnd && t->suspendFrame >= ctx.frame) continue;
        Resume(t);
    }
    _inEndOfFrame = false;
    --_depth;
    if (_depth == 0) Compact();
}

void Scheduler::Compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    std::erase_if(_tasks, [](const auto& t) { return t->dead; });
    std::erase_if(_timers, [](const auto& t) { return t->dead; });
}

TimerHandle Scheduler::AddTimer(const RoutineHost* host, double delay, double interval, bool repeat,
                                TimeStream stream, std::function<void()> action) {
    auto timer = std::make_unique<detail::Timer>();
    const FrameContext& ctx = _clock.Frame();
    timer->host = host;
    timer->stream = stream;
    timer->interval = std::max(0.0, interval);
    timer->due = ctx.Now(stream) + std::max(0.0, delay);
    // Keeps even a zero delay from firing in the frame that created the timer. Negative delays and
    // intervals count as zero.
    timer->armedFrame = ctx.frame;
    timer->repeat = repeat;
    timer->action = std::move(action);
    timer->control = std::make_shared<detail::TimerControl>(detail::TimerControl{timer.get(), this});
    TimerHandle handle(timer->control);
    _timers.push_back(std::move(timer));
    return handle;
}

void Scheduler::KillTimer(detail::Timer* timer) {
    if (!timer || timer->dead) return;
    timer->dead = true;
    timer->control->timer = nullptr;
    timer->action = nullptr;
    _needsCompact = true;
    if (_depth == 0) Compact();
}

// Paused at 3.5 with a due time of 5.0, a timer keeps 1.5; resumed at 10.0 it falls due at 11.5.
// An overdue timer keeps zero.
void Scheduler::PauseTimer(detail::Timer* timer) {
    if (!timer || timer->dead || timer->paused) return;
    timer->paused = true;
    timer->remaining = std::max(0.0, timer->due - _clock.Frame().Now(timer->stream));
}

void Scheduler::ResumeTimer(detail::Timer* timer) {
    if (!timer || timer->dead || !timer->paused) return;
    timer->paused = false;
    const FrameContext& ctx = _clock.Frame();
    timer->due = ctx.Now(timer->stream) + timer->remaining;
    timer->armedFrame = ctx.frame;
}

void Scheduler::KillHost(const RoutineHost* host) {
    ++_depth;
    // The size is read anew on each pass, so a routine that a destroyed frame starts on this host
    // during the loop is killed too.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        if (_tasks[i]->host == host) Kill(_tasks[i].get());
    }
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        if (_timers[i]->host == host) KillTimer(_timers[i].get());
    }
    --_depth;
    if (_depth == 0) Compact();
}

bool TimerHandle::IsAlive() const {
    auto c = _control.lock();
    return c && c->timer && !c->timer->dead;
}

bool TimerHandle::IsPaused() const {
    auto c = _control.lock();
    return c && c->timer && c->timer->paused;
}

// A non-null timer implies a live scheduler, whose destructor clears the pointer, so c->scheduler
// needs no test.
void TimerHandle::Pause() const {
    if (auto c = _control.lock(); c && c->timer) c->scheduler->PauseTimer(c->timer);
}

void TimerHandle::Resume() const {
    if (auto c = _control.lock(); c && c->timer) c->scheduler->ResumeTimer(c->timer);
}

void TimerHandle::Kill() const {
    if (auto c = _control.lock(); c && c->timer) c->scheduler->KillTimer(c->timer);
}

RoutineHost::RoutineHost(Scheduler& scheduler) : _scheduler(&scheduler), _token(scheduler.Token()) {}

RoutineHost::~RoutineHost() {
    KillAll();
}

Scheduler* RoutineHost::GetScheduler() const {
    return _token.expired() ? nullptr : _scheduler;
}

// Once the scheduler is gone, the routine's frame is freed without running and the handle is
// empty.
RoutineHandle RoutineHost::Start(Routine routine, std::function<void()> onComplete, std::string name) {
    if (auto* s = GetScheduler())
        return s->Start(this, std::move(routine), std::move(onComplete), std::move(name));
    return {};
}

OwnedRoutine RoutineHost::StartOwned(Routine routine, std::string name) {
    return OwnedRoutine(Start(std::move(routine), {}, std::move(name)));
}

TimerHandle RoutineHost::Delay(double seconds, std::function<void()> action, TimeStream stream) {
    if (auto* s = GetScheduler()) return s->AddTimer(this, seconds, 0, false, stream, std::move(action));
    return {};
}

// An interval of 2 with a firstDelay of 0.5 falls due after 0.5, 2.5 and 4.5 seconds when frames
// keep up.
TimerHandle RoutineHost::Repeat(double interval, std::function<void()> action, TimeStream stream,
                                double firstDelay) {
    if (auto* s = GetScheduler())
        return s->AddTimer(this, firstDelay < 0 ? interval : firstDelay, interval, true, stream,
                           std::move(action));
    return {};
}

void RoutineHost::KillAll() {
    if (auto* s = GetScheduler()) s->KillHost(this);
}

std::size_t RoutineHost::Count() const {
    auto* s = GetScheduler();
    return s ? s->CountFor(this) : 0;
}

}  // namespace engine
