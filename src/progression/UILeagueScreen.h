#pragma once
// The league screen: the ladder of leagues (one rung each, in ascending Order), the leaderboard
// of the current period (rivals and the player, by score), the league's title and the time left
// in the period. Offered only while the profile has a current league period.
//
// - Rebuilt from the profile each time the window is set up (Initialize); it does not follow
//   later profile changes except through its own countdown.
// - The timer counts Current.SeconsToEnd down every second, "HHhMMm", on below zero; it stops
//   with the screen.
// - Close: "tap_click", every window hidden and the main screen shown. The tooltip button shows
//   the explanation's shade; tapping the shade hides it again (both "tap_click").
// - TakeRewardAnimation plays nothing and completes at once (a league reward is taken without an
//   animation).

#include <functional>
#include <vector>

#include "core/ITakeRewardView.h"
#include "engine/routine/Scheduler.h"
#include "progression/UILeagueScreenController.h"
#include "ui/UIBaseWindow.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class SimpleButton;
class UILeagueLvl;
class UIPlayerInLeague;

class UILeagueScreen : public UIBaseWindow<UILeagueScreenController>, public ITakeRewardView {
  public:
    struct Parts {
        SimpleButton* closeButton = nullptr;
        std::function<UILeagueLvl&(engine::Node& parent)> leagueLvlTemplate;
        engine::Node* lvlTransform = nullptr;
        std::function<UIPlayerInLeague&(engine::Node& parent)> uiPlayerInLeague;
        engine::Node* playersTransform = nullptr;
        engine::Text* timer = nullptr;
        SimpleButton* tooltipButton = nullptr;
        SimpleButton* tooltipShadow = nullptr;
        engine::Text* leagueTitle = nullptr;
    };

    void Setup(Parts parts) { _parts = std::move(parts); }
    void Initialize(UILeagueScreenController* controller) override;
    void TakeRewardAnimation(int rewardAmount, std::function<void()> onComplete) override;

    const std::vector<UILeagueLvl*>& Levels() const { return _levelsList; }
    const std::vector<UIPlayerInLeague*>& Players() const { return _playersList; }
    int TimerValue() const { return timerValue; }
    const Parts& GetParts() const { return _parts; }

  private:
    void ShowTimer();

    Parts _parts;
    std::vector<UILeagueLvl*> _levelsList;
    std::vector<UIPlayerInLeague*> _playersList;
    engine::TimerHandle call;
    int timerValue = 0;
};
