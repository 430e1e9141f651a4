/*
 * Builds tweens as shared cores and advances them in creation order. Each factory method wraps a
 * getter and a setter in a core, sets its duration and ease, and puts it in the manager's list,
 * which owns it; the caller gets a handle that holds only a weak pointer. A core reads its start
 * value and works out its end, offsets or samples in Begin, and Render then turns eased progress
 * into a value for the setter. Step drops finished and sequence-owned cores only after its loop,
 * so callbacks may add or kill tweens meanwhile.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log/PlatformLog.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace {

// Also used for delays. NaN fails the isfinite test, so a result is always finite and at least 0,
// which the point count in Shake relies on.
double SaneDuration(double seconds) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    PlatformLog::Warning("Tween: a negative or non-finite duration is taken as 0");
    return 0;
}

// One overload per tween value type, all taking a float t, so ValueCore can make the same call for
// each T.
float LerpValue(float a, float b, float t) {
    return Lerp(a, b, t);
}
double LerpValue(double a, double b, float t) {
    return Lerp(a, b, static_cast<double>(t));
}
Vec2 LerpValue(Vec2 a, Vec2 b, float t) {
    return Lerp(a, b, t);
}
Vec3 LerpValue(Vec3 a, Vec3 b, float t) {
    return Lerp(a, b, t);
}
Color LerpValue(Color a, Color b, float t) {
    return Lerp(a, b, t);
}

// Moves a plain value in a straight line from start to end. The eased progress goes to the
// interpolation unclamped, unlike in the shake and path cores.
template <class T>
class ValueCore final : public detail::TweenCore {
  public:
    ValueCore(Getter<T> getter, Setter<T> setter, T end)
        : _get(std::move(getter)), _set(std::move(setter)), _to(end) {}
    // Has to run before Begin, which then keeps this start value and leaves the getter alone.
    void SetFrom(T from) {
        _start = from;
        _hasFrom = true;
    }

  protected:
    void Begin() override {
        // With neither a fixed start nor a getter, the start stays the zero-initialised T.
        if (!_hasFrom && _get) _start = _get();
        // The relative flag is looked at only here, so it can still be set after creation. A start
        // of 3 and a target of 2 end at 5 when relative, at 2 otherwise.
        _end = relative ? _start + _to : _to;
    }
    void Render(double cycleTime, std::int64_t cycle, bool) override {
        if (_set) _set(LerpValue(_start, _end, Progress(cycleTime, cycle)));
    }

  private:
    Getter<T> _get;
    Setter<T> _set;
    T _to;
    T _start{};
    T _end{};
    bool _hasFrom = false;
};

// Shake offsets: a direction per axis from one or two angles.
float Offset(float strength, float a, float) {
    return strength * std::cos(a);
}
Vec2 Offset(Vec2 strength, float a, float) {
    return {strength.x * std::cos(a), strength.y * std::sin(a)};
}
// The angles are in radians. The second one drives only z; the one- and two-dimensional overloads
// ignore it.
Vec3 Offset(Vec3 strength, float a, float b) {
    return {strength.x * std::cos(a), strength.y * std::sin(a), strength.z * std::cos(b)};
}

// Walks evenly through a ready-made list of offsets and adds the current one to the start value.
// The list needs at least two entries, or the unsigned size() - 2 in Render wraps around; Shake
// always builds three or more.
template <class V>
class ShakeCore final : public detail::TweenCore {
  public:
    ShakeCore(Getter<V> getter, Setter<V> setter, std::vector<V> offsets)
        : _get(std::move(getter)), _set(std::move(setter)), _offsets(std::move(offsets)) {}

  protected:
    void Begin() override {
        if (_get) _start = _get();
    }
    void Render(double cycleTime, std::int64_t cycle, bool) override {
        // An ease may overshoot, and a progress outside 0 to 1 would index outside the offsets.
        const float u = std::clamp(Progress(cycleTime, cycle), 0.f, 1.f);
        const float s = u * static_cast<float>(_offsets.size() - 1);
        // The cap matters at the very end: with 7 offsets, u = 1 gives s = 6, i is held at 5 and
        // the fraction becomes 1, which lands on the last offset.
        const std::size_t i = std::min(static_cast<std::size_t>(s), _offsets.size() - 2);
        if (_set) _set(_start + Lerp(_offsets[i], _offsets[i + 1], s - static_cast<float>(i)));
    }

  private:
    Getter<V> _get;
    Setter<V> _set;
    std::vector<V> _offsets;  // the first and the last are zero
    V _start{};
};

// Turns the waypoints into a chain of short straight pieces in Begin, then finds the position by
// distance travelled in Render, which is what keeps the speed even.
template <class V>
class PathCore final : public detail::TweenCore {
  public:
    PathCore(Getter<V> getter, Setter<V> setter, std::vector<V> waypoints, PathType type, int subdivisions)
        : _get(std::move(getter)),
          _set(std::move(setter)),
          _waypoints(std::move(waypoints)),
          _type(type),
          _subdivisions(std::max(subdivisions, 1)) {}

  protected:
    void Begin() override {
        std::vector<V> points;
        points.reserve(_waypoints.size() + 1);
        // The start value is the first point of the path. With no other distinct point the path is
        // a single sample of length 0, and Render keeps setting that.
        points.push_back(_get ? _get() : V{});
        for (const V& point : _waypoints)  // a repeated point would make a loop in the curve
            if (!(point == points.back())) points.push_back(point);
        // The waypoints are used up here, so the samples can be built only once per core.
        _waypoints.clear();
        const std::size_t m = points.size();
        _samples.clear();
        _samples.push_back(points[0]);
        for (std::size_t i = 0; i + 1 < m; ++i) {
            if (_type == PathType::Linear) {
                _samples.push_back(points[i + 1]);
                continue;
            }
            // The curve needs a neighbour on both sides of a segment, so the ends get a mirrored
            // one: points 0 and 10 give -10 before the start. Reading points[1] and points[m - 2]
            // is valid because this loop runs only when m is at least 2.
            const V p0 = i > 0 ? points[i - 1] : 2.f * points[0] - points[1];
            const V p3 = i + 2 < m ? points[i + 2] : 2.f * points[m - 1] - points[m - 2];
            // Stops short of the segment's end, which is pushed below as the waypoint itself, free
            // of rounding. Ten subdivisions thus add ten samples per segment.
            for (int k = 1; k < _subdivisions; ++k)
                _samples.push_back(CatmullRom(p0, points[i], points[i + 1], p3,
                                              static_cast<float>(k) / static_cast<float>(_subdivisions)));
            _samples.push_back(points[i + 1]);
        }
        _lengths.assign(_samples.size(), 0.0);
        for (std::size_t i = 1; i < _samples.size(); ++i)
            _lengths[i] = _lengths[i - 1] + (_samples[i] - _samples[i - 1]).Length();
    }
    void Render(double cycleTime, std::int64_t cycle, bool) override {
        if (!_set) return;
        const double u = std::clamp(static_cast<double>(Progress(cycleTime, cycle)), 0.0, 1.0);
        const double total = _lengths.back();
        // The end is set from the stored sample so that it is exact. Past this line u is below 1
        // and the length is positive, so the search below always finds an entry.
        if (u >= 1 || total <= 0) return _set(u >= 1 ? _samples.back() : _samples.front());
        const double target = u * total;
        // Finds the first sample beyond the target distance. With lengths 0, 3, 4 and u = 0.5 the
        // target is 2, so j = 1 and f = 2/3 of the first piece.
        const auto it = std::upper_bound(_lengths.begin(), _lengths.end(), target);
        const std::size_t j = static_cast<std::size_t>(it - _lengths.begin());  // 1 .. size-1
        const double span = _lengths[j] - _lengths[j - 1];
        const float f = span > 0 ? static_cast<float>((target - _lengths[j - 1]) / span) : 0.f;
        _set(Lerp(_samples[j - 1], _samples[j], f));
    }

  private:
    Getter<V> _get;
    Setter<V> _set;
    std::vector<V> _waypoints;
    PathType _type;
    int _subdivisions;
    std::vector<V> _samples;
    std::vector<double> _lengths;  // along the path up to each sample
};

// Evaluates the curve directly from eased progress, with no sampling. From progress 1 on it holds
// the exact end point, so an overshooting ease does not carry it past the end.
template <class V>
class BezierCore final : public detail::TweenCore {
  public:
    BezierCore(Getter<V> getter, Setter<V> setter, V c1, V c2, V end)
        : _get(std::move(getter)), _set(std::move(setter)), _c1(c1), _c2(c2), _end(end) {}

  protected:
    void Begin() override {
        if (_get) _start = _get();
    }
    void Render(double cycleTime, std::int64_t cycle, bool) override {
        const float u = Progress(cycleTime, cycle);
        if (_set) _set(u >= 1 ? _end : CubicBezier(_start, _c1, _c2, _end, u));
    }

  private:
    Getter<V> _get;
    Setter<V> _set;
    V _c1, _c2, _end;
    V _start{};
};

}  // namespace

TweenManager::TweenManager(std::uint32_t seed) : _random(seed) {}

// Sets only the flag, so no callback runs during destruction, and a core that is still held
// elsewhere reads as killed.
TweenManager::~TweenManager() {
    for (auto& core : _tweens) core->killed = true;
}

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    // Taken before the move, which leaves core empty.
    std::weak_ptr<detail::TweenCore> weak = core;
    _tweens.push_back(std::move(core));
    return Tween(std::move(weak));
}

template <TweenValue T>
Tween TweenManager::To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end,
                       double duration) {
    auto core = std::make_shared<ValueCore<T>>(std::move(getter), std::move(setter), end);
    core->duration = SaneDuration(duration);
    core->ease = _defaultEase;
    return Add(std::move(core));
}

template <TweenValue T>
Tween TweenManager::FromTo(std::type_identity_t<Setter<T>> setter, T from, T to, double duration) {
    auto core = std::make_shared<ValueCore<T>>(Getter<T>{}, std::move(setter), to);
    core->SetFrom(from);
    core->duration = SaneDuration(duration);
    core->ease = _defaultEase;
    return Add(std::move(core));
}

template <ShakeValue V>
Tween TweenManager::Shake(std::type_identity_t<Getter<V>> getter, std::type_identity_t<Setter<V>> setter,
                          double duration, V strength, int vibrato, float randomness, bool fadeOut) {
    // Cleaned first because the point count below depends on it.
    duration = SaneDuration(duration);
    // Vibrato 10 over 0.5 seconds gives 5 points. At least one is kept, so even a zero duration
    // has a valid offset list.
    const int points = std::max(1, static_cast<int>(std::lround(std::max(vibrato, 0) * duration)));
    randomness = std::clamp(randomness, 0.f, 180.f);
    constexpr float kDegree = std::numbers::pi_v<float> / 180.f;
    std::uniform_real_distribution<float> full(0.f, 360.f);
    std::uniform_real_distribution<float> stray(-randomness, randomness);
    // All draws happen at creation, and both angles are drawn for every value type. Changing their
    // number or order changes the shakes that a given seed produces.
    float a = full(_random);
    float b = full(_random);
    std::vector<V> offsets;
    offsets.reserve(static_cast<std::size_t>(points) + 2);
    offsets.push_back(V{});
    for (int i = 0; i < points; ++i) {
        if (i > 0) {
            // Turns to the opposite side, give or take the stray: from 30 degrees with randomness
            // 90, the next angle lies between 120 and 300.
            a += 180.f + stray(_random);
            b += 180.f + stray(_random);
        }
        // With 5 points the factors are 1, 0.8, 0.6, 0.4 and 0.2; the closing zero offset
        // completes the fade.
        const float decay = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(points) : 1.f;
        offsets.push_back(Offset(strength, a * kDegree, b * kDegree) * decay);
    }
    offsets.push_back(V{});
    auto core = std::make_shared<ShakeCore<V>>(std::move(getter), std::move(setter), std::move(offsets));
    core->duration = duration;
    core->ease = Ease::Linear;
    return Add(std::move(core));
}

template <PathValue V>
Tween TweenManager::Path(std::type_identity_t<Getter<V>> getter, std::type_identity_t<Setter<V>> setter,
                         std::vector<V> waypoints, double duration, PathType type, int subdivisions) {
    auto core = std::make_shared<PathCore<V>>(std::move(getter), std::move(setter), std::move(waypoints),
                                              type, subdivisions);
    core->duration = SaneDuration(duration);
    core->ease = _defaultEase;
    return Add(std::move(core));
}

template <PathValue V>
Tween TweenManager::Bezier(std::type_identity_t<Getter<V>> getter, std::type_identity_t<Setter<V>> setter,
                           V control1, V control2, V end, double duration) {
    auto core =
        std::make_shared<BezierCore<V>>(std::move(getter), std::move(setter), control1, control2, end);
    core->duration = SaneDuration(duration);
    core->ease = _defaultEase;
    return Add(std::move(core));
}

Tween TweenManager::DelayedCall(double delay, std::function<void()> action, TimeStream stream) {
    auto core = std::make_shared<detail::CallbackCore>();
    core->delay = SaneDuration(delay);
    core->stream = stream;
    // The action is simply the completion callback, and the wait is the core's delay.
    core->onComplete = std::move(action);
    return Add(std::move(core));
}

Sequence TweenManager::CreateSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    std::weak_ptr<detail::TweenCore> weak = core;
    _tweens.push_back(std::move(core));
    return Sequence(std::move(weak));
}

void TweenManager::Step(double scaledDelta, double unscaledDelta) {
    // A nested step would erase entries while the outer loop is still indexing the list and
    // holding a raw core pointer.
    if (_stepping) {
        PlatformLog::Warning("Tween: TweenManager::Step called from inside a step; ignored");
        return;
    }
    _stepping = true;
    // Tweens created during the step are appended and first stepped in the next one.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed afresh each time because a callback may append and reallocate the list. The core
        // itself does not move, so the pointer stays good during Advance.
        detail::TweenCore* core = _tweens[i].get();
        if (core->parent) continue;
        core->Advance(core->stream == TimeStream::Scaled ? scaledDelta : unscaledDelta);
    }
    _stepping = false;
    // Cores with a parent leave too, which gives up the manager's share in them.
    std::erase_if(_tweens, [](const auto& core) { return core->parent || core->killed || core->completed; });
}

void TweenManager::KillAll(bool complete) {
    // The size is read again on each pass, so tweens added by callbacks are reached as well.
    // Nothing is erased here, which lets this run inside a step; the entries go at the end of a
    // step.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        detail::TweenCore* core = _tweens[i].get();
        if (!core->parent) core->KillGuarded(complete);
    }
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& core) {
        // Ended tweens stay listed until a step removes them, so they are filtered out with the
        // same three flags as in Step.
        return !core->parent && !core->killed && !core->completed;
    }));
}

#define DOVETIDE_TWEEN_VALUE(T)                                                                             \
    template Tween TweenManager::To<T>(std::type_identity_t<Getter<T>>, std::type_identity_t<Setter<T>>, T, \
                                       double);                                                             \
    template Tween TweenManager::FromTo<T>(std::type_identity_t<Setter<T>>, T, T, double);
// The templates are defined in this source file, so a type added to one of the concepts also needs
// a line here, or its callers fail to link.
DOVETIDE_TWEEN_VALUE(float)
DOVETIDE_TWEEN_VALUE(double)
DOVETIDE_TWEEN_VALUE(Vec2)
DOVETIDE_TWEEN_VALUE(Vec3)
DOVETIDE_TWEEN_VALUE(Color)
#undef DOVETIDE_TWEEN_VALUE

#define DOVETIDE_TWEEN_SHAKE(V)                                                                             \
    template Tween TweenManager::Shake<V>(std::type_identity_t<Getter<V>>, std::type_identity_t<Setter<V>>, \
                                          double, V, int, float, bool);
DOVETIDE_TWEEN_SHAKE(float)
DOVETIDE_TWEEN_SHAKE(Vec2)
DOVETIDE_TWEEN_SHAKE(Vec3)
#undef DOVETIDE_TWEEN_SHAKE

#define DOVETIDE_TWEEN_PATH(V)                                                                               \
    template Tween TweenManager::Path<V>(std::type_identity_t<Getter<V>>, std::type_identity_t<Setter<V>>,   \
                                         std::vector<V>, double, PathType, int);                             \
    template Tween TweenManager::Bezier<V>(std::type_identity_t<Getter<V>>, std::type_identity_t<Setter<V>>, \
                                           V, V, V, double);
DOVETIDE_TWEEN_PATH(Vec2)
DOVETIDE_TWEEN_PATH(Vec3)
#undef DOVETIDE_TWEEN_PATH

}  // namespace engine
