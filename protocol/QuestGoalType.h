#pragma once
// What a quest goal counts. Carried on the wire as its number; a number outside the named members is kept as
// it is.

#include <cstdint>

enum class QuestGoalType : std::int32_t {
    None = 0,
    FindDifferences = 1,
    CompletePictures = 2,
    CollectMedals = 3,
    CollectStars = 4,
    CompleteLevels = 5,
    UseHints = 6,
    WatchVideoAds = 7,
    CollectCoins = 8,
};
