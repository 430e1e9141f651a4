/*
 * Shows one settings switch as an icon and flips it on click. Setup picks the first sprite from
 * the stored setting; OnClick inverts that setting, tells the sound service and redraws through
 * UpdateContent, so icon and setting move together.
 */
#include "match/UIGameSettingsButton.h"

#include "core/Entry.h"
#include "core/ISoundManager.h"
#include "data/Content.h"
#include "engine/scene/Image.h"
#include "match/MatchSprites.h"

void UIGameSettingsButton::Setup(SettingsButtonType type, std::string activeSprite,
                                 std::string inactiveSprite, engine::Image* icon) {
    _type = type;
    _acitveSprite = std::move(activeSprite);
    _inactiveSprite = std::move(inactiveSprite);
    _icon = icon;
    // The icon and sprites must be set by now, since UpdateContent reads them. Without content the
    // switch counts as on; the other button types leave the icon untouched.
    const ::Content* content = Entry::Content();
    if (type == SettingsButtonType::SOUNDS) UpdateContent(!content || content->Settings.IsSoundsEnabled());
    if (type == SettingsButtonType::MUSIC) UpdateContent(!content || content->Settings.IsMusicEnabled());
}

void UIGameSettingsButton::UpdateContent(bool value) {
    _showsActive = value;
    if (_icon) MatchSprites::Apply(*_icon, value ? _acitveSprite : _inactiveSprite);
}

void UIGameSettingsButton::OnClick() {
    SimpleButton::OnClick();
    ::Content* content = Entry::Content();
    ISoundManager* sound = Entry::Sound();
    switch (_type) {
        case SettingsButtonType::SOUNDS: {
            // The stored setting decides, so a change made elsewhere is respected; the last shown
            // state stands in when there is no content. A stored true gives enabled = false and
            // the inactive sprite.
            const bool enabled = !(content ? content->Settings.IsSoundsEnabled() : _showsActive);
            if (content) content->Settings.SetIsSoundsEnabled(enabled);
            if (sound) sound->MuteSounds(enabled);
            UpdateContent(enabled);
            break;
        }
        case SettingsButtonType::MUSIC: {
            const bool enabled = !(content ? content->Settings.IsMusicEnabled() : _showsActive);
            if (content) content->Settings.SetIsMusicEnabled(enabled);
            if (sound) sound->MuteMusic(enabled);
            UpdateContent(enabled);
            break;
        }
        case SettingsButtonType::LEAVE_GAME:
            if (onLeave) onLeave();
            break;
        case SettingsButtonType::NOTIFICATIONS:
            break;
    }
}
