/*
 * Builds the shop pack list from the record, sorts it by discount and swaps it in. An absent or
 * empty section leaves the current packs alone.
 */
#include "data/ContentShopPackParser.h"

#include <algorithm>

#include "data/Content.h"

bool ContentShopPackParser::Parse(const ServerContent& data, std::string&) {
    if (!data.shop_packs || data.shop_packs->empty()) return true;
    auto packs = MakeDataList<std::shared_ptr<ShopPackInfo>>();
    for (const ServerShopPack& server : *data.shop_packs) {
        auto pack = std::make_shared<ShopPackInfo>();
        pack->Id = server.id;
        if (server.shop_items)
            pack->Items = std::make_shared<std::vector<ServerShopItem>>(*server.shop_items);
        pack->DiscountPercent = server.discount_percent;
        pack->UsersChoise = server.popular;
        // Every new content record makes the packs unavailable again until something else sets the
        // flag.
        pack->Available = false;
        packs->push_back(std::move(pack));
    }
    // The stable sort keeps server order among equal discounts: 30, 50, 30 becomes 50, first 30,
    // second 30.
    std::stable_sort(packs->begin(), packs->end(),
                     [](const auto& a, const auto& b) { return a->DiscountPercent > b->DiscountPercent; });
    Data.ShopPacks = std::move(packs);
    return true;
}
