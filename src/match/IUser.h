#pragma once
// A match participant as its observers see it: an id and the three events it announces.

#include "match/DifferenceType.h"
#include "match/IObservable.h"
#include "match/IUserListner.h"

class IUser : public IObservable<IUserListner> {
  public:
    virtual int ID() const = 0;
    virtual void NotifyDifferenceFound(int pictureID, int diffID, DifferenceType type) = 0;
    virtual void NotifyPictureFinished(int pictureID) = 0;
    virtual void NotifyRoundFinished(int roundID) = 0;
};
