/*
 * Keeps a play's timing and its sound as two separate states. _state and _start say where the play
 * is on the frame clock, and _voiceState says what the device has been told. Settle() ends a play
 * by time alone, and StartVoiceIfDue() passes a pending start to the voice. Calls that depend on
 * the current state settle it first, and Update() does both steps each frame before it raises the
 * finished callback.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/log/PlatformLog.h"

namespace engine {

namespace {
// The voice of a player whose system is gone: the backend's voice is released with the system.
class SilentVoice final : public AudioVoice {
  public:
    void Start(std::shared_ptr<const AudioClip>, double, bool) override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void SetGain(float) override {}
};
}  // namespace

AudioPlayer::AudioPlayer(AudioSystem& system) : _system(&system), _voice(system.Backend().CreateVoice()) {
    _system->Register(this);
}

AudioPlayer::~AudioPlayer() {
    if (!_system) return;
    _system->Unregister(this);
    if (_voiceState == VoiceState::Started) _voice->Stop();
}

void AudioPlayer::Orphan() {
    // Must come before the swap, so that the backend's own voice gets the stop; the assignment
    // below then destroys that voice.
    Stop();
    _voice = std::make_unique<SilentVoice>();
    _system = nullptr;
    _onFinished = nullptr;
}

double AudioPlayer::Now() const {
    return _system ? _system->GetClock().Frame().realTime : 0.0;  // stopped for good: no time runs
}

double AudioPlayer::Duration() const {
    return _clip ? _clip->Duration() : 0.0;
}

double AudioPlayer::Elapsed(double now) const {
    return _state == State::Paused ? _pausedElapsed : now - _start;
}

double AudioPlayer::Wrap(double position) const {
    const double duration = Duration();
    if (position <= 0) return 0;
    // A looping 3-second clip at 7.5 seconds is at 1.5; without the loop the position stays at 3.
    if (_loop && duration > 0) return std::fmod(position, duration);
    return std::min(position, duration);
}

void AudioPlayer::Settle(double now) {
    if (_state != State::Playing) return;
    const double duration = Duration();
    // A clip of zero length cannot loop, so it ends at once even with the loop switch on.
    const bool loops = _loop && duration > 0;
    if (!loops && now - _start >= duration) {
        _state = State::Stopped;
        _finishedPending = true;
    }
}

void AudioPlayer::StartVoiceIfDue(double now) {
    // Stopped is let through on purpose, and a paused play keeps its start pending until
    // UnPause(). After PlayDelayed(0.5) at time 10, _start is 10.5 and the offset 0, so frames
    // before 10.5 do not start the voice.
    if (_voiceState != VoiceState::Pending || _state == State::Paused) return;
    // A play that already ended without reaching the device (a frame longer than the clip) still
    // sounds once.
    if (_state == State::Playing && now - _start < _voiceOffset) return;
    _voice->Start(_clip, _voiceOffset, _loop);
    _voiceState = VoiceState::Started;
}

void AudioPlayer::ApplyGain() {
    _voice->SetGain(_mute ? 0.0f : _volume);
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioPlayer::Play() {
    PlayDelayed(0);
}

void AudioPlayer::PlayDelayed(double seconds) {
    if (!_clip) {
        PlatformLog::Warning("Audio player asked to play without a clip");
        return;
    }
    if (!_system) {
        PlatformLog::Warning("Audio player asked to play after its audio system was destroyed");
        return;
    }
    const double now = Now();
    if (!(seconds > 0)) seconds = 0;  // also refuses NaN
    if (_voiceState == VoiceState::Started) _voice->Stop();
    _state = State::Playing;
    _start = now + seconds;
    _voiceOffset = 0;
    _voiceState = VoiceState::Pending;
    _finishedPending = false;
    // Set before the voice can start, so that the sound begins at the right gain.
    ApplyGain();
    StartVoiceIfDue(now);
}

void AudioPlayer::Stop() {
    if (_voiceState == VoiceState::Started) _voice->Stop();
    _voiceState = VoiceState::Idle;
    _state = State::Stopped;
    _finishedPending = false;
}

void AudioPlayer::Pause() {
    const double now = Now();
    Settle(now);
    if (_state != State::Playing) return;
    // Negative while a delayed start waits: a 2-second delay paused after 0.5 seconds stores -1.5,
    // and UnPause() at time 20 puts _start at 21.5.
    _pausedElapsed = now - _start;
    _state = State::Paused;
    if (_voiceState == VoiceState::Started) _voice->Pause();
}

void AudioPlayer::UnPause() {
    if (_state != State::Paused) return;
    const double now = Now();
    _start = now - _pausedElapsed;
    _state = State::Playing;
    if (_voiceState == VoiceState::Started) _voice->Resume();
    StartVoiceIfDue(now);
}

void AudioPlayer::SetLoop(bool loop) {
    if (loop == _loop) return;
    const double now = Now();
    Settle(now);
    if (_state == State::Stopped) {
        _loop = loop;
        return;
    }
    // Keep the audible position: a loop switched off ends at the end of the pass under way.
    const double elapsed = Elapsed(now);
    // Has to run before _loop changes, because Wrap() reads it. A looping 3-second clip at 7.5
    // seconds moves to 1.5, so with the loop off it ends 1.5 seconds later.
    const double position = elapsed > 0 ? Wrap(elapsed) : elapsed;
    _loop = loop;
    if (_state == State::Paused) {
        _pausedElapsed = position;
    } else {
        _start = now - position;
    }
    if (_voiceState == VoiceState::Started) {
        _voiceOffset = std::max(0.0, position);
        _voiceState = VoiceState::Pending;
        StartVoiceIfDue(now);
        // StartVoiceIfDue() does nothing while paused, so the voice is started with the new loop
        // setting and paused again here.
        if (_state == State::Paused) {
            _voice->Start(_clip, _voiceOffset, _loop);
            _voice->Pause();
            _voiceState = VoiceState::Started;
        }
    }
}

void AudioPlayer::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioPlayer::SetMute(bool mute) {
    _mute = mute;
    ApplyGain();
}

bool AudioPlayer::IsPlaying() const {
    // The state alone is not enough: a play past its end stays Playing until something settles it.
    if (_state != State::Playing) return false;
    const double duration = Duration();
    return (_loop && duration > 0) || Now() - _start < duration;
}

bool AudioPlayer::IsDelayed() const {
    return _state == State::Playing && Now() < _start;
}

double AudioPlayer::Time() const {
    if (_state == State::Stopped || (_state == State::Playing && !IsPlaying())) return 0;
    return Wrap(Elapsed(Now()));
}

void AudioPlayer::SetTime(double seconds) {
    const double now = Now();
    Settle(now);
    if (_state == State::Stopped) return;
    const double duration = Duration();
    const double position = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, duration);
    if (_state == State::Paused) {
        _pausedElapsed = position;
    } else {
        _start = now - position;
    }
    _voiceOffset = position;
    if (_voiceState == VoiceState::Started) _voice->Stop();
    _voiceState = VoiceState::Pending;
    StartVoiceIfDue(now);
    // A seek to the end of a clip that does not loop can finish the play here; the callback still
    // waits for Update().
    Settle(now);
}

void AudioPlayer::Update() {
    const double now = Now();
    // Settling first is harmless to a short clip, since StartVoiceIfDue() still starts a pending
    // voice once the play is stopped.
    Settle(now);
    StartVoiceIfDue(now);
    if (_finishedPending) {
        _finishedPending = false;
        if (_onFinished) {
            auto callback = _onFinished;  // the callback may replace itself or destroy the player
            callback();
        }
    }
}

}  // namespace engine
