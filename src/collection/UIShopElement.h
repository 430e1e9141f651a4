#pragma once
// One coin pack of the shop.
//
// - The amount shows the count of the pack's items (with several, the last one's).
// - The discount icon is the sprite "{percent}_discount" (left as it is when missing), the
//   discount text "{percent}%\nFREE"; the discount badge shows for a percent above 0, the
//   users'-choice badge for a pack marked so.
// - ApplyPromo: the old amount is hidden, and for a Double promotion shows half the count
//   (integer division), as the amount before the promotion doubled it. Refreshing a card applies
//   the promotion again.
// - The buy button hands the pack to `onBuy`.
// - The pile of coins grows with the pack: "coins_pile_N", N from 1 for the smallest count among
//   the content's packs to PILES for the largest, spread evenly over the distinct counts between.

#include <functional>
#include <memory>
#include <vector>

#include "data/PromoInfo.h"
#include "data/ShopPackInfo.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
class Image;
}  // namespace engine
class SimpleButton;

class UIShopElement : public engine::Component {
  public:
    struct Parts {
        engine::Text* oldAmount = nullptr;
        engine::Text* newAmount = nullptr;
        engine::Text* discountText = nullptr;
        engine::Node* discountBadge = nullptr;
        engine::Image* discountIcon = nullptr;
        engine::Node* usersChoiceBadge = nullptr;
        SimpleButton* buyButton = nullptr;
        engine::Image* pile = nullptr;
    };
    static constexpr int PILES = 6;  // coin piles of the art, smallest first

    void Setup(Parts parts) { _parts = parts; }
    void Init(std::shared_ptr<ShopPackInfo> pack, std::shared_ptr<PromoInfo> promo,
              std::function<void(const ShopPackInfo&)> onBuy = {});
    void ApplyPromo(const PromoInfo* promo);

    const std::shared_ptr<ShopPackInfo>& Pack() const { return _pack; }
    const Parts& GetParts() const { return _parts; }
    // The pack's coins: the last item's count.
    static int PackCount(const ShopPackInfo& pack);
    // The badge of a discounted pack: the coins it pays over the price's own, "+{0}%".
    static constexpr const char* DISCOUNT_BADGE_KEY = "shop_discount_badge";
    static int ExtraPercent(int discountPercent);
    // The pile (1 to PILES) for a pack of `count` coins among packs of `counts`.
    static int PileFor(int count, std::vector<int> counts);

  private:
    Parts _parts;
    std::shared_ptr<ShopPackInfo> _pack;
};
