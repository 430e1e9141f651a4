#pragma once
// A control that only plays a sound: when created it listens to the platform button on its node
// (adding one when there is none); a click logs "Play sound <id>" to the platform log and plays the
// sound.

#include <string>

#include "engine/scene/Component.h"

class UISoundButton : public engine::Component {
  public:
    explicit UISoundButton(std::string soundId = {}) : _soundId(std::move(soundId)) {}
    const std::string& SoundId() const { return _soundId; }
    void SetSoundId(std::string soundId) { _soundId = std::move(soundId); }

  protected:
    void OnAttach() override;

  private:
    std::string _soundId;
};
