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
// The league button (test users in a league period) moves the server clock to just past the end of
// the current period (its SeconsToEnd plus a second, at least one second). When answered, the
// popup closes and, as the main screen does when it opens, the league-change popup of the finished
// period is shown (weight 1, its outcome's number as data: 1 promoted, 2 not) and the server is
// told it was seen; not while a tutorial is unfinished, and never twice for a period.
//
// Refresh: the nickname, the user id, and "Перемотка времени: d:h:m" of the profile's TimeModifier.

#include <cstdint>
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
        SimpleButton* endLeaguePeriodButton = nullptr;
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
    // The clock move that ends a period with `secondsToEnd` left.
    static int LeaguePeriodShift(std::int64_t secondsToEnd);

    MenuTab CurrentTab() const { return _tab; }
    const Parts& GetParts() const { return _parts; }

  private:
    void IncrementTime(int seconds);
    void EndLeaguePeriod();
    static void ShowFinishedPeriod();

    Parts _parts;
    MenuTab _tab = MenuTab::PROFILE;
};
