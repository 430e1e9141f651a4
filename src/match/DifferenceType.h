#pragma once
// The difficulty of one difference, as the match scores it. The content's DifferenceData::Difficulty
// carries the same codes (compared by number); a picture's own difficulty is another scale (it
// indexes the balance's picture times, not the score list).

#include <cstdint>

enum class DifferenceType : std::uint8_t {
    EASY = 0,
    MEDIUM = 1,
    HARD = 2,
    NONE = 255,  // the bot's draw that spotted nothing
};
