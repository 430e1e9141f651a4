#pragma once
// A pack a promotion offers and the pack it hides.

#include <cstdint>

class PromoPosition {
  public:
    std::int32_t Pack = 0;        // ShopPackInfo.Id
    std::int32_t PackToHide = 0;  // ShopPackInfo.Id
};
