/*
 * Fills a reward card for either outcome of a league period. Refresh first clears what an earlier
 * call may have shown, then picks the league whose item is displayed, and finally reveals the
 * requested panel. The state decides the league and the missed-reward marks, while the panel type
 * decides only which panel is visible, so vanity parts are filled even on a stars card.
 */
#include "progression/UILeagueReward.h"

#include <string>

#include "core/Entry.h"
#include "data/Content.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/LeagueInfo.h"
#include "ui/UILook.h"
#include "ui/UIServices.h"

namespace {
// No bonus gives an empty text, not "0".
std::string StarsText(const LeagueData* league) {
    const auto bonus = LeagueInfo::FirstStarsBonus(league);
    return bonus ? std::to_string(*bonus) : std::string{};
}
}  // namespace

void UILeagueReward::Refresh(LeagueRewardState state, LeagueRewardPanelType panelType) {
    for (auto& p : _parts.panels)
        if (p.panel) p.panel->SetActive(false);
    if (_parts.lock) _parts.lock->SetActive(false);
    if (_parts.possibleReward) _parts.possibleReward->SetActive(false);
    if (_parts.vanityIcon) _parts.vanityIcon->SetColor(engine::Color::White());
    const ::Content* content = Entry::Content();
    const int current = content && content->Profile ? LeagueInfo::CurrentLeagueId(*content->Profile) : 0;
    int vanityLeague = current;
    // The next league is found as the current id plus one, so this relies on ids rising by one.
    // For a player in league 3, starsCount takes the bonus of league 3, faleStarsCount that of
    // league 4, and the item is the one league 4 unlocks.
    if (state == LeagueRewardState::Fail) {
        if (_parts.possibleReward) _parts.possibleReward->SetActive(true);
        if (content) {
            if (_parts.starsCount)
                _parts.starsCount->SetText(StarsText(LeagueInfo::League(*content, current).get()));
            if (_parts.faleStarsCount)
                _parts.faleStarsCount->SetText(StarsText(LeagueInfo::League(*content, current + 1).get()));
        }
        vanityLeague = current + 1;
        if (_parts.lock) _parts.lock->SetActive(true);
    }
    // The item may be null, without content or when the league unlocks none; the icon then keeps
    // its sprite and the name is looked up from an empty title.
    std::shared_ptr<VanityData> item = content ? LeagueInfo::VanityOf(*content, vanityLeague) : nullptr;
    if (_parts.vanityIcon) {
        _parts.vanityIcon->SetColor({1, 1, 1, 0.5f});
        const std::string icon = LeagueInfo::IconOf(item.get());
        if (!icon.empty())
            if (auto sprite = UILookBuild::FindSprite(_parts.vanityIcon->GetNode(), icon))
                _parts.vanityIcon->SetSprite(sprite);
    }
    if (_parts.vanityName)
        _parts.vanityName->SetText(UIServices::Localize(item ? item->Title : std::string{}));
    for (auto& p : _parts.panels)
        if (p.panel && p.type == panelType) p.panel->SetActive(true);
}

// The first panel listed with the type decides the answer, and other panels being visible does not
// matter.
bool UILeagueReward::Shows(LeagueRewardPanelType type) const {
    for (const auto& p : _parts.panels)
        if (p.type == type) return p.panel && p.panel->ActiveSelf();
    return false;
}
