#pragma once
// A shop pack.

#include <cstdint>

#include "data/DataList.h"
#include "protocol/ServerShopItem.h"

class ShopPackInfo {
  public:
    std::int32_t Id = 0;
    DataList<ServerShopItem> Items;  // the server's records
    std::int32_t DiscountPercent = 0;
    bool UsersChoise = false;  // marked as popular
    bool Available = false;    // offered by the active promotion
};
