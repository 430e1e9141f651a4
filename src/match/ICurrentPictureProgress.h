#pragma once
// The game screen's widget with the differences left in the current picture and one dot each.

class ICurrentPictureProgress {
  public:
    virtual ~ICurrentPictureProgress() = default;
    // A new picture with `count` differences.
    virtual void Set(int count) = 0;
    // Someone found a difference; the widget counts down and marks dot `diffID` only for the local player.
    virtual void ReceiveDifferenceFounded(int userID, int stageID, int diffID) = 0;
};
