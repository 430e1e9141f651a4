/*
 * Hands the window node and this controller to UILeagueScreen's set-up.
 */
#include "progression/UILeagueScreenController.h"

#include "progression/UILeagueScreen.h"

void UILeagueScreenController::InitWindow(engine::Node& window) {
    InitWindowAs<UILeagueScreen>(window, this);
}
