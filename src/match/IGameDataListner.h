#pragma once
// What a score panel hears of the match: a difference found by its participant.

class IGameDataListner {
  public:
    virtual ~IGameDataListner() = default;
    virtual void ReceiveDifferenceFounded(int userID, int stageID, int diffID) = 0;
};
