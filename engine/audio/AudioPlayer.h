#pragma once
// One audio player: a clip, a loop switch, a volume and a mute switch over one voice of the
// backend. Created by an AudioSystem, which advances it once per frame. A player that outlives its
// system is silent and stopped for good: Play() warns and does nothing, the rest does nothing.
//
// Time: a player follows real (unscaled) frame time, read from the system's clock, so its state is
// exact at any moment of a hand-stepped frame:
// - Play() starts the clip at the current frame time; PlayDelayed(d) starts it d seconds later.
// - A clip that does not loop ends at start + its duration: from then on IsPlaying() is false and
//   Time() is 0. The per-frame update raises the finished callback once (in the first update at or
//   after the end). A play replaced (Play, SetClip) or stopped before that update raises nothing.
// - A looping clip never ends by itself; Time() wraps around the clip's length.
// - Pause() freezes the position (or the time left of a delayed start); UnPause() goes on from it.
// - Volume and mute never change the timing: a muted player goes on playing silently.
// The device is started in the same call or frame in which a start is due and is left to play a
// clip that does not loop out by itself, so a long frame does not cut a short sound.

#include <functional>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSystem;

class AudioPlayer {
  public:
    explicit AudioPlayer(AudioSystem& system);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Changing the clip stops the current one.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }

    // Starts the clip from its beginning, restarting it if it plays. Without a clip: a warning.
    void Play();
    // Starts it after `seconds` of real time (0 or less: now). It counts as playing meanwhile.
    void PlayDelayed(double seconds);
    void Stop();
    // Pause and UnPause do nothing unless playing, respectively paused.
    void Pause();
    void UnPause();

    void SetLoop(bool loop);
    bool Loop() const { return _loop; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    void SetMute(bool mute);
    bool Mute() const { return _mute; }

    // True from Play (or PlayDelayed) until the clip ends or is stopped; false while paused.
    bool IsPlaying() const;
    bool IsPaused() const { return _state == State::Paused; }
    // True while a delayed start waits (IsPlaying() is true meanwhile).
    bool IsDelayed() const;
    // Playback position in seconds: 0 when stopped and while a delayed start waits.
    double Time() const;
    // Moves the position of a playing or paused clip (clamped to the clip); nothing otherwise.
    void SetTime(double seconds);

    // Called by the per-frame update when a clip that does not loop has played to its end.
    void SetOnFinished(std::function<void()> callback) { _onFinished = std::move(callback); }

  private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    enum class VoiceState { Idle, Pending, Started };

    void Update();
    // The system is going away: stop, give the voice back, and never reach the system again.
    void Orphan();
    double Now() const;
    double Duration() const;
    // Seconds since position 0 of the current play (negative while a delayed start waits).
    double Elapsed(double now) const;
    double Wrap(double position) const;
    // Turns a play that has reached its end into a stopped one (without callbacks).
    void Settle(double now);
    void StartVoiceIfDue(double now);
    void ApplyGain();

    AudioSystem* _system;  // null once the system is gone
    std::unique_ptr<AudioVoice> _voice;
    std::shared_ptr<const AudioClip> _clip;
    State _state = State::Stopped;
    VoiceState _voiceState = VoiceState::Idle;
    double _start = 0;  // frame time at which position 0 of the play lies
    double _pausedElapsed = 0;
    double _voiceOffset = 0;  // where the device starts the clip
    bool _loop = false;
    float _volume = 1;
    bool _mute = false;
    bool _finishedPending = false;
    std::function<void()> _onFinished;
};

}  // namespace engine
