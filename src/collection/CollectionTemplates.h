#pragma once
// The estate's templates in one call: the main screen's controller (under
// UIControllers::MAIN_SCREEN_CONTROLLERS, which the controllers templates take in), the main
// screen's window and the vanity popup.

namespace engine {
class TemplateRegistry;
}

namespace CollectionTemplates {

void Register(engine::TemplateRegistry& registry);

}  // namespace CollectionTemplates
