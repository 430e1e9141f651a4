/*
 * Reads one setting, inverts it on a tap and draws the result with two marks and an icon. Setup
 * must come first: it takes over the parts, records the two resting places and draws the stored
 * value without motion. OnClick works out the inverted value, hands it on to be stored and passes
 * the same value to ShowValue, which needs the recorded places to know where a slide starts and
 * ends.
 */
#include "profile/UISettingsToggle.h"

#include "core/Entry.h"
#include "core/ISoundManager.h"
#include "data/PlayerSettings.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

void UISettingsToggle::Setup(Parts parts) {
    _parts = std::move(parts);
    // The places are read before the ShowValue call below, which moves the marks. A missing mark
    // leaves its side at 0.
    if (_parts.yesMark) _leftX = _parts.yesMark->AnchoredPosition().x;
    if (_parts.noMark) _rightX = _parts.noMark->AnchoredPosition().x;
    if (_parts.duplicate) _parts.duplicate->Initialize([this] { OnClick(); });
    ShowValue(CurrentValue(), 0);
}

bool UISettingsToggle::CurrentValue() const {
    PlayerSettings settings;
    switch (_parts.type) {
        case SettingsButtonType::SOUNDS:
            return settings.IsSoundsEnabled();
        case SettingsButtonType::MUSIC:
            return settings.IsMusicEnabled();
        case SettingsButtonType::NOTIFICATIONS:
            return settings.IsNotificationsEnabled();
        case SettingsButtonType::LEAVE_GAME:
            break;
    }
    return false;
}

void UISettingsToggle::OnClick() {
    SimpleButton::OnClick();
    UIServices::PlaySound("slide");
    PlayerSettings settings;
    const bool value = !CurrentValue();
    switch (_parts.type) {
        case SettingsButtonType::SOUNDS:
            if (ISoundManager* sound = Entry::Sound()) sound->MuteSounds(value);
            break;
        case SettingsButtonType::MUSIC:
            if (ISoundManager* sound = Entry::Sound()) sound->MuteMusic(value);
            break;
        case SettingsButtonType::NOTIFICATIONS:
            settings.SetIsNotificationsEnabled(value);
            break;
        case SettingsButtonType::LEAVE_GAME:
            // There is no value to show for this type, so the knob must not slide.
            return;
    }
    ShowValue(value, TOGGLE_TIME);
}

void UISettingsToggle::ShowValue(bool value, double seconds) {
    // Stopped first, since an old slide would keep moving its mark while the new value is drawn.
    _slide.Kill();
    if (_parts.yesMark) _parts.yesMark->SetActive(false);
    if (_parts.noMark) _parts.noMark->SetActive(false);
    engine::Node* mark = value ? _parts.noMark : _parts.yesMark;
    if (_parts.icon) {
        const engine::SpritePtr& sprite = value ? _parts.offSprite : _parts.onSprite;
        if (sprite) _parts.icon->SetSprite(sprite);
    }
    if (!mark) return;
    // With places -40 and 40, true sends the no mark from -40 to 40, and false sends the yes mark
    // from 40 to -40.
    const float from = value ? _leftX : _rightX;
    const float to = value ? _rightX : _leftX;
    engine::Vec2 position = mark->AnchoredPosition();
    mark->SetAnchoredPosition({from, position.y});
    mark->SetActive(true);
    if (seconds <= 0) {
        mark->SetAnchoredPosition({to, position.y});
        return;
    }
    _slide = engine::TweenAnchoredX(UIServices::Tweens(), *mark, to, seconds);
}
