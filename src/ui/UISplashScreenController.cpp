/*
 * Binds the opened window node to UISplashScreen, with itself as controller.
 */
#include "ui/UISplashScreenController.h"

#include "ui/UISplashScreen.h"

void UISplashScreenController::InitWindow(engine::Node& window) {
    InitWindowAs<UISplashScreen>(window, this);
}
