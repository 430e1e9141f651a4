/*
 * Each voice writes the commands it gets into a state record shared with the backend, which keeps
 * it readable after the voice is destroyed.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

namespace {

class NullVoice final : public AudioVoice {
  public:
    explicit NullVoice(std::shared_ptr<NullVoiceState> state) : _state(std::move(state)) {}
    ~NullVoice() override { _state->destroyed = true; }

    void Start(std::shared_ptr<const AudioClip> clip, double offsetSeconds, bool loop) override {
        _state->clip = clip ? clip->Name() : std::string();
        // A null clip still counts as a start, but leaves the voice not sounding.
        _state->sounding = clip != nullptr;
        _state->paused = false;
        _state->loop = loop;
        _state->offset = offsetSeconds;
        ++_state->starts;
    }
    void Stop() override {
        // Loop, offset, gain and the start count keep their last values.
        _state->clip.clear();
        _state->sounding = false;
        _state->paused = false;
    }
    void Pause() override { _state->paused = true; }
    void Resume() override { _state->paused = false; }
    void SetGain(float gain) override { _state->gain = gain; }

  private:
    std::shared_ptr<NullVoiceState> _state;
};

}  // namespace

std::unique_ptr<AudioVoice> NullAudioBackend::CreateVoice() {
    auto state = std::make_shared<NullVoiceState>();
    // Stored before the move below, which empties `state`.
    _voices.push_back(state);
    return std::make_unique<NullVoice>(std::move(state));
}

}  // namespace engine
