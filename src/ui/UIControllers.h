#pragma once
// The window layer's templates in one call: the controllers template that the window manager
// instantiates (UIManager::CONTROLLERS_TEMPLATE, carrying one controller per window, in this
// order: UISplashScreenController, UIMainScreenController) and the templates of their windows.

namespace engine {
class TemplateRegistry;
}

namespace UIControllers {

void Register(engine::TemplateRegistry& registry);

}  // namespace UIControllers
