#pragma once
// The observer of the match participants (the gameplay manager's listener). `pictureID` is the
// picture's Order within the round, `diffID` the 0-based difference id, `roundID` the round's Order.

#include "match/DifferenceType.h"
#include "match/IObserver.h"

class IUserListner : public IObserver {
  public:
    virtual void ReceiveDifferenceFounded(int userID, int pictureID, int diffID, DifferenceType type) = 0;
    virtual void ReceiveRoundFinished(int userID, int roundID) = 0;
    virtual void ReceivePictureFinished(int userID, int pictureID) = 0;
};
