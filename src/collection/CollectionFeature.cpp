/*
 * Adds the collection screens and the shop to a composition: templates, the popup types tied to
 * template paths, the main screen's controller, and a service callback that fills
 * entry.shopManager and registers its clearing at teardown.
 */
#include "collection/CollectionFeature.h"

#include "collection/ShopManager.h"
#include "collection/ShopTemplates.h"
#include "collection/UIMainScreen.h"
#include "collection/UIMainScreenController.h"
#include "collection/UIVanityListPopup.h"
#include "collection/UIVanityPopup.h"
#include "core/Entry.h"
#include "ui/Composition.h"

namespace CollectionFeature {

void Register(Composition& composition) {
    engine::TemplateRegistry& templates = composition.Templates();
    UIMainScreen::RegisterTemplate(templates);
    UIVanityPopup::RegisterTemplate(templates);
    UIVanityListPopup::RegisterTemplate(templates);
    ShopTemplates::Register(templates);
    composition.AddPopup(UIpopupType::VANITY_POPUP, UIVanityPopup::TEMPLATE_PATH);
    composition.AddPopup(UIpopupType::VANITY_LIST_POPUP, UIVanityListPopup::TEMPLATE_PATH);
    composition.AddPopup(UIpopupType::SHOP, ShopTemplates::SHOP_POPUP);
    composition.AddController<UIMainScreenController>("UIMainScreenController");

    composition.AddService([](Composition& c) {
        Entry& entry = c.Need<Entry>();
        // A shop manager already set in the composition takes precedence, and no ShopManager is
        // built then.
        if (IShopManager* standIn = c.Find<IShopManager>()) {
            entry.shopManager = standIn;
        } else {
            // The composition owns the object; the interface entry and Entry hold plain pointers
            // to it.
            ShopManager& shop = c.Own(std::make_unique<ShopManager>());
            c.Set<IShopManager>(&shop);
            entry.shopManager = &shop;
        }
        // Registered for both branches, so Entry keeps no pointer to a shop manager after
        // teardown.
        c.OnTeardown([&entry] { entry.shopManager = nullptr; });
    });
}

}  // namespace CollectionFeature
