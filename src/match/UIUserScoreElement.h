#pragma once
// The local player's score panel. Its counter pulses when the score changes (1.2 over 0.15 s and
// back), and SetRank also shows the win background at rank 0 and the lose background otherwise (on
// the medal view's background with leagues, playing "leader_swap" when the rank changes, on the
// plain view's background without).

#include <string>

#include "match/UIScoreElement.h"

class UIUserScoreElement : public UIScoreElement {
  public:
    std::string _userWinBackgroundSprite = "score_panel_win";
    std::string _userLoseBackgroundSprite = "score_panel_lose";
    engine::Image* _nonLeagueBg = nullptr;
    int rank = 0;

    void SetScore(int score) override;
    void SetRank(int newRank) override;
};
