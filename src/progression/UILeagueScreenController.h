#pragma once
// The controller of the league screen (ladder, leaderboard, period timer).

#include "ui/UIBaseController.h"

class UILeagueScreenController : public UIBaseController {
  public:
    static constexpr const char* WINDOW_PATH = "Prefabs/UI/Screens/UILeagueScreen";

    UILeagueScreenController() : UIBaseController(WINDOW_PATH) {}
    void InitWindow(engine::Node& window) override;
};
