/*
 * Plays clips on numbered tracks, each with one current entry and a queue of entries to follow.
 * Update moves the tracks forward, which gathers starts, events, completions and ends in _pending;
 * then Apply poses the target and Drain runs the callbacks. Calls that set or clear animations use
 * the same list, so callbacks run only after the tracks have changed. A callback may therefore
 * call back into the state: what it adds is appended and handled by the Drain already running. It
 * may even destroy the state, which Drain notices through the shared _alive flag.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/log/PlatformLog.h"

namespace engine {

namespace {
// NaN, infinite, zero and negative scales all become 0, a standstill. Time thus never runs
// backwards in Update, which the windows in Collect depend on.
double Sanitize(double scale) {
    return std::isfinite(scale) && scale > 0 ? scale : 0.0;
}
}  // namespace

void TrackEntry::SetTimeScale(double scale) {
    _timeScale = Sanitize(scale);
}

// The jump itself reports nothing. _fresh makes the next window include its start, so after a jump
// to 0.4 an event at exactly 0.4 still fires on the next advance.
void TrackEntry::SetTrackTime(double seconds) {
    _trackTime = std::isfinite(seconds) ? seconds : 0.0;
    _fresh = true;
}

// A negative track time is a delay still running and shows the clip's start. With duration 1, a
// track time of 2.3 gives 0.3 when looping and 1 otherwise. The duration check keeps fmod from
// dividing by zero.
double TrackEntry::AnimationTime() const {
    const double duration = _clip->duration;
    if (_trackTime <= 0) return 0;
    if (_loop && duration > 0) return std::fmod(_trackTime, duration);
    return std::min(_trackTime, static_cast<double>(duration));
}

AnimationState::AnimationState(std::shared_ptr<const AnimationAsset> asset, AnimationTarget* target)
    : _asset(std::move(asset)), _target(target) {}

// Entries can outlive the state because callers share them, so they are marked Ended; no End
// callback is run. Clearing the flag tells a Drain still on the call stack to stop.
AnimationState::~AnimationState() {
    *_alive = false;
    for (Track& track : _tracks) {
        if (track.current) track.current->_phase = TrackEntry::Phase::Ended;
        for (auto& entry : track.queue) entry->_phase = TrackEntry::Phase::Ended;
    }
}

void AnimationState::SetTimeScale(double scale) {
    _timeScale = Sanitize(scale);
}

// Creating track 3 on an empty state also makes idle tracks 0 to 2. Use the pointer only briefly,
// as a later call may resize _tracks.
AnimationState::Track* AnimationState::GetTrack(int track, bool create) {
    if (track < 0) return nullptr;
    const auto index = static_cast<std::size_t>(track);
    if (index >= _tracks.size()) {
        if (!create) return nullptr;
        _tracks.resize(index + 1);
    }
    return &_tracks[index];
}

std::shared_ptr<TrackEntry> AnimationState::Current(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<std::size_t>(track)].current;
}

// The entry shares the asset because _clip points into it. On failure null is returned before the
// callers have changed a track.
std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, std::string_view clip, bool loop) {
    const AnimationClip* found = _asset ? _asset->Find(clip) : nullptr;
    if (!found || track < 0) {
        PlatformLog::Warning("Animation '" + std::string(clip) + "' not found in asset '" +
                             (_asset ? _asset->Name() : std::string("(none)")) + "'" +
                             (track < 0 ? " (negative track)" : ""));
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->_asset = _asset;
    entry->_clip = found;
    entry->_track = track;
    entry->_loop = loop;
    return entry;
}

void AnimationState::MakeCurrent(Track& track, std::shared_ptr<TrackEntry> entry) {
    entry->_phase = TrackEntry::Phase::Current;
    entry->_fresh = true;
    track.current = entry;
    // The next entry in line counts its switch time from here, on the new current entry's clock.
    if (!track.queue.empty()) track.queue.front()->_queuedAt = entry->_trackTime;
    _pending.push_back({std::move(entry), Kind::Start, nullptr});
}

void AnimationState::EndCurrent(Track& track) {
    if (!track.current) return;
    track.current->_phase = TrackEntry::Phase::Ended;
    // The pending item takes over the reference, so the entry lives until its End callbacks have
    // run.
    _pending.push_back({std::move(track.current), Kind::End, nullptr});
    track.current.reset();
}

// Queued entries never started, so they are dropped without Start or End callbacks; only their
// phase shows it.
void AnimationState::DropQueue(Track& track) {
    for (auto& entry : track.queue) entry->_phase = TrackEntry::Phase::Ended;
    track.queue.clear();
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view clip, bool loop) {
    auto entry = MakeEntry(track, clip, loop);
    if (!entry) return nullptr;
    Track& t = *GetTrack(track, true);
    DropQueue(t);
    // Ending the old entry first puts its End ahead of the new Start in the list.
    EndCurrent(t);
    MakeCurrent(t, entry);
    // Shows the first pose at once, without waiting for the next Update.
    Apply();
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view clip, bool loop,
                                                         double delay) {
    auto entry = MakeEntry(track, clip, loop);
    if (!entry) return nullptr;
    entry->_delay = std::isfinite(delay) && delay > 0 ? delay : 0.0;
    Track& t = *GetTrack(track, true);
    if (!t.current) {
        // On an idle track the delay becomes negative track time: a delay of 0.5 starts at -0.5
        // and the pose appears once 0 is reached. Start is reported right away.
        entry->_trackTime = -entry->_delay;
        MakeCurrent(t, entry);
        if (entry->_trackTime >= 0) Apply();
        Drain();
        return entry;
    }
    // Only the front entry needs this time now; those behind it get theirs in MakeCurrent.
    if (t.queue.empty()) entry->_queuedAt = t.current->_trackTime;
    t.queue.push_back(entry);
    return entry;
}

void AnimationState::ClearTrack(int track) {
    Track* t = GetTrack(track, false);
    if (!t) return;
    DropQueue(*t);
    EndCurrent(*t);
    Drain();
}

// All tracks are emptied before any callback runs, so the first callback already sees them all
// cleared.
void AnimationState::ClearTracks() {
    for (Track& t : _tracks) {
        DropQueue(t);
        EndCurrent(t);
    }
    Drain();
}

// A looping entry finishes the pass it was in when the next was queued: with duration 2, queued at
// 3 and a delay of 0.5, that is (1 + 1) * 2 + 0.5 = 4.5. One that does not loop switches at its
// end, or at the queuing time if that is later.
double AnimationState::SwitchTime(const TrackEntry& current, const TrackEntry& next) const {
    const double duration = current._clip->duration;
    const double at = next._queuedAt;
    double completion;
    if (current._loop) {
        completion = duration > 0 ? (std::floor(std::max(at, 0.0) / duration) + 1) * duration : at;
    } else {
        completion = std::max(at, static_cast<double>(duration));
    }
    return completion + next._delay;
}

// Reports what lies after `from` and up to `to`. Leaving out the start keeps an event at 0.5 from
// firing twice when one update ends at 0.5 and the next begins there; a fresh entry includes it,
// so events at time 0 are not lost.
void AnimationState::Collect(const std::shared_ptr<TrackEntry>& entry, double from, double to) {
    const AnimationClip& clip = *entry->_clip;
    const bool fresh = entry->_fresh;
    entry->_fresh = false;
    auto inWindow = [&](double t) { return (fresh ? t >= from : t > from) && t <= to; };
    auto complete = [&] {
        ++entry->_completions;
        _pending.push_back({entry, Kind::Complete, nullptr});
    };
    auto events = [&](double base) {
        for (const AnimationEvent& e : clip.events) {
            if (e.time <= clip.duration && inWindow(base + e.time))
                _pending.push_back({entry, Kind::Event, &e});
        }
    };
    const double duration = clip.duration;
    if (duration <= 0) {
        // A clip without length: its events and completion come at once, and a looping one
        // completes again in every update that advances it.
        if (!(to > from || fresh) || (!entry->_loop && entry->_completions > 0)) return;
        for (const AnimationEvent& e : clip.events) {
            if (e.time <= 0) _pending.push_back({entry, Kind::Event, &e});
        }
        complete();
        return;
    }
    if (!entry->_loop) {
        events(0);
        if (inWindow(duration)) complete();
        return;
    }
    // One update can cross several passes: with duration 1, going from 0.8 to 2.1 visits passes 0,
    // 1 and 2 and completes at 1 and 2.
    const double firstPass = std::max(0.0, std::floor(from / duration));
    const double lastPass = std::floor(std::max(to, 0.0) / duration);
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        const double base = pass * duration;
        events(base);
        if (inWindow(base + duration)) complete();
    }
}

// One large delta can run through several queued entries. At scale 2, with a switch at 1 and 0.8 s
// remaining from 0, the current entry uses 0.5 s and the next gets 0.3 s at its own scale. Each
// switch removes a queue entry, so the loop ends.
void AnimationState::Advance(Track& track, double delta) {
    double remaining = delta;  // seconds on the state's clock
    while (track.current) {
        // This copy keeps the entry usable after EndCurrent has moved it out of the track.
        std::shared_ptr<TrackEntry> entry = track.current;
        const double scale = entry->_timeScale;
        const double from = entry->_trackTime;
        const double to = from + remaining * scale;
        if (!track.queue.empty()) {
            const double switchAt = SwitchTime(*entry, *track.queue.front());
            if (to >= switchAt) {
                if (switchAt > from || entry->_fresh) Collect(entry, from, switchAt);
                const double used = switchAt > from && scale > 0 ? (switchAt - from) / scale : 0.0;
                remaining = std::max(0.0, remaining - used);
                entry->_trackTime = std::max(from, switchAt);
                std::shared_ptr<TrackEntry> next = track.queue.front();
                track.queue.pop_front();
                EndCurrent(track);
                // Starts at 0 because SwitchTime has already counted the delay.
                next->_trackTime = 0;
                MakeCurrent(track, next);
                continue;
            }
        }
        // An update without progress leaves _fresh set for the first one that really moves.
        if (to > from) Collect(entry, from, to);
        entry->_trackTime = to;
        break;
    }
}

void AnimationState::Update(double delta) {
    const double scaled = (std::isfinite(delta) && delta > 0 ? delta : 0.0) * _timeScale;
    for (std::size_t i = 0; i < _tracks.size(); ++i) Advance(_tracks[i], scaled);
    Apply();
    Drain();
}

// Tracks are applied in rising order, so a higher one overrides a lower one on a property both
// key. Entries still in their delay are skipped.
void AnimationState::Apply() {
    if (!_target) return;
    for (const Track& track : _tracks) {
        const TrackEntry* entry = track.current.get();
        if (entry && entry->_trackTime >= 0)
            entry->_clip->Apply(*_target, static_cast<float>(entry->AnimationTime()));
    }
}

void AnimationState::Drain() {
    if (_draining) return;
    _draining = true;
    // The local copy of the flag can still be read after the state is gone.
    std::shared_ptr<bool> alive = _alive;
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        const Pending item = _pending[i];  // callbacks may add to the list
        TrackEntry& entry = *item.entry;
        auto run = [&](const auto& callback, auto&&... args) {
            if (callback) {
                auto copy = callback;  // the callback may replace itself
                try {
                    copy(entry, args...);
                } catch (const std::exception& e) {
                    if (*alive)
                        PlatformLog::Error("Animation callback of '" + entry.Name() +
                                           "' failed: " + e.what());
                } catch (...) {
                    if (*alive) PlatformLog::Error("Animation callback of '" + entry.Name() + "' failed");
                }
            }
            return *alive;
        };
        bool stillAlive = true;
        switch (item.kind) {
            case Kind::Start:
                // The entry's callback runs before the state's. The && matters: the second operand
                // is a member and must not be read once the first callback has destroyed the
                // state.
                stillAlive = run(entry.OnStart) && run(OnStart);
                break;
            case Kind::Event:
                stillAlive = run(entry.OnEvent, *item.event) && run(OnEvent, *item.event);
                break;
            case Kind::Complete:
                stillAlive = run(entry.OnComplete) && run(OnComplete);
                break;
            case Kind::End:
                stillAlive = run(entry.OnEnd) && run(OnEnd);
                break;
        }
        // Returns without resetting _draining or _pending, which no longer exist.
        if (!stillAlive) return;  // the state was destroyed by a callback
    }
    _pending.clear();
    _draining = false;
}

// The handler captures `this`, and a new Attach replaces the subscription held before.
void AnimationState::Attach(FrameLoop& loop, TimeStream stream, FramePhase phase) {
    _subscription = loop.On(phase, [this, stream](const FrameContext& ctx) { Update(ctx.Delta(stream)); });
}

}  // namespace engine
