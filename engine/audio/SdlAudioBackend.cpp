#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/log/PlatformLog.h"

namespace engine {

namespace {
constexpr int kMaxChannels = 256;
constexpr int kBytesPerFrame = kAudioChannels * static_cast<int>(sizeof(std::int16_t));
class SdlVoice;
}  // namespace

struct SdlAudioBackend::Shared {
    MainThreadQueue* queue = nullptr;
    // Bumped by the main thread whenever a channel is started or halted, so that a late report of
    // an earlier sound is recognised and dropped.
    std::array<std::atomic<std::uint32_t>, kMaxChannels> generation{};
    std::vector<SdlVoice*> voices;   // by channel; main thread only
    SdlVoice* musicOwner = nullptr;  // the voice playing on SDL_mixer's one music stream
    std::uint64_t finishedReports = 0;
    std::weak_ptr<Shared> self;

    void OnFinished(int channel, std::uint32_t gen);
};

namespace {

std::atomic<SdlAudioBackend::Shared*> gOpen{nullptr};

class SdlVoice final : public AudioVoice {
  public:
    SdlVoice(std::shared_ptr<SdlAudioBackend::Shared> shared, int channel)
        : _keep(std::move(shared)), _shared(*_keep), _channel(channel) {}
    ~SdlVoice() override {
        Halt();
        _shared.voices[static_cast<std::size_t>(_channel)] = nullptr;
    }

    void Start(std::shared_ptr<const AudioClip> clip, double offsetSeconds, bool loop) override {
        Halt();
        _clip = std::move(clip);
        _loop = loop;
        if (!_clip || _clip->Frames() == 0) return;
        // A streamed clip plays from its encoded bytes on the mixer's music stream when that is
        // free; otherwise (another voice streams) it is decoded whole and played on the channel.
        if (_clip->Streamed() && (_shared.musicOwner == nullptr || _shared.musicOwner == this) &&
            StartMusic(offsetSeconds, loop))
            return;
        auto offsetFrames = static_cast<std::size_t>(std::max(0.0, offsetSeconds) * kAudioSampleRate);
        if (offsetFrames >= _clip->Frames()) {
            if (!loop) return;
            offsetFrames = 0;
        }
        _tailThenLoop = loop && offsetFrames > 0;
        PlayFrom(offsetFrames, loop && !_tailThenLoop);
    }
    void Stop() override {
        Halt();
        _clip.reset();
    }
    void Pause() override {
        if (_music) {
            Mix_PauseMusic();
        } else {
            Mix_Pause(_channel);
        }
    }
    void Resume() override {
        if (_music) {
            Mix_ResumeMusic();
        } else {
            Mix_Resume(_channel);
        }
    }
    void SetGain(float gain) override {
        _volume = static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        Mix_Volume(_channel, _volume);
        if (_music) Mix_VolumeMusic(_volume);
    }
    bool Streaming() const { return _music != nullptr; }

    // Main thread: the channel ended a sound that this voice started last.
    void OnFinished() {
        if (_tailThenLoop && _clip) {
            _tailThenLoop = false;
            PlayFrom(0, true);
        }
    }

  private:
    // The clip's bytes stay with the voice (it holds the clip) until the music is freed.
    bool StartMusic(double offsetSeconds, bool loop) {
        const auto& bytes = _clip->Encoded();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Music* music = rw ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;
        if (!music) {
            PlatformLog::Error("Audio clip '" + _clip->Name() + "' cannot stream: " + Mix_GetError());
            return false;
        }
        double offset = std::max(0.0, offsetSeconds);
        if (offset >= _clip->Duration()) {
            if (!loop) {
                Mix_FreeMusic(music);
                return true;  // nothing left to play
            }
            offset = 0;
        }
        _music = music;
        _shared.musicOwner = this;
        Mix_VolumeMusic(_volume);
        // Looping forever; a loop started at an offset goes on from the clip's start after the
        // first pass, as the mixer's music loops do.
        if (Mix_PlayMusic(_music, loop ? -1 : 1) < 0 || (offset > 0 && Mix_SetMusicPosition(offset) < 0)) {
            PlatformLog::Error("Audio clip '" + _clip->Name() + "' did not start: " + Mix_GetError());
        }
        return true;
    }
    void HaltMusic() {
        if (!_music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(_music);
        _music = nullptr;
        if (_shared.musicOwner == this) _shared.musicOwner = nullptr;
    }

    void PlayFrom(std::size_t frame, bool loopForever) {
        _chunk.allocated = 0;
        _chunk.abuf = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(_clip->Samples().data())) +
                      frame * kBytesPerFrame;
        _chunk.alen = static_cast<Uint32>((_clip->Frames() - frame) * kBytesPerFrame);
        _chunk.volume = MIX_MAX_VOLUME;
        _shared.generation[static_cast<std::size_t>(_channel)].fetch_add(1);
        if (Mix_PlayChannel(_channel, &_chunk, loopForever ? -1 : 0) < 0) {
            PlatformLog::Error("Audio clip '" + _clip->Name() + "' did not start: " + Mix_GetError());
        }
    }
    void Halt() {
        // Halting reports the channel as finished on this thread; the bump after it marks that
        // report, and any from the audio thread before it, as stale.
        Mix_HaltChannel(_channel);
        _shared.generation[static_cast<std::size_t>(_channel)].fetch_add(1);
        _tailThenLoop = false;
        HaltMusic();
    }

    std::shared_ptr<SdlAudioBackend::Shared> _keep;
    SdlAudioBackend::Shared& _shared;
    int _channel;
    std::shared_ptr<const AudioClip> _clip;
    Mix_Chunk _chunk{};
    Mix_Music* _music = nullptr;
    int _volume = MIX_MAX_VOLUME;
    bool _loop = false;
    bool _tailThenLoop = false;
};

// Stands in when every mixer channel is taken.
class SilentVoice final : public AudioVoice {
  public:
    void Start(std::shared_ptr<const AudioClip>, double, bool) override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void SetGain(float) override {}
};

// Runs on the audio thread (or inside Mix_HaltChannel on the caller's thread).
void ChannelFinished(int channel) {
    SdlAudioBackend::Shared* shared = gOpen.load();
    if (!shared || channel < 0 || channel >= kMaxChannels) return;
    const std::uint32_t gen = shared->generation[static_cast<std::size_t>(channel)].load();
    shared->queue->Post([weak = shared->self, channel, gen] {
        if (auto alive = weak.lock()) alive->OnFinished(channel, gen);
    });
}

}  // namespace

void SdlAudioBackend::Shared::OnFinished(int channel, std::uint32_t gen) {
    ++finishedReports;
    if (generation[static_cast<std::size_t>(channel)].load() != gen) return;
    if (SdlVoice* voice = voices[static_cast<std::size_t>(channel)]) voice->OnFinished();
}

namespace {
// The sound library's own complaints (a machine without a sound card gives a dozen lines) go to
// the log's info channel instead of straight to standard error; the one line that matters is the
// warning OpenAudioBackend writes when no device opens.
void AlsaMessage(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string message = std::string("ALSA ") + (file ? file : "?") + ":" + std::to_string(line) + " (" +
                          (function ? function : "?") + ") " + text;
    if (err != 0) message += std::string(": ") + snd_strerror(err);
    PlatformLog::Info(message);
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(MainThreadQueue& queue, std::string& error) {
    if (gOpen.load() != nullptr) {
        error = "an SDL audio backend is already open";
        return nullptr;
    }
    snd_lib_error_set_handler(&AlsaMessage);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio did not start: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudioDevice(kAudioSampleRate, AUDIO_S16SYS, kAudioChannels, 1024, nullptr, 0) != 0) {
        error = std::string("Mix_OpenAudioDevice failed: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(0);
    auto shared = std::make_shared<Shared>();
    shared->queue = &queue;
    shared->self = shared;
    gOpen.store(shared.get());
    Mix_ChannelFinished(&ChannelFinished);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(shared)));
}

SdlAudioBackend::SdlAudioBackend(std::shared_ptr<Shared> shared) : _shared(std::move(shared)) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Unhooking takes the mixer's lock, so no report is under way once it returns.
    Mix_ChannelFinished(nullptr);
    gOpen.store(nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioVoice> SdlAudioBackend::CreateVoice() {
    const int channel = static_cast<int>(_shared->voices.size());
    // Reuse a channel whose voice is gone before growing.
    for (std::size_t i = 0; i < _shared->voices.size(); ++i) {
        if (_shared->voices[i] == nullptr) {
            auto voice = std::make_unique<SdlVoice>(_shared, static_cast<int>(i));
            _shared->voices[i] = voice.get();
            return voice;
        }
    }
    if (channel >= kMaxChannels) {
        PlatformLog::Error("Audio: all " + std::to_string(kMaxChannels) + " mixer channels are in use");
        return std::make_unique<SilentVoice>();
    }
    Mix_AllocateChannels(channel + 1);
    auto voice = std::make_unique<SdlVoice>(_shared, channel);
    _shared->voices.push_back(voice.get());
    return voice;
}

std::uint64_t SdlAudioBackend::FinishedReports() const {
    return _shared->finishedReports;
}

bool SdlAudioBackend::Streaming() const {
    return _shared->musicOwner != nullptr && _shared->musicOwner->Streaming();
}

std::unique_ptr<AudioBackend> OpenAudioBackend(MainThreadQueue& queue, bool headless) {
    if (!headless) {
        std::string error;
        if (auto sdl = SdlAudioBackend::Open(queue, error)) return sdl;
        PlatformLog::Warning("Audio: playing without sound (" + error + ")");
    }
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
