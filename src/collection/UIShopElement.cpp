/*
 * Fills a shop card's widgets from a pack and an optional promotion. Init stores the pack first,
 * because the buy handler and ApplyPromo both read it from the card; the promotion is only read
 * during the call, so a later ApplyPromo needs it passed again. Widgets that were not set up are
 * skipped.
 */
#include "collection/UIShopElement.h"

#include <algorithm>
#include <string>

#include "core/Entry.h"
#include "data/Content.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/UILook.h"
#include "ui/UIServices.h"

int UIShopElement::PackCount(const ShopPackInfo& pack) {
    return pack.Items && !pack.Items->empty() ? pack.Items->back().count : 0;
}

int UIShopElement::PileFor(int count, std::vector<int> counts) {
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    // Rank among the distinct counts: for 500 in {100, 200, 500, 1000} it is 2 and last is 3,
    // giving pile 1 + 2 * 5 / 3 = 4.
    const auto rank = std::lower_bound(counts.begin(), counts.end(), count) - counts.begin();
    const auto last = static_cast<long>(counts.size()) - 1;
    // With no counts or one distinct count there is no range to spread over, and the division
    // below would be by zero.
    if (last <= 0) return 1;
    return 1 + static_cast<int>(std::min<long>(rank, last) * (PILES - 1) / last);
}

int UIShopElement::ExtraPercent(int discountPercent) {
    // A pack whose coins are `discountPercent` % free pays 100 / (100 - discountPercent) times the
    // coins of its price: 50 % free is twice the coins, +100 %.
    const int percent = std::clamp(discountPercent, 0, 99);
    // Adding half the divisor rounds to the nearest percent: 30 gives (3000 + 35) / 70 = 43. The
    // clamp to 99 keeps the divisor at least 1.
    return (percent * 100 + (100 - percent) / 2) / (100 - percent);
}

void UIShopElement::Init(std::shared_ptr<ShopPackInfo> pack, std::shared_ptr<PromoInfo> promo,
                         std::function<void(const ShopPackInfo&)> onBuy) {
    _pack = std::move(pack);
    // A null pack leaves the widgets as they were, but an earlier buy handler then does nothing.
    if (!_pack) return;
    const int percent = _pack->DiscountPercent;
    if (_parts.newAmount) _parts.newAmount->SetText(std::to_string(PackCount(*_pack)));
    if (_parts.discountIcon)
        if (auto sprite = UILookBuild::FindSprite(_parts.discountIcon->GetNode(),
                                                  std::to_string(percent) + "_discount"))
            _parts.discountIcon->SetSprite(sprite);
    if (_parts.discountText)
        _parts.discountText->SetText(UIServices::Format(UIServices::Localize(DISCOUNT_BADGE_KEY),
                                                        {std::to_string(ExtraPercent(percent))}));
    if (_parts.discountBadge) _parts.discountBadge->SetActive(percent > 0);
    if (_parts.usersChoiceBadge) _parts.usersChoiceBadge->SetActive(_pack->UsersChoise);
    if (_parts.pile) {
        std::vector<int> counts;
        // Packs that are not Available count too.
        if (const ::Content* content = Entry::Content(); content && content->ShopPacks)
            for (const auto& other : *content->ShopPacks)
                if (other) counts.push_back(PackCount(*other));
        const int pile = PileFor(PackCount(*_pack), std::move(counts));
        if (auto sprite =
                UILookBuild::FindSprite(_parts.pile->GetNode(), "coins_pile_" + std::to_string(pile)))
            _parts.pile->SetSprite(sprite);
    }
    if (_parts.buyButton)
        _parts.buyButton->Initialize([this, onBuy = std::move(onBuy)] {
            if (onBuy && _pack) onBuy(*_pack);
        });
    ApplyPromo(promo.get());
}

void UIShopElement::ApplyPromo(const PromoInfo* promo) {
    if (!_parts.oldAmount) return;
    // Hiding first clears what an earlier promotion showed.
    _parts.oldAmount->GetNode().SetActive(false);
    if (promo && promo->Type == PromoType::Double && _pack) {
        _parts.oldAmount->GetNode().SetActive(true);
        _parts.oldAmount->SetText(std::to_string(PackCount(*_pack) / 2));
    }
}
