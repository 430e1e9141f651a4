#pragma once
// The controller of the game screen. Its window is destroyed as soon as it is hidden (a new match
// builds a new screen), which detaches the match from the screen's widgets first.

#include "ui/UIBaseController.h"

class UIGameScreenController : public UIBaseController {
  public:
    static constexpr const char* WINDOW_PATH = "Prefabs/UI/Screens/UIGameScreen";

    UIGameScreenController() : UIBaseController(WINDOW_PATH, true) {}
    void InitWindow(engine::Node& window) override;
};
