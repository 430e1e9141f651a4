#include "collection/LocalTestStore.h"

#include <string>

#include "core/Entry.h"
#include "core/IUIPopupManager.h"
#include "core/InformPopupData.h"
#include "data/ShopPackInfo.h"

void LocalTestStore::Buy(const ShopPackInfo& pack) {
    Entry::Log(LogErrorType::Info,
               "Shop pack " + std::to_string(pack.Id) + ": no payment provider on this platform");
    InformPopupData data;
    data.panelType = InformPanel::Warning;
    data.titleKey = "shop_label";
    data.messageKey = NOT_AVAILABLE_KEY;
    if (IUIPopupManager* popups = Entry::Popups()) popups->ShowPopup(UIpopupType::INFORM, data, 2);
}
