#pragma once
// One difference of a picture.

#include <cstdint>

class DifferenceData {
  public:
    std::int32_t Id = 0;          // 0-based index inside its picture: the position in the server's list
    std::int32_t Difficulty = 0;  // 0 easy, 1 medium, 2 hard (the match reads it as its DifferenceType)
};
