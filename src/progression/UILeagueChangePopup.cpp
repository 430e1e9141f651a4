/*
 * Turns the outcome of a finished league period into the popup's panel, texts and reward cards.
 * Init takes the outcome from the popup's data, but the place, league number and medal gap from
 * the current profile, so the two must describe the same period. The two static helpers only read
 * their arguments and settle which wording a missed promotion gets. Absent profile records or
 * parts are skipped, leaving empty text or an unfilled part.
 */
#include "progression/UILeagueChangePopup.h"

#include <algorithm>
#include <string>

#include "core/Entry.h"
#include "data/Content.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/LeagueInfo.h"
#include "progression/UILeagueReward.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

bool UILeagueChangePopup::IsHighestLeague(const Content& content, const ProfileData& profile) {
    const auto league = LeagueInfo::League(content, LeagueInfo::CurrentLeagueId(profile));
    // Without a known league or ladder the answer is false, so Init falls back to the ordinary
    // missed-promotion wording.
    if (!league || !content.League) return false;
    // Only a strictly greater Order counts, so the league's own entry in the list does not rule it
    // out.
    for (const auto& other : *content.League)
        if (other && other->Order > league->Order) return false;
    return true;
}

std::string UILeagueChangePopup::MissingMedals(const ProfileData& profile) {
    if (!profile.League || !profile.League->Previous || !profile.League->Previous->Rivals) return {};
    // Sorted as a copy, so the rivals in the profile keep their order.
    std::vector<LeagueBot> rivals = *profile.League->Previous->Rivals;
    if (rivals.size() < 4) return {};
    std::stable_sort(rivals.begin(), rivals.end(),
                     [](const LeagueBot& a, const LeagueBot& b) { return a.score > b.score; });
    // Index 3 is the fourth-best rival: with scores 90, 80, 70, 60 and a player at 45 the result
    // is "15".
    return std::to_string(rivals[3].score - profile.League->Previous->Score);
}

void UILeagueChangePopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                               int orderInLayer) {
    // Runs first because it takes over the data, which is moved from here on; the outcome is read
    // back through Data().
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    // The data is the popup's record, or the outcome's number alone (ChangeSuccess 1, ChangeFail 2)
    // from a screen that cannot name the record.
    if (const auto* number = std::any_cast<int>(&Data()))
        _data.panelType = static_cast<LeagueChangePanelType>(*number);
    else if (const auto* given = DataAs<LeagueChangeData>())
        _data = *given;
    // Any outcome other than ChangeFail gets the promotion texts and Grade cards.
    const bool fail = _data.panelType == LeagueChangePanelType::ChangeFail;
    for (auto& p : _parts.panels)
        if (p.panel) p.panel->SetActive(p.type == _data.panelType);
    const ::Content* content = Entry::Content();
    const ProfileData* profile = content && content->Profile ? content->Profile.get() : nullptr;
    const auto* league = profile && profile->League ? profile->League.get() : nullptr;
    const std::string place = league && league->Previous ? std::to_string(league->Previous->Place) : "";
    const std::string current = league && league->Current ? std::to_string(league->Current->LeagueId) : "";
    // Nobody moves down. Without a promotion the player either stood in the top three of the
    // highest league (there is nowhere higher to go) or missed the top three by some medals.
    const bool onTop = fail && content && profile && league && league->Previous &&
                       league->Previous->Place >= 1 && league->Previous->Place <= PROMOTED_PLACES &&
                       IsHighestLeague(*content, *profile);
    const std::string shortfall = profile ? MissingMedals(*profile) : std::string{};
    std::string title = "league_change_success";
    std::string description = "league_change_description_success";
    if (onTop) {
        title = "league_change_top";
        description = "league_change_description_top";
    } else if (fail) {
        title = "league_change_fail";
        // An empty shortfall means no gap could be worked out, so the description key that goes
        // without one is chosen.
        description = shortfall.empty() ? "league_change_description_stay" : "league_change_description_fail";
    }
    if (_parts.resultTitle) _parts.resultTitle->SetText(UIServices::Localize(title));
    if (_parts.resultDescription)
        _parts.resultDescription->SetText(
            UIServices::Format(UIServices::Localize(description), {place, current, shortfall}));
    const LeagueRewardState state = fail ? LeagueRewardState::Fail : LeagueRewardState::Grade;
    if (_parts.rewardTemplate && _parts.rewardsTransform) {
        // The card's address is kept after the call, so the template must return a card that
        // outlives it.
        _vanityReward = &_parts.rewardTemplate(*_parts.rewardsTransform);
        _vanityReward->Refresh(state, LeagueRewardPanelType::VanityReward);
        _starsReward = &_parts.rewardTemplate(*_parts.rewardsTransform);
        _starsReward->Refresh(state, LeagueRewardPanelType::StarsReward);
    }
    if (_parts.closeButton)
        _parts.closeButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            OnCancel();
        });
}
