#pragma once
// One round of a level.

#include <cstdint>

#include "data/DataList.h"
#include "data/PictureData.h"

class RoundData {
  public:
    std::int32_t BotsAmount = 1;     // simulated opponents of the round; the match start may change it
    std::int32_t Order = 0;          // 1-based round number
    DataList<PictureData> Pictures;  // in play order, copies of the content's pictures with Order set
};
