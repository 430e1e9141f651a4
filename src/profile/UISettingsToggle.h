#pragma once
// A settings switch (a SimpleButton): a knob that slides between the yes mark's place (left) and
// the no mark's place (right), and an icon with an "on" and an "off" sprite.
//
// Setup records the two places, makes the optional duplicate button act like the toggle, and shows
// the setting's current value at once. A tap runs the button's own callback, plays "slide",
// switches the setting (SOUNDS: MuteSounds, MUSIC: MuteMusic, both with the inverted setting, which
// they apply and store; NOTIFICATIONS: stores the inverted setting; LEAVE_GAME: nothing here) and
// slides the knob to the new value in TOGGLE_TIME.
//
// Showing a value v over t seconds: the running slide stops; both marks hide; the no mark (for v
// true) or the yes mark starts at the other mark's place, shows, and slides to the right place
// (v true) or the left one in t; the icon takes the "off" sprite for v true, the "on" one otherwise.

#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "profile/SettingsButtonType.h"
#include "ui/SimpleButton.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

class UISettingsToggle : public SimpleButton {
  public:
    static constexpr double TOGGLE_TIME = 0.3;

    struct Parts {
        SettingsButtonType type = SettingsButtonType::SOUNDS;
        engine::Node* yesMark = nullptr;
        engine::Node* noMark = nullptr;
        SimpleButton* duplicate = nullptr;
        engine::Image* icon = nullptr;
        engine::SpritePtr onSprite;
        engine::SpritePtr offSprite;
    };
    void Setup(Parts parts);
    void OnClick() override;

    // The value of this toggle's setting (false for LEAVE_GAME).
    bool CurrentValue() const;
    void ShowValue(bool value, double seconds);

    SettingsButtonType Type() const { return _parts.type; }
    float LeftX() const { return _leftX; }
    float RightX() const { return _rightX; }
    const Parts& GetParts() const { return _parts; }

  private:
    Parts _parts;
    float _leftX = 0;
    float _rightX = 0;
    engine::Tween _slide;
};
