#pragma once
// The profile popup (PROFILE_POPUP): a profile tab (avatar, nickname, user id, version, the
// change-avatar and feedback buttons, the social sign-in) and a settings tab (UISettingsTab).
//
// Init: the feedback button opens FEEDBACK and each change-avatar button PROFILE_ICON_CHANGER
// (weight 2, with the profile's Icon and Nickname); the close button plays "close_set_window" and
// cancels; the social sign-in calls ServerManager::AuthFB and restarts the game whatever the answer.
// The server-clock buttons (+1 minute, +1 hour, +1 day, +6 hours) and reset progress are for test
// users: shown only when the profile says IsTestUser (the server refuses them for anybody else);
// they refresh the popup, or restart the game, when answered. The tab buttons play "tap_tab"; a
// ProfilePopupInfo chooses the first tab.
//
// Refresh: the nickname, the user id, and "Перемотка времени: d:h:m" of the profile's TimeModifier.

#include <vector>

#include "profile/MenuTab.h"
#include "ui/UIBasePopup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class SimpleButton;
class UISettingsTab;
class UIProfileIcon;

class UIProfilePopup : public UIBasePopup {
  public:
    struct Parts {
        SimpleButton* profileTabButton = nullptr;
        SimpleButton* settingsTabButton = nullptr;
        SimpleButton* resetProgressButton = nullptr;
        engine::Text* userIdText = nullptr;
        engine::Text* versionText = nullptr;
        engine::Text* serverTimeText = nullptr;
        engine::Text* nicknameText = nullptr;
        SimpleButton* plusMinuteButton = nullptr;
        SimpleButton* plusHourButton = nullptr;
        SimpleButton* plusDayButton = nullptr;
        SimpleButton* plusSixHoursButton = nullptr;
        SimpleButton* closeButton = nullptr;
        std::vector<SimpleButton*> changeAvatarButtons;
        engine::Node* profilePanel = nullptr;
        UISettingsTab* settingsPanel = nullptr;
        UIProfileIcon* avatar = nullptr;
        SimpleButton* fbLoginButton = nullptr;
        SimpleButton* feedbackButton = nullptr;
        engine::Node* testPanel = nullptr;  // the server-clock controls
        // The tab buttons' look while chosen (shown) or not.
        engine::Node* profileTabActive = nullptr;
        engine::Node* settingsTabActive = nullptr;
    };

    void Setup(Parts parts) { _parts = std::move(parts); }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;
    void Refresh() override;
    void SwitchTab(MenuTab tab);

    // "Перемотка времени: {0}:{1}:{2}" for a shift of `seconds`.
    static std::string ServerTimeText(int seconds);

    MenuTab CurrentTab() const { return _tab; }
    const Parts& GetParts() const { return _parts; }

  private:
    void IncrementTime(int seconds);

    Parts _parts;
    MenuTab _tab = MenuTab::PROFILE;
};
