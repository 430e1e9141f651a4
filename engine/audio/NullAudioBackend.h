#pragma once
// A backend without a device. Its voices make no sound and only record what they were told, so
// tests can see which commands reached the device and when. The players above it keep their time
// on the frame clock as they do with a real device, so clip ends and delayed starts stay exact.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// What a null voice was last told. Kept by the backend; it outlives the voice.
struct NullVoiceState {
    std::string clip;  // name of the clip last started, empty after Stop
    bool sounding = false;
    bool paused = false;
    bool loop = false;
    double offset = 0;
    float gain = 1;
    int starts = 0;
    bool destroyed = false;
};

class NullAudioBackend final : public AudioBackend {
  public:
    std::string_view Name() const override { return "null"; }
    std::unique_ptr<AudioVoice> CreateVoice() override;

    std::size_t VoiceCount() const { return _voices.size(); }
    // The state of the i-th voice created.
    const NullVoiceState& Voice(std::size_t index) const { return *_voices.at(index); }

  private:
    std::vector<std::shared_ptr<NullVoiceState>> _voices;
};

}  // namespace engine
