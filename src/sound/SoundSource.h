#pragma once
// One sound channel: an audio player, the record it plays and the window of game time in which
// the sound is due.
//
// Play(id, data) loads the record's clip (through the resource manager), takes the play id, the
// duration (the record's, or the clip's length when that is 0 or less), the loop switch and the
// start time (now + the record's Offset when above 0), caps the volume by SourceMaxVolume and
// marks the channel busy; the clip itself starts in the per-frame update once the start time is
// reached. A sound that does not loop is stopped by the update once game time reaches start +
// duration (the window [start, start + duration) is when it sounds); a looping sound plays until
// it is stopped. Stop() frees the channel and raises OnCompletePlay; a play that replaces a busy
// one raises it too. Handlers of the events may play on the channel again.

#include <memory>
#include <string>

#include "data/SoundResourceData.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/event/Event.h"
#include "engine/loop/Clock.h"
#include "engine/math/Math.h"

class SoundSource {
  public:
    SoundSource(std::string name, std::unique_ptr<engine::AudioPlayer> player, const engine::Clock& clock);
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    const std::string& Name() const { return _name; }

    // The play id of the current or last sound.
    int Id = 0;
    bool IsFree = true;
    std::unique_ptr<engine::AudioPlayer> source;
    engine::Event<> OnStartPlay;
    engine::Event<> OnCompletePlay;
    float SourceMaxVolume = 1;
    double duration = 0;
    double startTimestamp = 0;
    std::shared_ptr<const SoundResourceData> data;
    // Where the channel sits while it plays (the record's position).
    engine::Vec3 Position;

    void Play(int id, std::shared_ptr<const SoundResourceData> record);
    void Stop();
    // The per-frame update (game time).
    void Update();

    void SetMute(bool mute) { source->SetMute(mute); }
    bool Mute() const { return source->Mute(); }
    float Volume() const { return source->Volume(); }
    void SetVolume(float volume) { source->SetVolume(volume); }
    bool Loops() const { return source->Loop(); }
    // True once the clip of the current play has been started.
    bool Started() const { return _started; }

  private:
    double Now() const { return _clock.Frame().time; }

    std::string _name;
    const engine::Clock& _clock;
    bool _started = false;
};
