#pragma once
// The controller of the splash screen, the first window the boot opens. Its refresh and the back
// key do nothing.

#include "ui/UIBaseController.h"

class UISplashScreenController : public UIBaseController {
  public:
    static constexpr const char* WINDOW_PATH = "Prefabs/UI/Screens/UISplashScreen";

    UISplashScreenController() : UIBaseController(WINDOW_PATH) {}
    void InitWindow(engine::Node& window) override;
    void Refresh() override {}
};
