#pragma once
// Creates tweens and steps them once per frame, in the frame loop's Tweens phase (the runtime
// subscribes its manager; Update takes the frame context).
//
//   auto& tweens = runtime.Tweens();
//   tweens.To<float>([&] { return img.Alpha(); }, [&](float a) { img.SetAlpha(a); }, 1.f, 0.15)
//       .SetEase(engine::Ease::OutBack).SetOwner(img.Tweens());
//
// Rules that users of tweens rely on:
//
// - Values move through a getter and a setter. The start value is read by the getter when the
//   tween starts, i.e. at the first step at which its delay is over (FromTo fixes it instead).
//   Setters run only from steps (and from Kill(true)), never from creation.
// - Each step adds the frame's delta of the tween's time stream (scaled `delta` by default, real
//   `unscaledDelta` with SetUpdate(TimeStream::Real)) to the tween's time. A tween created before
//   the Tweens phase of a frame is stepped in that phase with that frame's delta; one created
//   during the step (in a tween callback) is first stepped in the next frame.
// - Order: tweens are stepped in creation order; a sequence drives its items where it stands.
// - Delay: nothing happens until the delay is over; then OnStart runs, once, before the first value.
// - Zero duration: the tween starts and completes on its first step after the delay (the end value
//   is set, then OnUpdate, OnStepComplete and OnComplete run).
// - A frame longer than the remaining time completes the tween in that step, with the exact end
//   value; with loops, one long frame can end several loops (OnStepComplete runs for each).
// - Completion: the end value is set, then OnUpdate, OnStepComplete and OnComplete run, and the
//   manager forgets the tween after the step. Endless loops (-1) never complete on their own.
// - Kill: see TweenHandle::Kill. Killing a tween from its own callback, or killing or creating
//   other tweens from any callback, is safe. A killed tween's setter is not called again.
// - Owner: a tween given an owner (SetOwner) is killed silently when the owner dies, even mid-step.
// - Pause stops a tween's time; Play lets it go on from where it was.
// - A callback, getter or setter that throws is logged; the tween is killed and the others go on.
// - Random draws (shake directions) come from the manager's generator, seeded at construction, so
//   a run with the same seed and the same calls shakes the same way.
// - Destroying the manager kills all its tweens silently.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Path.h"
#include "engine/tween/Tween.h"

namespace engine {

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(T)>;

// Value types that tweens interpolate; shakes and paths move vectors (and floats for shakes).
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, Vec2> ||
    std::same_as<T, Vec3> || std::same_as<T, Color>;
template <class T>
concept ShakeValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3>;
template <class T>
concept PathValue = std::same_as<T, Vec2> || std::same_as<T, Vec3>;

class TweenManager {
  public:
    explicit TweenManager(std::uint32_t seed = 1);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // From the current value (read at start) to `end` over `duration` seconds. T is taken from `end`.
    template <TweenValue T>
    Tween To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end,
             double duration);
    // From `from` to `to`; the getter is not needed.
    template <TweenValue T>
    Tween FromTo(std::type_identity_t<Setter<T>> setter, T from, T to, double duration);

    // Shakes the value around its start value and returns to it. `strength`: the largest offset per
    // axis; `vibrato`: direction changes per second; `randomness`: 0-180 degrees by which each new
    // direction may stray from the opposite of the last one; `fadeOut`: offsets shrink to 0 towards
    // the end. Linear ease by default.
    template <ShakeValue V>
    Tween Shake(std::type_identity_t<Getter<V>> getter, std::type_identity_t<Setter<V>> setter,
                double duration, V strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // Moves from the current value through `waypoints` at constant speed along the path: straight
    // lines, or a Catmull-Rom curve sampled with `subdivisions` points per segment. The path ends
    // exactly on the last waypoint. A waypoint equal to the one before it (or, first, to the start
    // value) is skipped, so a path given as {current, target} is a straight move.
    template <PathValue V>
    Tween Path(std::type_identity_t<Getter<V>> getter, std::type_identity_t<Setter<V>> setter,
               std::vector<V> waypoints, double duration, PathType type = PathType::CatmullRom,
               int subdivisions = 10);
    // Moves from the current value to `end` along the cubic Bézier curve with the two control points
    // (by the curve's parameter, not at constant speed).
    template <PathValue V>
    Tween Bezier(std::type_identity_t<Getter<V>> getter, std::type_identity_t<Setter<V>> setter, V control1,
                 V control2, V end, double duration);

    // Runs `action` once after `delay` seconds (a tween of zero duration with a delay).
    Tween DelayedCall(double delay, std::function<void()> action, TimeStream stream = TimeStream::Scaled);

    Sequence CreateSequence();

    // Steps every tween by the frame's delta (see the rules above).
    void Update(const FrameContext& frame) { Step(frame.delta, frame.unscaledDelta); }
    void Step(double scaledDelta, double unscaledDelta);

    void KillAll(bool complete = false);
    // Tweens and sequences stepped by the manager itself (not counting items inside sequences).
    std::size_t ActiveCount() const;

    std::mt19937& Random() { return _random; }
    void Seed(std::uint32_t seed) { _random.seed(seed); }

    // The ease new tweens get (shakes excepted); OutQuad unless changed.
    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

  private:
    Tween Add(std::shared_ptr<detail::TweenCore> core);

    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    std::mt19937 _random;
    Ease _defaultEase = Ease::OutQuad;
    bool _stepping = false;
};

}  // namespace engine
