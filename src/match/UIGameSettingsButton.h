#pragma once
// A button of the game screen's settings menu. Sounds and music buttons show the switch's state
// (the player settings "sounds_state" / "music_state") with their active or inactive sprite and
// flip it on click (the sound service is told the new enabled state, the setting is stored); the
// leave button asks the quit question through `onLeave`; notifications do nothing here.

#include <functional>
#include <string>

#include "match/SettingsButtonType.h"
#include "ui/SimpleButton.h"

namespace engine {
class Image;
}

class UIGameSettingsButton : public SimpleButton {
  public:
    void Setup(SettingsButtonType type, std::string activeSprite, std::string inactiveSprite,
               engine::Image* icon);
    void UpdateContent(bool value);
    void OnClick() override;

    std::function<void()> onLeave;
    SettingsButtonType Type() const { return _type; }
    bool ShowsActive() const { return _showsActive; }

  private:
    std::string _acitveSprite;
    std::string _inactiveSprite;
    SettingsButtonType _type = SettingsButtonType::SOUNDS;
    engine::Image* _icon = nullptr;
    bool _showsActive = true;
};
