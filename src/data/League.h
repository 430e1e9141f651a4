#pragma once
// The player's league standing.

#include <cstdint>
#include <memory>

#include "data/CurrentLeague.h"
#include "data/PreviousLeague.h"

class League {
  public:
    std::shared_ptr<CurrentLeague> Current;    // absent when the server sent none
    std::shared_ptr<PreviousLeague> Previous;  // absent when none
};
