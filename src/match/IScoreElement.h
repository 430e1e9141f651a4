#pragma once
// A participant's score panel on the game screen (the screen owns it; a GameUser points at it).

#include <vector>

#include "data/PictureData.h"
#include "match/UserData.h"

class IScoreElement {
  public:
    virtual ~IScoreElement() = default;
    // One dot row per picture of the round.
    virtual void Initialize(const std::vector<PictureData>& pictures, const UserData& userData) = 0;
    virtual void ReceiveDifferenceFounded(int userID, int stageID, int diffID) = 0;
    // The participant's total score.
    virtual void SetScore(int score) = 0;
    virtual void SetRank(int rank) = 0;
};
