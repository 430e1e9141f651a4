#pragma once
// Handles to tweens and sequences, and the owner object that ties tweens to the life of a node.
// Tweens are created and stepped by a TweenManager (TweenManager.h, which also states the timing
// rules). A handle is weak: copying or dropping it never changes the tween, and every call on a
// handle whose tween has ended (completed, killed, or its manager destroyed) does nothing.
//
//   node.tweens (an engine::TweenOwner member of the node)
//   manager.To<float>(getAlpha, setAlpha, 1.f, 0.3).SetEase(engine::Ease::OutBack).SetDelay(0.2)
//       .OnComplete([this] { Hide(); }).SetOwner(node.tweens);
//
// Settings (delay, loops, ease, time stream) are meant to be given right after creation. Delay and
// loops are refused with a warning once the tween has started or has been placed in a sequence.
//
// A tween placed in a sequence is driven by that sequence: its handle reports the sequence's
// activity, and Kill, Pause and Play on it are refused with a warning (control the sequence).

#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
class TweenCore;
}
class TweenOwner;

// Restart: every loop runs from the start value to the end value. Yoyo: odd loops run backwards
// (with the ease mirrored), so a yoyo with an even count ends on the start value.
enum class LoopType { Restart, Yoyo };

class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

    // True until the tween completes or is killed (for a tween inside a sequence: while the
    // outermost sequence is active).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // The delay is over and the tween has begun (its start callback has run).
    bool IsStarted() const;

    // Ends the tween. complete = false: silently, nothing more is called. complete = true: the
    // tween first jumps to its end (an endless loop: to the end of the current loop), which sets
    // the end value and runs the callbacks it passes (for a sequence: those of its children and
    // its own callbacks up to the end), then its complete callback. Safe inside the tween's own
    // callbacks: the step that is running stops after the callback returns.
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;

    // Length of one loop, or of all loops (infinity for an endless loop); the delay is not counted.
    double Duration(bool includeLoops = true) const;
    // Time played since the delay ended (0 before), counting all loops.
    double Elapsed() const;
    int CompletedLoops() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return !a._core.owner_before(b._core) && !b._core.owner_before(a._core);
    }

  protected:
    friend class Sequence;
    std::shared_ptr<detail::TweenCore> Lock() const { return _core.lock(); }
    void DoSetEase(Ease ease) const;
    void DoSetDelay(double seconds) const;
    void DoSetLoops(int count, LoopType type) const;
    void DoSetUpdate(TimeStream stream) const;
    void DoSetRelative(bool relative) const;
    void DoSetOwner(TweenOwner& owner) const;
    void DoOnStart(std::function<void()> action) const;
    void DoOnUpdate(std::function<void()> action) const;
    void DoOnStepComplete(std::function<void()> action) const;
    void DoOnComplete(std::function<void()> action) const;

    std::weak_ptr<detail::TweenCore> _core;
};

// Fluent settings shared by tweens and sequences; each returns the handle it was called on.
template <class Self>
class BasicTween : public TweenHandle {
  public:
    using TweenHandle::TweenHandle;

    Self& SetEase(Ease ease) { return DoSetEase(ease), self(); }
    // Seconds to wait before starting (the start value is read when the delay ends).
    Self& SetDelay(double seconds) { return DoSetDelay(seconds), self(); }
    // count: number of loops, -1 for endless; 0 is taken as 1.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) { return DoSetLoops(count, type), self(); }
    // Scaled (game) time, the default, or real time unaffected by the time scale.
    Self& SetUpdate(TimeStream stream) { return DoSetUpdate(stream), self(); }
    // Value tweens only: the end value is an offset added to the start value.
    Self& SetRelative(bool relative = true) { return DoSetRelative(relative), self(); }
    // The tween is killed silently when the owner is destroyed (or KillAll'd).
    Self& SetOwner(TweenOwner& owner) { return DoSetOwner(owner), self(); }
    Self& OnStart(std::function<void()> action) { return DoOnStart(std::move(action)), self(); }
    // After every step that changed the value.
    Self& OnUpdate(std::function<void()> action) { return DoOnUpdate(std::move(action)), self(); }
    // At the end of every loop, the last one included.
    Self& OnStepComplete(std::function<void()> action) { return DoOnStepComplete(std::move(action)), self(); }
    Self& OnComplete(std::function<void()> action) { return DoOnComplete(std::move(action)), self(); }

  private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public BasicTween<Tween> {
  public:
    using BasicTween<Tween>::BasicTween;
};

// A timeline of tweens, intervals and callbacks, itself a tween (it can be delayed, looped, eased,
// nested in another sequence). Build it before it starts (in the frame it is created): adding to
// a started sequence is refused with a warning. A tween can be added once, before it has started,
// and not while it is in another sequence; it stops being stepped on its own.
//
// - Append: after everything in the sequence so far (at its current duration).
// - Join: at the start time of the item appended, joined or inserted last.
// - Insert: at a given time; the sequence grows to hold it.
// - AppendInterval / PrependInterval: empty time at the end / at the start (shifting everything).
// - AppendCallback / InsertCallback: an action run when the sequence's time reaches that point.
//
// A nested tween's delay and loops count inside its slot (an endless nested loop is taken as one
// loop, with a warning). When several items change in one step they are driven in the order they
// were added (in reverse order while a yoyo loop runs backwards); callbacks run only while the
// sequence plays forwards. On each restart loop the items are rewound to their start values and
// their callbacks run again. A step that spans several loops runs the loop it leaves to its end and
// then the loop it lands in; callbacks of loops skipped entirely in between do not run.
class Sequence : public BasicTween<Sequence> {
  public:
    using BasicTween<Sequence>::BasicTween;

    Sequence& Append(const TweenHandle& tween);
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(double atSeconds, const TweenHandle& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& PrependInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> action);
    Sequence& InsertCallback(double atSeconds, std::function<void()> action);
};

// Held as a member by whatever a set of tweens animates (a scene node): destroying it kills those
// tweens silently, so no tween outlives the object its setters touch. Tweens that end on their own
// are forgotten. Safe to destroy from inside one of its tweens' callbacks.
class TweenOwner {
  public:
    TweenOwner() = default;
    ~TweenOwner() { KillAll(); }
    TweenOwner(const TweenOwner&) = delete;
    TweenOwner& operator=(const TweenOwner&) = delete;
    TweenOwner(TweenOwner&& other) noexcept = default;
    TweenOwner& operator=(TweenOwner&& other) noexcept;

    // Kills every tween owned (see TweenHandle::Kill for `complete`).
    void KillAll(bool complete = false);
    // Number of owned tweens still active.
    int ActiveCount() const;

  private:
    friend class TweenHandle;
    void Add(std::weak_ptr<detail::TweenCore> core);

    std::vector<std::weak_ptr<detail::TweenCore>> _tweens;
    std::size_t _pruneAt = 16;
};

}  // namespace engine
