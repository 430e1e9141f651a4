#pragma once
// Plays the clips of one animation asset on tracks and applies them to a target (the stand-in for
// a skeletal animation runtime's animation state).
//
// Tracks: each track has one current entry and a queue. SetAnimation replaces the current entry
// and drops the queue; AddAnimation queues an entry behind the last one. Higher tracks apply after
// lower ones, so they win where both key the same property.
//
// Timing, on the clock that drives Update(delta) (delta is scaled by the state's and then by the
// entry's time scale; exact on a hand-stepped clock):
// - An entry's track time starts at 0 when it becomes current. A clip played once holds its last
//   frame after its end and stays current until replaced or cleared; a looping clip wraps.
// - Completion fires each time the track time reaches the clip's duration (once for a clip played
//   once; once per pass when looping). An event at time t fires when the clip's time reaches t
//   (an event at 0 when the entry first advances). Within one update the notifications follow the
//   clip's time; an event at the duration comes before that pass's completion.
// - A queued entry takes over `delay` seconds (of the previous entry's track time) after the
//   previous entry's next completion: its end for a clip played once, the end of the pass under
//   way for a looping one; a clip played once that has already ended counts from when the entry
//   was queued. What is left of the frame at the switch goes on in the new entry, so chains of
//   clips keep exact times. AddAnimation on an empty track starts the entry after `delay`.
// - SetTrackTime moves an entry without firing what lies in between; time scale 0 freezes it. A
//   frozen first frame: SetAnimation, then SetTimeScale(0) and SetTrackTime(0) on the entry.
//
// SetAnimation applies the pose at once, so the first frame shows before the next update.
// Notifications (start, event, complete, end) are delivered after the state has been brought up to
// date, entry callbacks first, then the state's listeners. Callbacks may call anything on the
// state, including SetAnimation and destroying the state itself. An entry that is replaced or
// cleared gets End; entries dropped from a queue before they started get nothing.

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationAsset.h"
#include "engine/anim/AnimationTarget.h"
#include "engine/loop/FrameLoop.h"

namespace engine {

class AnimationState;

class TrackEntry {
  public:
    using Callback = std::function<void(TrackEntry&)>;
    using EventCallback = std::function<void(TrackEntry&, const AnimationEvent&)>;

    const AnimationClip& Clip() const { return *_clip; }
    const std::string& Name() const { return _clip->name; }
    int Track() const { return _track; }

    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    double TimeScale() const { return _timeScale; }
    // A negative or non-finite scale is taken as 0.
    void SetTimeScale(double scale);
    // Seconds since the entry started (negative while the delay of an entry that started a track
    // counts down).
    double TrackTime() const { return _trackTime; }
    void SetTrackTime(double seconds);
    // The time within the clip that is shown.
    double AnimationTime() const;

    // Played through at least once.
    bool IsComplete() const { return _completions > 0; }
    bool IsCurrent() const { return _phase == Phase::Current; }
    bool HasEnded() const { return _phase == Phase::Ended; }

    Callback OnStart;
    Callback OnComplete;
    Callback OnEnd;
    EventCallback OnEvent;

  private:
    friend class AnimationState;
    enum class Phase { Queued, Current, Ended };

    std::shared_ptr<const AnimationAsset> _asset;
    const AnimationClip* _clip = nullptr;
    int _track = 0;
    bool _loop = false;
    double _timeScale = 1;
    double _trackTime = 0;
    double _delay = 0;
    double _queuedAt = 0;  // the previous entry's track time when this one became next in line
    bool _fresh = true;    // the next advance includes the current time itself
    int _completions = 0;
    Phase _phase = Phase::Queued;
};

class AnimationState {
  public:
    using Callback = TrackEntry::Callback;
    using EventCallback = TrackEntry::EventCallback;

    // `target` may be null (set later); it must outlive the state or be replaced first.
    explicit AnimationState(std::shared_ptr<const AnimationAsset> asset, AnimationTarget* target = nullptr);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const std::shared_ptr<const AnimationAsset>& Asset() const { return _asset; }
    void SetTarget(AnimationTarget* target) { _target = target; }

    // Null (with a warning) when the asset has no such clip; the track is then left as it was.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view clip, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view clip, bool loop, double delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    // Null when the track has no current entry.
    std::shared_ptr<TrackEntry> Current(int track) const;

    double TimeScale() const { return _timeScale; }
    void SetTimeScale(double scale);

    // Advances every track by `delta` seconds, applies the pose, then delivers notifications.
    void Update(double delta);
    // Applies the current entries to the target without advancing.
    void Apply();

    // Runs Update with each frame's delta of `stream` until Detach() or the state's end.
    void Attach(FrameLoop& loop, TimeStream stream = TimeStream::Scaled,
                FramePhase phase = FramePhase::Tweens);
    void Detach() { _subscription.Reset(); }

    Callback OnStart;
    Callback OnComplete;
    Callback OnEnd;
    EventCallback OnEvent;

  private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    enum class Kind { Start, Event, Complete, End };
    struct Pending {
        std::shared_ptr<TrackEntry> entry;
        Kind kind;
        const AnimationEvent* event;
    };

    Track* GetTrack(int track, bool create);
    std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view clip, bool loop);
    void MakeCurrent(Track& track, std::shared_ptr<TrackEntry> entry);
    void EndCurrent(Track& track);
    void DropQueue(Track& track);
    double SwitchTime(const TrackEntry& current, const TrackEntry& next) const;
    void Advance(Track& track, double delta);
    // Queues the events and completions of `entry` whose track time lies in (from, to].
    void Collect(const std::shared_ptr<TrackEntry>& entry, double from, double to);
    void Drain();

    std::shared_ptr<const AnimationAsset> _asset;
    AnimationTarget* _target;
    std::vector<Track> _tracks;
    double _timeScale = 1;
    std::vector<Pending> _pending;
    bool _draining = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    FrameSubscription _subscription;
};

}  // namespace engine
