/*
 * Holds one promotion's texts, type and duration together with the packs it offers and hides.
 */
#pragma once
// A promotion.

#include <cstdint>
#include <string>

#include "data/DataList.h"
#include "data/PromoPosition.h"
#include "protocol/PromoType.h"

class PromoInfo {
  public:
    std::string Id;
    PromoType Type{};
    std::int32_t Duration = 0;
    std::string Title;  // localization key
    std::string Description;
    RecordList<PromoPosition> promo_positions;
};
