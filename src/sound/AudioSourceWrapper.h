#pragma once
// A component for an audio player outside the sound manager: when it is added, the player is
// silenced (volume 0) if the music switch ("music_state") is off, and left as it is otherwise.

#include "engine/scene/Component.h"

namespace engine {
class AudioPlayer;
}

class AudioSourceWrapper : public engine::Component {
  public:
    explicit AudioSourceWrapper(engine::AudioPlayer* player) : _player(player) {}
    engine::AudioPlayer* Player() const { return _player; }

  protected:
    void OnAttach() override;

  private:
    engine::AudioPlayer* _player;
};
