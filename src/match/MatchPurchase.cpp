/*
 * Compares the profile's coins with a price, counting missing content or a missing profile as 0
 * coins, so a cost of 0 still passes.
 */
#include "match/MatchPurchase.h"

#include "core/Entry.h"
#include "data/Content.h"
#include "ui/UIPopupManager.h"

namespace MatchPurchase {

bool TryPurchase(int cost) {
    const ::Content* content = Entry::Content();
    const int coins = content && content->Profile ? content->Profile->Coins : 0;
    if (coins >= cost) return true;
    if (IUIPopupManager* popups = Entry::Popups()) popups->ShowPopup(UIpopupType::SHOP, 2, 1);
    return false;
}

}  // namespace MatchPurchase
