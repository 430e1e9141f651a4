#pragma once
// One level of the player's level list.

#include <cstdint>

#include "data/DataList.h"
#include "data/RoundData.h"

// The description of a participant (Nickname, IconID); its definition is the match's.
class UserData;

class LevelData {
  public:
    std::int32_t Id = 0;           // level number (the key of the server's level map)
    RecordList<RoundData> Rounds;  // in order
    bool IsRare = false;           // set at each match start
    DataList<UserData> Oppenets;   // the coming match's simulated opponents; absent after parsing
};
