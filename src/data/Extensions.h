#pragma once
// Walking the rounds and pictures of a level: rounds in list order, and within a round its pictures
// in list order. An empty action walks the lists without effect; absent lists are skipped.

#include <functional>

class LevelData;
class RoundData;
class PictureData;

class Extensions {
  public:
    using RoundAction = std::function<void(RoundData&)>;
    using PictureAction = std::function<void(PictureData&)>;

    static void ForEachRound(const LevelData& level, const RoundAction& action);
    static void ForEachPicture(const LevelData& level, const PictureAction& action);
    static void ForEachPicture(const RoundData& round, const PictureAction& action);
};
