/*
 * Registers the splash screen's template and the controllers template, whose builder adds the
 * splash controller before the main screen's.
 */
#include "ui/UIControllers.h"

#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/UIManager.h"
#include "ui/UISplashScreen.h"
#include "ui/UISplashScreenController.h"

namespace UIControllers {

void AddMainScreenController(const engine::TemplateRegistry& registry, engine::Node& root) {
    if (registry.Contains(MAIN_SCREEN_CONTROLLERS)) registry.Instantiate(MAIN_SCREEN_CONTROLLERS, root);
}

void Register(engine::TemplateRegistry& registry) {
    UISplashScreen::RegisterTemplate(registry);
    // The builder looks up the main screen only when it runs, so that template may be registered
    // after this call. It holds the registry by reference, so the registry must outlive it.
    registry
        .Register(UIManager::CONTROLLERS_TEMPLATE,
                  [&registry](engine::Node& root) {
                      root.AddComponent<UISplashScreenController>();
                      AddMainScreenController(registry, root);
                  })
        .Requires<UISplashScreenController>("", "UISplashScreenController");
}

}  // namespace UIControllers
