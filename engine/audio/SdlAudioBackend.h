#pragma once
// The SDL2_mixer backend: the device is opened at the clips' format (44 100 Hz, 16-bit, stereo;
// SDL converts if the hardware wants another), and every voice owns one mixer channel. Clips are
// played from their own samples without copies.
//
// A streamed clip (AudioClip::Streamed) plays on SDL_mixer's music stream, decoded from its
// encoded bytes as it plays; the mixer has one such stream, so while one voice streams, another
// voice's streamed clip is decoded whole and played on its channel.
//
// SDL_mixer reports a finished channel on its audio thread; the backend hands that report to the
// main thread through the frame loop's main-thread queue and handles it there (a looping clip
// started at an offset goes on from the start of the clip this way). Only one SdlAudioBackend can
// be open at a time (SDL_mixer has one device). Headless machines open it with
// SDL_AUDIODRIVER=dummy; without a device Open fails and says why.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/loop/MainThreadQueue.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
  public:
    // Null on failure, with the reason in `error`. `queue` must outlive the backend.
    static std::unique_ptr<SdlAudioBackend> Open(MainThreadQueue& queue, std::string& error);
    ~SdlAudioBackend() override;

    std::string_view Name() const override { return "sdl_mixer"; }
    std::unique_ptr<AudioVoice> CreateVoice() override;

    // Channel-finished reports handled on the main thread so far (diagnostics and tests).
    std::uint64_t FinishedReports() const;
    // True while a voice plays a streamed clip on the mixer's music stream.
    bool Streaming() const;

    struct Shared;

  private:
    explicit SdlAudioBackend(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> _shared;
};

// The SDL backend, or the null one when `headless` is set or no device opens (logged as a warning).
std::unique_ptr<AudioBackend> OpenAudioBackend(MainThreadQueue& queue, bool headless);

}  // namespace engine
