/*
 * Steps tweens along their timelines and carries out the handle calls that configure, control and
 * group them. Time enters at Advance on a top-level tween; GotoPosition and GotoImpl turn the new
 * position into a loop number and a time in that loop, Render applies it, and callbacks follow. A
 * sequence's Render maps its own time onto its items and sends those due through GotoPosition, so
 * nested tweens take the same path. Callbacks may kill the tween that is running, so the killed
 * flags are checked again after them. Handles and owners hold weak pointers and lock them for each
 * call.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/log/PlatformLog.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace detail {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();

void LogError(const char* what) {
    PlatformLog::Error(std::string("Tween: error in a tween, killed: ") + what);
}

// Runs `body` and turns an exception into a logged kill of the root, so an error in a nested tween
// ends the whole outermost sequence.
template <class F>
void Guarded(TweenCore& core, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        LogError(e.what());
        core.Root().killed = true;
    } catch (...) {
        LogError("unknown exception");
        core.Root().killed = true;
    }
}
}  // namespace

double TweenCore::PlayLength() const {
    // Tested before the loop count: an endless tween of zero length has length 0, not infinity.
    if (duration <= 0) return 0;
    return loops < 0 ? kInfinity : loops * duration;
}

TweenCore& TweenCore::Root() {
    TweenCore* core = this;
    while (core->parent) core = core->parent;
    return *core;
}

bool TweenCore::Stopped() const {
    for (const TweenCore* core = this; core; core = core->parent)
        if (core->killed) return true;
    return false;
}

// A reversed loop mirrors the progress before easing, so it retraces the forward curve: a quarter
// into a reversed loop gives Evaluate(ease, 0.75). Zero length counts as fully progressed.
float TweenCore::Progress(double cycleTime, std::int64_t cycle) const {
    float u = duration > 0 ? static_cast<float>(cycleTime / duration) : 1.f;
    if (Reversed(cycle)) u = 1.f - u;
    return Evaluate(ease, u);
}

// Returns false when the tween or an enclosing sequence is now killed; the caller must then stop
// stepping.
bool TweenCore::Fire(const std::function<void()>& action) {
    if (action) action();
    return !Stopped();
}

void TweenCore::Advance(double dt) {
    if (killed || completed || paused) return;
    // Written as a negation so that NaN becomes 0 too. A zero step still goes through, which
    // starts a tween that has no delay.
    if (!(dt > 0)) dt = 0;
    Guarded(*this, [&] { GotoPosition(position + dt); });
}

void TweenCore::GotoPosition(double pos) {
    {
        _busy = true;
        // A destructor clears the flag so that it is also cleared when a callback throws.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{_busy};
        GotoImpl(pos);
    }
    if (_completeAfter) {
        // Kill(true) was called while this tween was stepping: complete it now.
        _completeAfter = false;
        // GotoImpl does nothing on a killed tween, so the flag is lifted for the completion and
        // set again afterwards.
        killed = false;
        Complete();
        killed = true;
    }
}

// One step to `pos`, forwards or backwards. The value is rendered once, at the destination, even
// when several loops are crossed; the loop callbacks are then caught up one by one.
void TweenCore::GotoImpl(double pos) {
    if (Stopped()) return;
    const double prev = position;
    position = pos;
    if (pos < delay) {
        // Before the start. Moved back there (a rewind or a yoyo of the enclosing sequence): the
        // start value again.
        if (started && pos < prev) Render(0, 0, true);
        completed = false;
        return;
    }
    if (!started) {
        // Set before Begin and onStart, and not cleared by Rewind, so both run once in the tween's
        // life.
        started = true;
        Begin();
        if (!Fire(onStart)) return;
    }
    const double t = pos - delay;
    const double length = PlayLength();
    bool done;
    std::int64_t cycle;
    double cycleTime;
    // The end is handled apart because the floor below would land in a loop that does not exist:
    // with 3 loops of 2 s, t = 6 would give loop 3 at time 0, while this gives loop 2 at time 2.
    if (duration <= 0 || t >= length) {
        done = true;
        cycle = std::max(loops, 1) - 1;
        cycleTime = std::max(duration, 0.0);
    } else {
        done = false;
        cycle = static_cast<std::int64_t>(std::floor(t / duration));
        cycleTime = t - static_cast<double>(cycle) * duration;
    }
    if (done && completed) return;  // already at the end
    const bool backward = pos < prev;
    Render(cycleTime, cycle, backward);
    if (Stopped() || !Fire(onUpdate)) return;
    // Loops finished at this position, capped to fit an int. Going from t = 0.5 to 3.2 with 1 s
    // loops gives 3, so onStepComplete runs three times.
    const int ended = static_cast<int>(std::min<std::int64_t>(done ? cycle + 1 : cycle, 1 << 30));
    // Moving back lowers the count, so loop ends passed again later run their callback again.
    if (backward) completedLoops = std::min(completedLoops, ended);
    while (completedLoops < ended) {
        ++completedLoops;
        if (!Fire(onStepComplete)) return;
    }
    // Set before onComplete runs, so a Kill(true) from that callback does not complete the tween a
    // second time.
    completed = done;
    if (done) Fire(onComplete);
}

void TweenCore::Rewind() {
    if (!started) return;
    // Delays are not negative, so -1 is before the start of any tween and takes the branch that
    // renders the start value.
    GotoPosition(-1);
    completed = false;
    completedLoops = 0;
    // Must come after GotoPosition, whose Render records a loop and a drive position in a
    // sequence.
    ResetCycles();
}

void TweenCore::Complete() {
    if (completed) return;
    _completing = true;
    // An endless tween gets a finite loop count that ends with the current loop: at t = 2.5 with 1
    // s loops it becomes 3. Without this, FullDuration would be infinite.
    if (loops < 0) {
        const double t = std::max(position - delay, 0.0);
        loops = duration > 0 ? static_cast<int>(std::min(std::floor(t / duration) + 1, 1e9)) : 1;
    }
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_completing};
    GotoPosition(FullDuration());
}

void TweenCore::Kill(bool complete) {
    if (killed) return;
    // Called from a callback while Complete is running: no second completion is begun.
    if (_completing) {
        if (!complete) killed = true;
        return;
    }
    if (complete && !completed) {
        // The running step cannot be re-entered. Marking the tween killed makes that step stop
        // after the callback, and GotoPosition then does the completion.
        if (_busy) {
            _completeAfter = true;
            killed = true;
            return;
        }
        Complete();
    }
    killed = true;
}

void TweenCore::KillGuarded(bool complete) {
    Guarded(*this, [&] { Kill(complete); });
    // An exception from a callback skips the assignment at the end of Kill, so it is repeated
    // here.
    killed = true;
}

// --- sequences ---

bool SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& child, const char* operation) {
    auto refuse = [&](const char* why) {
        PlatformLog::Warning(std::string("Tween: Sequence::") + operation + " refused: " + why);
        return false;
    };
    if (Ended()) return refuse("the sequence has ended");
    if (started) return refuse("the sequence has already started");
    if (!child) return refuse("the tween has ended");
    if (child->killed || child->completed) return refuse("the tween has ended");
    if (child->parent) return refuse("the tween is already in a sequence");
    if (child->started) return refuse("the tween has already started");
    // Walks up the enclosing sequences, so a sequence can be added neither to itself nor to one
    // nested in it.
    for (TweenCore* core = this; core; core = core->parent)
        if (core == child.get()) return refuse("a sequence cannot contain itself");
    // Must precede the duration update below, which would otherwise become infinite.
    if (child->loops < 0) {
        PlatformLog::Warning("Tween: an endless loop placed in a sequence plays one loop");
        child->loops = 1;
    }
    if (!(at >= 0)) at = 0;
    child->parent = this;
    items.push_back({at, child});
    lastStart = at;
    // Grows only when the item ends later: in a 2 s sequence, a 1 s tween with a 0.5 s delay
    // placed at 1.5 makes it 3 s.
    duration = std::max(duration, at + child->FullDuration());
    return true;
}

void SequenceCore::ShiftAll(double seconds) {
    for (auto& item : items) item.start += seconds;
    // Moved along with the items so that a later Join still lines up with the same item.
    lastStart += seconds;
    duration += seconds;
}

void SequenceCore::ResetCycles() {
    // -1 means no loop has been rendered, so the next Render has no previous loop to finish.
    _renderedCycle = -1;
    _driveLast = 0;
}

// The sequence's ease bends its whole timeline, since the eased progress picks the local time.
// With linear 2 s restart loops, a step from 1.8 to 2.3 drives the items to 2, rewinds them, then
// drives them to about 0.3.
void SequenceCore::Render(double cycleTime, std::int64_t cycle, bool backward) {
    const double local = static_cast<double>(Progress(cycleTime, cycle)) * duration;
    if (_renderedCycle >= 0 && cycle != _renderedCycle && !backward) {
        // Leave the previous loop at its end, then (restart) rewind the items for the next one.
        Drive(Reversed(_renderedCycle) ? 0 : duration);
        if (Stopped()) return;
        if (loopType == LoopType::Restart) {
            // Last to first, so where items animate the same value, the earliest one's start value
            // is written last and stays.
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                it->core->Rewind();
                if (Stopped()) return;
            }
            // Otherwise the next Drive would compare with the old loop's end and take the new loop
            // for a backward move.
            _driveLast = 0;
        }
    }
    _renderedCycle = cycle;
    Drive(local);
}

void SequenceCore::Drive(double local) {
    const bool backward = local < _driveLast;
    _driveLast = local;
    auto step = [&](Item& item) {
        TweenCore& child = *item.core;
        const double p = local - item.start;
        // Not due yet, so its start values must not be read or written.
        if (!child.started && p < child.delay) return;
        // Already at its end; driving it again would change nothing.
        if (child.completed && p >= child.FullDuration()) return;
        child.GotoPosition(p);
    };
    if (!backward) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            step(items[i]);
            if (Stopped()) return;
        }
    } else {
        // Going back, earlier items are driven last, so they decide a value shared with later
        // ones.
        for (std::size_t i = items.size(); i-- > 0;) {
            step(items[i]);
            if (Stopped()) return;
        }
    }
}

}  // namespace detail

// --- handles ---

namespace {
// For settings that fix the timing or the start: a sequence has already added the tween's delay
// and loops into its own duration. An ended tween gives null without a warning.
std::shared_ptr<detail::TweenCore> Settable(const std::weak_ptr<detail::TweenCore>& weak, const char* what) {
    auto core = weak.lock();
    if (!core || core->Ended()) return nullptr;
    if (core->started || core->parent) {
        PlatformLog::Warning(std::string("Tween: ") + what +
                             " refused: the tween has started or is in a sequence");
        return nullptr;
    }
    return core;
}

bool Controllable(const detail::TweenCore& core, const char* what) {
    if (!core.parent) return true;
    PlatformLog::Warning(std::string("Tween: ") + what + " refused on a tween inside a sequence");
    return false;
}
}  // namespace

bool TweenHandle::IsActive() const {
    auto core = Lock();
    return core && !core->Ended();
}

bool TweenHandle::IsPlaying() const {
    auto core = Lock();
    // Pause is refused on nested tweens, so the root's flag decides.
    return core && !core->Ended() && !core->Root().paused;
}

bool TweenHandle::IsStarted() const {
    auto core = Lock();
    return core && core->started;
}

void TweenHandle::Kill(bool complete) const {
    auto core = Lock();
    // A completed tween inside a sequence passes this test and gets the warning below, because its
    // sequence may still play it again.
    if (!core || core->killed || (core->completed && !core->parent)) return;
    if (!Controllable(*core, "Kill")) return;
    core->KillGuarded(complete);
}

void TweenHandle::Pause() const {
    if (auto core = Lock(); core && Controllable(*core, "Pause")) core->paused = true;
}

void TweenHandle::Play() const {
    if (auto core = Lock(); core && Controllable(*core, "Play")) core->paused = false;
}

double TweenHandle::Duration(bool includeLoops) const {
    auto core = Lock();
    if (!core) return 0;
    return includeLoops ? core->PlayLength() : std::max(core->duration, 0.0);
}

double TweenHandle::Elapsed() const {
    auto core = Lock();
    if (!core) return 0;
    // The position includes the delay and is negative after a rewind, hence the clamp.
    return std::clamp(core->position - core->delay, 0.0, core->PlayLength());
}

int TweenHandle::CompletedLoops() const {
    auto core = Lock();
    return core ? core->completedLoops : 0;
}

void TweenHandle::DoSetEase(Ease ease) const {
    if (auto core = Lock()) core->ease = ease;
}

void TweenHandle::DoSetDelay(double seconds) const {
    if (auto core = Settable(_core, "SetDelay")) core->delay = seconds > 0 ? seconds : 0;
}

void TweenHandle::DoSetLoops(int count, LoopType type) const {
    if (auto core = Settable(_core, "SetLoops")) {
        core->loops = count < 0 ? -1 : std::max(count, 1);
        core->loopType = type;
    }
}

void TweenHandle::DoSetUpdate(TimeStream stream) const {
    if (auto core = Lock()) core->stream = stream;
}

void TweenHandle::DoSetRelative(bool relative) const {
    if (auto core = Settable(_core, "SetRelative")) core->relative = relative;
}

void TweenHandle::DoSetOwner(TweenOwner& owner) const {
    if (auto core = Lock(); core && !core->Ended()) owner.Add(_core);
}

void TweenHandle::DoOnStart(std::function<void()> action) const {
    if (auto core = Lock()) core->onStart = std::move(action);
}

void TweenHandle::DoOnUpdate(std::function<void()> action) const {
    if (auto core = Lock()) core->onUpdate = std::move(action);
}

void TweenHandle::DoOnStepComplete(std::function<void()> action) const {
    if (auto core = Lock()) core->onStepComplete = std::move(action);
}

void TweenHandle::DoOnComplete(std::function<void()> action) const {
    if (auto core = Lock()) core->onComplete = std::move(action);
}

// --- sequences ---

namespace {
// The cast is unchecked: the core must be a SequenceCore, as behind a Sequence handle.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
    return static_cast<detail::SequenceCore*>(core.get());
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto core = Lock()) AsSequence(core)->Place(core->duration, tween.Lock(), "Append");
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    // After appending a 2 s and then a 1 s tween, this is 2, the start of the second.
    if (auto core = Lock()) AsSequence(core)->Place(AsSequence(core)->lastStart, tween.Lock(), "Join");
    return *this;
}

Sequence& Sequence::Insert(double atSeconds, const TweenHandle& tween) {
    if (auto core = Lock()) AsSequence(core)->Place(atSeconds, tween.Lock(), "Insert");
    return *this;
}

namespace {
detail::SequenceCore* Buildable(const std::shared_ptr<detail::TweenCore>& core, const char* operation) {
    if (!core || core->Ended()) return nullptr;
    if (core->started) {
        PlatformLog::Warning(std::string("Tween: Sequence::") + operation +
                             " refused: the sequence has already started");
        return nullptr;
    }
    return AsSequence(core);
}
}  // namespace

Sequence& Sequence::AppendInterval(double seconds) {
    // Only the length grows, so the next Append starts after the gap while Join still uses the
    // last item's start.
    if (auto* sequence = Buildable(Lock(), "AppendInterval"); sequence && seconds > 0)
        sequence->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    if (auto* sequence = Buildable(Lock(), "PrependInterval"); sequence && seconds > 0)
        sequence->ShiftAll(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
    if (auto core = Lock()) return InsertCallback(core->duration, std::move(action));
    return *this;
}

Sequence& Sequence::InsertCallback(double atSeconds, std::function<void()> action) {
    if (auto core = Lock()) {
        auto callback = std::make_shared<detail::CallbackCore>();
        // A callback has zero length, so it completes in the step that reaches it, and its action
        // runs as the complete callback.
        callback->onComplete = std::move(action);
        const double lastStart = AsSequence(core)->lastStart;
        AsSequence(core)->Place(atSeconds, callback, "InsertCallback");
        AsSequence(core)->lastStart = lastStart;  // Join refers to tweens, not callbacks
    }
    return *this;
}

// --- owner ---

TweenOwner& TweenOwner::operator=(TweenOwner&& other) noexcept {
    if (this != &other) {
        // The tweens held so far are killed silently before their list is replaced.
        KillAll();
        _tweens = std::move(other._tweens);
        _pruneAt = other._pruneAt;
    }
    return *this;
}

void TweenOwner::Add(std::weak_ptr<detail::TweenCore> core) {
    if (_tweens.size() >= _pruneAt) {
        std::erase_if(_tweens, [](const auto& weak) {
            auto t = weak.lock();
            return !t || t->Ended();
        });
        // Doubling keeps the scans rare: if 12 of 16 tweens are still active, the next scan waits
        // for 24 entries.
        _pruneAt = std::max<std::size_t>(16, _tweens.size() * 2);
    }
    _tweens.push_back(std::move(core));
}

void TweenOwner::KillAll(bool complete) {
    // Taken out first: a callback run by Kill(true) may add to or destroy this owner.
    auto tweens = std::move(_tweens);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _tweens.clear();
    for (const auto& weak : tweens)
        if (auto core = weak.lock()) core->KillGuarded(complete);
}

int TweenOwner::ActiveCount() const {
    int count = 0;
    for (const auto& weak : _tweens)
        if (auto core = weak.lock(); core && !core->killed && !core->Ended()) ++count;
    return count;
}

}  // namespace engine
