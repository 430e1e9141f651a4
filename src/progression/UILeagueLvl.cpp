/*
 * Draws one league of the ladder and compares its id with the player's current league to choose a
 * look. Init fills the texts of every panel while all are hidden, then sets the badge and icon,
 * and only at the end shows the matching panel. Setup has to run before it, because Init works on
 * the nodes stored there. The two query methods read the nodes' own active flags, not a remembered
 * state.
 */
#include "progression/UILeagueLvl.h"

#include <string>

#include "core/Entry.h"
#include "data/Content.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/LeagueInfo.h"
#include "ui/UILook.h"

void UILeagueLvl::Setup(std::vector<LeagueLblPanel> panels, engine::Node* lock, engine::Image* leagueIcon,
                        engine::Image* badge) {
    _panelsList = std::move(panels);
    _lock = lock;
    _leagueIcon = leagueIcon;
    _badge = badge;
}

void UILeagueLvl::Init(std::shared_ptr<LeagueData> data) {
    // A null league leaves the rung exactly as it was.
    if (!data) return;
    _data = data;
    const auto bonus = LeagueInfo::FirstStarsBonus(data.get());
    for (auto& p : _panelsList) {
        if (p.panel) p.panel->SetActive(false);
        if (p.level) p.level->SetText(std::to_string(data->Order));
        // A league without a star bonus shows "0" here, not an empty text.
        if (p.reward) p.reward->SetText(std::to_string(bonus.value_or(0)));
    }
    const ::Content* content = Entry::Content();
    // Each rung's own badge: on the badge image, or else as the icon's default, which the item the
    // league unlocks replaces.
    const std::string badgeId = "league_" + std::to_string(data->Id);
    // The badge goes on first, so when it shares the icon image the item's sprite set below can
    // replace it. If no sprite is found, the image keeps what it had.
    if (engine::Image* target = _badge ? _badge : _leagueIcon)
        if (auto badge = UILookBuild::FindSprite(target->GetNode(), badgeId)) target->SetSprite(badge);
    if (_leagueIcon) {
        // This turns true only once a sprite is really found, so with a separate badge image an
        // item whose sprite is missing hides the icon too.
        bool item = false;
        const std::string icon =
            content ? LeagueInfo::IconOf(LeagueInfo::VanityOf(*content, data->Id).get()) : std::string();
        if (!icon.empty())
            if (auto sprite = UILookBuild::FindSprite(_leagueIcon->GetNode(), icon)) {
                _leagueIcon->SetSprite(sprite);
                item = true;
            }
        if (_badge) _leagueIcon->GetNode().SetActive(item);
    }
    if (_lock) _lock->SetActive(false);
    // Without a profile the current league counts as 0, so leagues with positive ids come out
    // Locked.
    const int current = content && content->Profile ? LeagueInfo::CurrentLeagueId(*content->Profile) : 0;
    // With the player in league 3, league 2 is Past, 3 is Current and 4 is Locked.
    const LeagueLvlPanelType shown = data->Id == current  ? LeagueLvlPanelType::Current
                                     : data->Id < current ? LeagueLvlPanelType::Past
                                                          : LeagueLvlPanelType::Locked;
    for (auto& p : _panelsList)
        if (p.panel && p.type == shown) p.panel->SetActive(true);
    if (shown == LeagueLvlPanelType::Locked && _lock) _lock->SetActive(true);
}

bool UILeagueLvl::Shows(LeagueLvlPanelType type) const {
    bool shown = false;
    for (const auto& p : _panelsList) {
        if (!p.panel || !p.panel->ActiveSelf()) continue;
        if (p.type != type) return false;
        shown = true;
    }
    return shown;
}

bool UILeagueLvl::LockShown() const {
    return _lock && _lock->ActiveSelf();
}
