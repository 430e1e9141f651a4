#pragma once
// The controller of the league screen (ladder, leaderboard, period timer).

#include "ui/UIBaseController.h"
#include "ui/UIControllers.h"

class UILeagueScreenController : public UIBaseController {
  public:
    static constexpr const char* WINDOW_PATH = UIControllers::LEAGUE_SCREEN_WINDOW;

    UILeagueScreenController() : UIBaseController(WINDOW_PATH) {}
    void InitWindow(engine::Node& window) override;
};
