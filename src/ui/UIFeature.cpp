/*
 * Fills the composition with the interface's own parts: templates go into its registry, three
 * popup types are tied to the template names they are built from, and the splash controller is
 * added by name.
 */
#include "ui/UIFeature.h"

#include "ui/Composition.h"
#include "ui/UISplashScreen.h"
#include "ui/UISplashScreenController.h"
#include "ui/UITemplates.h"

namespace UIFeature {

void Register(Composition& composition) {
    UITemplates::Register(composition.Templates());
    UISplashScreen::RegisterTemplate(composition.Templates());
    composition.AddPopup(UIpopupType::CONNECTION_LOST, UITemplates::NO_CONNECTION_POPUP);
    composition.AddPopup(UIpopupType::WAIT_POPUP, UITemplates::WAIT_POPUP);
    composition.AddPopup(UIpopupType::INFORM, UITemplates::INFORM_POPUP);
    composition.AddController<UISplashScreenController>("UISplashScreenController");
}

}  // namespace UIFeature
