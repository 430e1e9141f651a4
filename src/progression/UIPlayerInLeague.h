#pragma once
// One row of the league leaderboard: place, nickname, medals and icon; the highlight for the
// player's own row; the shield for places 1 to 3 (the place's own medal, "league_place_N", when the
// art has it); and, in the first league of the ladder only, the
// star bonus of that place ("+ N", the league's StarsBonus at index place; none past its end).

#include "engine/scene/Component.h"
#include "protocol/LeagueBot.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class UIPlayerInLeague : public engine::Component {
  public:
    struct Parts {
        engine::Image* back = nullptr;
        engine::Text* place = nullptr;
        engine::Text* nickName = nullptr;
        engine::Text* medalsCount = nullptr;
        engine::Image* profileIcon = nullptr;
        engine::Image* shield = nullptr;
        engine::Node* bonus = nullptr;
        engine::Text* bonusText = nullptr;
    };

    void Setup(Parts parts) { _parts = parts; }
    void Init(const LeagueBot& entry, int place);
    const Parts& GetParts() const { return _parts; }

  private:
    Parts _parts;
};
