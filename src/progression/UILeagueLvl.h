#pragma once
// One rung of the league ladder: the league's place on the ladder and first star bonus, the icon
// of the vanity item it unlocks (its highest grade; the default icon without one), and its look
// against the player's league: Current for it, Past below it, Locked (with the lock) above it.
// (League ids grow along the ladder.)
//
// With a badge image the rung shows its own badge ("league_{Id}") there, and the icon shows the
// item alone: hidden when the league unlocks none. Without one, the badge is the icon's default.

#include <memory>
#include <vector>

#include "data/LeagueData.h"
#include "engine/scene/Component.h"
#include "progression/LeagueLblPanel.h"

namespace engine {
class Image;
}

class UILeagueLvl : public engine::Component {
  public:
    void Setup(std::vector<LeagueLblPanel> panels, engine::Node* lock, engine::Image* leagueIcon,
               engine::Image* badge = nullptr);
    void Init(std::shared_ptr<LeagueData> data);
    bool Shows(LeagueLvlPanelType type) const;
    bool LockShown() const;

  private:
    std::vector<LeagueLblPanel> _panelsList;
    engine::Node* _lock = nullptr;
    engine::Image* _leagueIcon = nullptr;
    engine::Image* _badge = nullptr;
    std::shared_ptr<LeagueData> _data;
};
