#pragma once
// A vanity item with its grades; the profile's state is merged in.

#include <cstdint>
#include <string>

#include "data/DataList.h"
#include "data/VanityGrade.h"

class VanityData {
  public:
    std::int32_t Id = 0;  // a VanityType value
    std::string Title;
    std::int32_t LeagueToOpen = 0;       // LeagueData.Id of the league that unlocks the item
    std::int32_t CurrentGradeLevel = 0;  // the grade the player has selected
    bool IsAvailable = false;            // the player owns the item
    RecordList<VanityGrade> Grades;      // in server order
};
