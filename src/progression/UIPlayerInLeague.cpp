/*
 * Writes one leaderboard entry into whichever parts the row was given. The 1-based place drives
 * the number, the shield and the bonus, while the bonus also depends on the player's current
 * league, read from the shared content and not from the entry.
 */
#include "progression/UIPlayerInLeague.h"

#include <string>

#include "core/Entry.h"
#include "data/Content.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/LeagueInfo.h"
#include "ui/UILook.h"

void UIPlayerInLeague::Init(const LeagueBot& entry, int place) {
    if (_parts.place) _parts.place->SetText(std::to_string(place));
    if (_parts.nickName) _parts.nickName->SetText(entry.nickname);
    if (_parts.medalsCount) _parts.medalsCount->SetText(std::to_string(entry.score));
    if (_parts.profileIcon && !entry.icon.empty())
        if (auto sprite = UILookBuild::FindSprite(_parts.profileIcon->GetNode(), entry.icon))
            _parts.profileIcon->SetSprite(sprite);
    // Only the alpha changes, so the colour set on the background survives and a row can switch
    // either way.
    if (_parts.back) _parts.back->SetColor(_parts.back->GetColor().WithAlpha(entry.is_player ? 1.0f : 0.0f));
    if (_parts.shield) {
        // The first three places each have a medal of their own ("league_place_N") where there is one.
        if (place >= 1 && place <= 3)
            if (auto medal = UILookBuild::FindSprite(_parts.shield->GetNode(),
                                                     "league_place_" + std::to_string(place)))
                _parts.shield->SetSprite(medal);
        // From place 4 on the shield is fully transparent but stays active.
        _parts.shield->SetColor(_parts.shield->GetColor().WithAlpha(place <= 3 ? 1.0f : 0.0f));
    }
    if (!_parts.bonus) return;
    const ::Content* content = Entry::Content();
    std::shared_ptr<LeagueData> league =
        content && content->Profile
            ? LeagueInfo::League(*content, LeagueInfo::CurrentLeagueId(*content->Profile))
            : nullptr;
    const bool first = league && league->Order == 1;
    // The place is used as the index without subtracting 1: with four values, places 1 to 3 read
    // elements 1 to 3, and place 4 has no bonus because 4 < 4 fails.
    const bool hasEntry = first && league->StarsBonus && place >= 0 &&
                          static_cast<std::size_t>(place) < league->StarsBonus->size();
    _parts.bonus->SetActive(hasEntry);
    if (hasEntry && _parts.bonusText)
        _parts.bonusText->SetText("+ " +
                                  std::to_string((*league->StarsBonus)[static_cast<std::size_t>(place)]));
}
