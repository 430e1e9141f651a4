#pragma once
// What the audio players need from a sound device: voices (one per player) that start, stop,
// pause and resume a clip and set their gain. The players keep the time themselves, on the frame
// clock; a voice only makes the sound. A voice started on a clip that does not loop plays out to
// the end by itself; the player never cuts it short unless told to stop.
//
// Backends: SdlAudioBackend (SDL2_mixer channels) and NullAudioBackend (no sound; headless runs
// and tests).

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioVoice {
  public:
    virtual ~AudioVoice() = default;
    // Plays `clip` from `offsetSeconds` on, once or looping, replacing what the voice played.
    // A looping clip started at an offset goes on from the start of the clip after its first pass.
    virtual void Start(std::shared_ptr<const AudioClip> clip, double offsetSeconds, bool loop) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // 0 (silent) to 1 (full); a muted player sets 0.
    virtual void SetGain(float gain) = 0;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    // Never null. Voices must not outlive their backend.
    virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
};

}  // namespace engine
