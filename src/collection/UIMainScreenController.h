#pragma once
// The controller of the main screen, the window between matches. It keeps its window for
// DESTROY_TIMEOUT after hiding it, like every controller, but hiding leaves the closable stack as it
// is: the main screen is the bottom of the interface and the back key does nothing on it.
//
// SendData: InstantNewGame becomes false, then, when the first argument is a non-empty string
// (std::string, std::string_view or const char*), whether it is INSTANT_GAME. A first argument of
// another type is an InvalidOperationException naming this window. A new window starts that match
// from its Initialize (unless a tutorial runs); a window kept from before starts it when shown
// again (unless a tutorial runs). Showing clears InstantNewGame; then it plays the
// ambience "amb_{1..3}" and the music "map_theme_{1..2}", drawn from the root's generator; hiding
// and destroying it stop the ambience.

#include <any>
#include <vector>

#include "ui/UIBaseController.h"
#include "ui/UIControllers.h"

class UIMainScreenController : public UIBaseController {
  public:
    static constexpr const char* WINDOW_PATH = UIControllers::MAIN_SCREEN_WINDOW;
    static constexpr const char* INSTANT_GAME = UIControllers::INSTANT_GAME;
    static constexpr int AMBIENT_COUNT = 3;
    static constexpr int MUSIC_COUNT = 2;

    bool InstantNewGame = false;

    UIMainScreenController() : UIBaseController(WINDOW_PATH) {}

    void InitWindow(engine::Node& window) override;
    void AfterWindowShowen() override;
    void OnHideWindow() override;
    void OnDestroyWindow() override;
    void SendData(const std::vector<std::any>& args) override;
};
