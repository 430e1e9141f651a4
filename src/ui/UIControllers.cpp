#include "ui/UIControllers.h"

#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/UIMainScreen.h"
#include "ui/UIMainScreenController.h"
#include "ui/UIManager.h"
#include "ui/UISplashScreen.h"
#include "ui/UISplashScreenController.h"

namespace UIControllers {

void Register(engine::TemplateRegistry& registry) {
    UISplashScreen::RegisterTemplate(registry);
    UIMainScreen::RegisterTemplate(registry);
    registry
        .Register(UIManager::CONTROLLERS_TEMPLATE,
                  [](engine::Node& root) {
                      root.AddComponent<UISplashScreenController>();
                      root.AddComponent<UIMainScreenController>();
                  })
        .Requires<UISplashScreenController>("", "UISplashScreenController")
        .Requires<UIMainScreenController>("", "UIMainScreenController");
}

}  // namespace UIControllers
