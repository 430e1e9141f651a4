/*
 * Ties the window to UIGameScreen and hands it this controller.
 */
#include "match/UIGameScreenController.h"

#include "match/UIGameScreen.h"

void UIGameScreenController::InitWindow(engine::Node& window) {
    InitWindowAs<UIGameScreen>(window, this);
}
