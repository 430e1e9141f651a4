/*
 * Compares a price with the profile's coins; a missing profile counts as zero coins, so a free
 * item still passes then.
 */
#include "collection/ShopManager.h"

#include "core/Entry.h"
#include "core/IUIPopupManager.h"
#include "data/Content.h"

bool ShopManager::TryPurchase(int cost) {
    const ::Content* content = Entry::Content();
    const int coins = content && content->Profile ? content->Profile->Coins : 0;
    if (coins >= cost) return true;
    if (IUIPopupManager* popups = Entry::Popups()) popups->ShowPopup(UIpopupType::SHOP, {}, 1);
    return false;
}
