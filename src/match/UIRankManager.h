#pragma once
// The ranking of the score panels during a match. Registering a panel sets the panels' layout
// spacing (5 with leagues, -75 without); UpdateRankings switches the layout off and ranks the
// panels 0, 1, ... by descending finds, ties in registration order (the local player first).

#include <vector>

#include "engine/scene/Component.h"

class UIScoreElement;

class UIRankManager : public engine::Component {
  public:
    static constexpr float LEAGUE_SPACING = 5;
    static constexpr float NON_LEAGUE_SPACING = -75;

    void RegisgerUserView(UIScoreElement& view, bool leagueEnabled);
    void UpdateRankings();
    const std::vector<UIScoreElement*>& Views() const { return _views; }

  private:
    std::vector<UIScoreElement*> _views;
};
