/*
 * Connects the profile popup's buttons to the server, the popup manager and the two tabs, and
 * fills its texts from the shared profile data. Init wires the buttons, picks the first tab and
 * ends with Refresh, which also runs again when a clock change is answered. Server answers can
 * arrive after the popup has gone, so their callbacks hold a node reference or capture nothing,
 * instead of keeping a pointer to the popup. The parts are optional and are tested for null before
 * use.
 */
#include "profile/UIProfilePopup.h"

#include <algorithm>

#include "core/Entry.h"
#include "core/ITutorialManager.h"
#include "core/IUIPopupManager.h"
#include "data/Content.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "profile/IconChangerPopupData.h"
#include "profile/ProfilePopupInfo.h"
#include "profile/UISettingsTab.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

namespace {
// Returns a borrowed pointer, or null while there is no content or profile. Callers fetch it again
// at each use instead of storing it, so they do not hold on to data that a server answer may have
// replaced.
const ProfileData* Profile() {
    ::Content* content = Entry::Content();
    return content && content->Profile ? content->Profile.get() : nullptr;
}
}  // namespace

// Takes seconds and splits them by integer division, without zero padding. For 93784 the days are
// 1, the hours 26 - 24 = 2 and the minutes 1563 - 1560 = 3, giving "1:2:3"; the 4 seconds left
// over are dropped.
std::string UIProfilePopup::ServerTimeText(int m) {
    return UIServices::Format("Перемотка времени: {0}:{1}:{2}",
                              {std::to_string(m / 86400), std::to_string(m / 3600 - (m / 86400) * 24),
                               std::to_string(m / 60 - (m / 3600) * 60)});
}

void UIProfilePopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                          int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    if (_parts.feedbackButton)
        _parts.feedbackButton->Initialize([] {
            UIServices::PlaySound("tap_click");
            if (auto* popups = Entry::Popups()) popups->ShowPopup(UIpopupType::FEEDBACK, {}, 2);
        });
    if (_parts.closeButton)
        _parts.closeButton->Initialize([this] {
            UIServices::PlaySound("close_set_window");
            OnCancel();
        });
    for (SimpleButton* change : _parts.changeAvatarButtons)
        if (change)
            change->Initialize([] {
                UIServices::PlaySound("tap_click");
                // Read at the tap, not when the popup opens, so the editor starts from the name
                // and avatar the profile holds at that moment.
                const ProfileData* profile = Profile();
                IconChangerPopupData info{profile ? profile->Nickname : "", profile ? profile->Icon : ""};
                if (auto* popups = Entry::Popups())
                    popups->ShowPopup(UIpopupType::PROFILE_ICON_CHANGER, info, 2);
            });
    if (_parts.fbLoginButton)
        _parts.fbLoginButton->Initialize([] {
            UIServices::PlaySound("tap_click");
            // The callback captures nothing, so it does not need the popup to be alive when the
            // answer comes.
            if (ServerManager* server = Entry::Server()) server->AuthFB([](bool) { Entry::ReInit(); });
        });

    // Pairs each clock button with its shift in seconds; a new button needs only a row here.
    const std::pair<SimpleButton*, int> shifts[] = {{_parts.plusDayButton, 86400},
                                                    {_parts.plusHourButton, 3600},
                                                    {_parts.plusMinuteButton, 60},
                                                    {_parts.plusSixHoursButton, 21600}};
    for (auto [button, seconds] : shifts)
        if (button) button->Initialize([this, s = seconds] { IncrementTime(s); });
    if (_parts.endLeaguePeriodButton) _parts.endLeaguePeriodButton->Initialize([this] { EndLeaguePeriod(); });
    if (_parts.resetProgressButton)
        _parts.resetProgressButton->Initialize([] {
            UIServices::PlaySound("tap_click");
            if (ServerManager* server = Entry::Server()) server->ResetProgress([] { Entry::ReInit(); });
        });

    const ProfileData* profile = Profile();
    // The user id and version are written here only; Refresh does not touch them.
    if (_parts.userIdText)
        _parts.userIdText->SetText(profile ? "ID: " + std::to_string(profile->UserId) : "");
    if (_parts.versionText) {
        const engine::DeviceInfo* device = Entry::Device();
        // With no device or no version the text is left empty, without a bare "ver. " prefix.
        const std::string version = device ? device->ApplicationVersion() : "";
        _parts.versionText->SetText(version.empty() ? "" : "ver. " + version);
    }

    if (_parts.profileTabButton)
        _parts.profileTabButton->Initialize([this] {
            UIServices::PlaySound("tap_tab");
            SwitchTab(MenuTab::PROFILE);
        });
    if (_parts.settingsTabButton)
        _parts.settingsTabButton->Initialize([this] {
            UIServices::PlaySound("tap_tab");
            SwitchTab(MenuTab::SETTINGS);
        });
    // The first tab: a ProfilePopupInfo, or the tab's number (what screens of other features send,
    // 0 the profile, 1 the settings); the profile tab otherwise.
    MenuTab first = MenuTab::PROFILE;
    // any_cast matches the exact type, so a number must be sent as int: another integer type, or
    // an int other than the settings tab's, ends on the profile tab.
    if (const auto* info = std::any_cast<ProfilePopupInfo>(&_data))
        first = info->Tab;
    else if (const auto* tab = std::any_cast<int>(&_data); tab && *tab == static_cast<int>(MenuTab::SETTINGS))
        first = MenuTab::SETTINGS;
    SwitchTab(first);
    Refresh();
}

void UIProfilePopup::IncrementTime(int seconds) {
    UIServices::PlaySound("tap_click");
    ServerManager* server = Entry::Server();
    if (!server) return;
    // The popup may be gone when the answer comes: the refresh goes through the root's popups.
    server->IncrementServerTime(seconds, [node = GetNode().Ref()] {
        if (engine::Node* n = node.Get())
            if (auto* popup = n->GetComponent<UIProfilePopup>()) popup->Refresh();
    });
}

// The extra second carries the clock past the end instead of onto it. With 3600 left the shift is
// 3601; with 0 left, or a negative value from a period already over, it is 1. The upper bound is
// 31622400, so the result fits in an int.
int UIProfilePopup::LeaguePeriodShift(std::int64_t secondsToEnd) {
    // The server moves a clock by 1 s to 366 days at a time.
    constexpr std::int64_t MOST = 366LL * 86400;
    return static_cast<int>(std::clamp<std::int64_t>(secondsToEnd + 1, 1, MOST));
}

void UIProfilePopup::EndLeaguePeriod() {
    UIServices::PlaySound("tap_click");
    const ProfileData* profile = Profile();
    ServerManager* server = Entry::Server();
    // Nothing is sent without a current league period, since the shift is computed from its
    // remaining time.
    if (!server || !profile || !profile->League || !profile->League->Current) return;
    // The popup may be gone when the answer comes: it is found again by its node.
    server->IncrementServerTime(LeaguePeriodShift(profile->League->Current->SeconsToEnd),
                                [node = GetNode().Ref()] {
                                    // Closes this popup before the league popup is requested, if
                                    // it still exists.
                                    if (engine::Node* n = node.Get())
                                        if (auto* popup = n->GetComponent<UIProfilePopup>())
                                            popup->OnCancel();
                                    // Called even when the popup has gone, which works because the
                                    // method is static. It reads the profile afresh instead of
                                    // using the pointer taken before the request.
                                    ShowFinishedPeriod();
                                });
}

void UIProfilePopup::ShowFinishedPeriod() {
    const ProfileData* profile = Profile();
    // Stops when there is no finished period or its result was already seen, which keeps the popup
    // from repeating.
    if (!profile || !profile->League || !profile->League->Previous || profile->League->Previous->Seen) return;
    // A missing tutorial manager does not block the popup; only an unfinished tutorial does.
    if (ITutorialManager* tutorial = Entry::Tutorial(); tutorial && !tutorial->IsTutorialFullComplete())
        return;
    IUIPopupManager* popups = Entry::Popups();
    if (!popups) return;
    // LeagueChangePanelType: ChangeSuccess 1, ChangeFail 2.
    // "Seen" only for a popup that opened.
    if (!popups->ShowPopup(UIpopupType::CHANGE_LEAGUE,
                           std::any(profile->League->Previous->LeagueChanged ? 1 : 2), 1))
        return;
    // Reached only after ShowPopup succeeded. On a failure the period is not reported as seen, so
    // a later call can try again.
    if (ServerManager* server = Entry::Server()) server->ShowChangeLeaguePopup({});
}

// Hides both panels first and then shows the chosen one, so the result does not depend on which
// was visible before. That also makes it fit for the first call from Init.
void UIProfilePopup::SwitchTab(MenuTab tab) {
    _tab = tab;
    if (_parts.profilePanel) _parts.profilePanel->SetActive(false);
    if (_parts.settingsPanel) _parts.settingsPanel->GetNode().SetActive(false);
    if (tab == MenuTab::PROFILE && _parts.profilePanel) _parts.profilePanel->SetActive(true);
    if (tab == MenuTab::SETTINGS && _parts.settingsPanel) {
        // Builds the language options before the panel becomes visible. This runs on each switch
        // to the settings, so the tab's Init has to tolerate repeated calls.
        _parts.settingsPanel->Init();
        _parts.settingsPanel->GetNode().SetActive(true);
    }
    if (_parts.profileTabActive) _parts.profileTabActive->SetActive(tab == MenuTab::PROFILE);
    if (_parts.settingsTabActive) _parts.settingsTabActive->SetActive(tab == MenuTab::SETTINGS);
}

// Without a profile everything is left as it was, including which test controls are visible.
void UIProfilePopup::Refresh() {
    const ProfileData* profile = Profile();
    if (!profile) return;
    if (_parts.serverTimeText) _parts.serverTimeText->SetText(ServerTimeText(profile->TimeModifier));
    if (_parts.nicknameText) _parts.nicknameText->SetText(profile->Nickname);
    if (_parts.testPanel) _parts.testPanel->SetActive(profile->IsTestUser);
    if (_parts.resetProgressButton) _parts.resetProgressButton->GetNode().SetActive(profile->IsTestUser);
    // Uses the same league conditions as EndLeaguePeriod, so the button is shown only when there
    // is a period to end. It is judged again on each refresh, since moving the clock can change
    // the answer.
    if (_parts.endLeaguePeriodButton)
        _parts.endLeaguePeriodButton->GetNode().SetActive(profile->IsTestUser && profile->League &&
                                                          profile->League->Current);
}
