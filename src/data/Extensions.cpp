/*
 * Walks a level's nested lists, the level-wide picture walk handing each non-null round to the
 * per-round one. Null rounds are skipped, and actions get mutable references although the level or
 * round is const.
 */
#include "data/Extensions.h"

#include "data/LevelData.h"

void Extensions::ForEachRound(const LevelData& level, const RoundAction& action) {
    if (!level.Rounds) return;
    for (const auto& round : *level.Rounds)
        if (round && action) action(*round);
}

void Extensions::ForEachPicture(const LevelData& level, const PictureAction& action) {
    if (!level.Rounds) return;
    for (const auto& round : *level.Rounds)
        if (round) ForEachPicture(*round, action);
}

void Extensions::ForEachPicture(const RoundData& round, const PictureAction& action) {
    if (!round.Pictures) return;
    for (auto& picture : *round.Pictures)
        if (action) action(picture);
}
