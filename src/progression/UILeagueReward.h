#pragma once
// A reward card of the league-change popup: the vanity item or the stars of a league.
//
// Refresh(state, panelType): Fail shows what was missed: the possible-reward mark, the lock, the
// stars of the current league and of the next one, and the item the next league unlocks. Grade
// shows the item the current league unlocks. The item's icon (its highest grade) is drawn at half
// opacity in both; its name is the localized title. The panel of `panelType` is shown.

#include <vector>

#include "engine/scene/Component.h"
#include "progression/LeagueRewardPanel.h"
#include "progression/LeagueRewardState.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class UILeagueReward : public engine::Component {
  public:
    struct Parts {
        std::vector<LeagueRewardPanel> panels;
        engine::Text* starsCount = nullptr;
        engine::Text* faleStarsCount = nullptr;
        engine::Node* possibleReward = nullptr;
        engine::Node* lock = nullptr;
        engine::Text* vanityName = nullptr;
        engine::Image* vanityIcon = nullptr;
    };

    void Setup(Parts parts) { _parts = std::move(parts); }
    void Refresh(LeagueRewardState state, LeagueRewardPanelType panelType);
    const Parts& GetParts() const { return _parts; }
    bool Shows(LeagueRewardPanelType type) const;

  private:
    Parts _parts;
};
