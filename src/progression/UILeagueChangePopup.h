#pragma once
// The popup that tells the player how the last league period ended (popup type CHANGE_LEAGUE,
// data LeagueChangeData): promotion or not, the place of the period and the league now, and two
// reward cards, the vanity item and the stars (earned on a promotion, missed otherwise). The data
// may also be the outcome's number alone (an int: ChangeSuccess 1, ChangeFail 2).
//
// For a missed promotion the description's {2} is how many medals the fourth of the final
// leaderboard had over the player (empty with fewer than four rivals). The close button plays
// "tap_click" and cancels.

#include "progression/LeagueChangeData.h"
#include "progression/LeagueChangePanel.h"
#include "ui/UIBasePopup.h"

#include <functional>
#include <vector>

namespace engine {
class Node;
class Text;
}  // namespace engine
class SimpleButton;
class UILeagueReward;
class Content;
class ProfileData;

class UILeagueChangePopup : public UIBasePopup {
  public:
    struct Parts {
        std::vector<LeagueChangePanel> panels;
        engine::Text* resultTitle = nullptr;
        engine::Text* resultDescription = nullptr;
        std::function<UILeagueReward&(engine::Node& parent)> rewardTemplate;
        engine::Node* rewardsTransform = nullptr;
        SimpleButton* closeButton = nullptr;
    };

    void Setup(Parts parts) { _parts = std::move(parts); }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;

    // The places that move up a league at the end of a period (nobody moves down).
    static constexpr int PROMOTED_PLACES = 3;
    // The description's {2} for a missed promotion: empty without four previous rivals.
    static std::string MissingMedals(const ProfileData& profile);
    // The player's current league is the highest rung of the ladder.
    static bool IsHighestLeague(const Content& content, const ProfileData& profile);

    UILeagueReward* VanityReward() const { return _vanityReward; }
    UILeagueReward* StarsReward() const { return _starsReward; }
    const Parts& GetParts() const { return _parts; }

  private:
    Parts _parts;
    LeagueChangeData _data;
    UILeagueReward* _vanityReward = nullptr;
    UILeagueReward* _starsReward = nullptr;
};
