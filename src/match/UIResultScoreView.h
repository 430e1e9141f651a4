#pragma once
// The result's medal list. Initialize starts the routine (it dies with the view): after a second,
// either the league message (leagues locked: no lines at all) or one line per picture of the live
// scores, ANIMATION_TIME apart, and then the total line; the completion is called when the
// routine ends.
//
// The league message: "none_league_win_label" for a win with games still to play,
// "leagues_unlocked_label" for a win otherwise, "none_league_lose_label" for a loss; a written
// "\n" in the text is a line break, and {0} is the count of games still to play.

#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "match/UIGameResultPopupData.h"

namespace engine {
class Text;
class Node;
}  // namespace engine
class UIResultScoreElement;

class UIResultScoreView : public engine::Component {
  public:
    static constexpr float ANIMATION_TIME = 0.1f;
    static constexpr int CAPACITY = 3;

    struct Parts {
        std::vector<UIResultScoreElement*> elements;
        engine::Text* totalScoreLabel = nullptr;
        engine::Node* bonus = nullptr;
        engine::Node* totalScore = nullptr;
        engine::Text* leagueNotEnabledText = nullptr;
    };
    UIResultScoreView();
    ~UIResultScoreView() override;
    void Setup(Parts parts);

    void Initialize(const UIGameResultPopupData& resultPopupData, std::function<void()> onComplete);
    bool IsRunning() const { return _routine.IsRunning(); }
    const Parts& Layout() const { return _parts; }

    // The league message's text for the given outcome and count (line breaks made real).
    static std::string LeagueMessage(bool isWin, int gamesToUnlockLeagues);

  private:
    engine::Routine Show(UIGameResultPopupData data);
    Parts _parts;
    std::unique_ptr<engine::RoutineHost> _host;
    engine::RoutineHandle _routine;
};
