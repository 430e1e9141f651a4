/*
 * Fills the registry with the templates of the main screen and the vanity popups, which their own
 * classes register, and builds the controller template here.
 */
#include "collection/CollectionTemplates.h"

#include "collection/UIMainScreen.h"
#include "collection/UIMainScreenController.h"
#include "collection/UIVanityListPopup.h"
#include "collection/UIVanityPopup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/UIControllers.h"

namespace CollectionTemplates {

void Register(engine::TemplateRegistry& registry) {
    UIMainScreen::RegisterTemplate(registry);
    UIVanityPopup::RegisterTemplate(registry);
    UIVanityListPopup::RegisterTemplate(registry);
    // The builder adds the same component type that Requires names, so change both together.
    registry
        .Register(UIControllers::MAIN_SCREEN_CONTROLLERS,
                  [](engine::Node& root) { root.AddComponent<UIMainScreenController>(); })
        .Requires<UIMainScreenController>("", "UIMainScreenController");
}

}  // namespace CollectionTemplates
