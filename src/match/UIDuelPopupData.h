#pragma once
// The duel popup's data: the level of the requested match, with its opponents already drawn.

#include <memory>

#include "data/LevelData.h"

class UIDuelPopupData {
  public:
    std::shared_ptr<LevelData> Level;
};
