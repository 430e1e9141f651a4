#pragma once
// One picture of the round as the local player sees it: both copies, their tappable areas and the
// local player's finds. The game screen creates and owns the holders (one per picture of the
// round); the match state and the local participant keep plain pointers to them, which stay valid
// until the screen is destroyed (the screen detaches the match first, GameData::DetachScreen).

#include <functional>
#include <string>
#include <vector>

#include "data/PictureData.h"
#include "engine/routine/Routine.h"
#include "match/DifferenceType.h"

class IPictureHolder {
  public:
    // (picture Order, 0-based difference id, type): the local player found a difference.
    using DifferenceFoundHandler = std::function<void(int order, int diffID, DifferenceType type)>;
    // A tap on a copy that hit no difference.
    using MissclickHandler = std::function<void()>;

    virtual ~IPictureHolder() = default;

    // The picture's ResourceID (the id of reports and of the screen's picture label).
    virtual const std::string& ID() const = 0;
    // The picture's Order within its round.
    virtual int Order() const = 0;
    virtual const PictureData& Data() const = 0;
    // True until the local player has found every difference of the picture.
    virtual bool InProgress() const = 0;
    virtual int TotalDifferencesCount() const = 0;
    virtual int FoundDifferencesCount() const = 0;
    // Found differences over all differences, 0 when the picture has none.
    virtual float Progress() const = 0;
    // One entry per difference (index = 0-based id): 0 not found, k found as the k-th of this picture.
    virtual const std::vector<int>& FoundedDifferences() const = 0;

    // Whether a paid hint can still point at a difference, and opening one.
    virtual bool CanOpenHint() const = 0;
    virtual void OpenHint() = 0;
    virtual void OpenTutorialHint() = 0;
    // The first-match hint routine (a tutorial hint after 5 s without a find).
    virtual engine::Routine FirstMatchHints() = 0;

    // Shows or hides the holder.
    virtual void Enable(bool enabled) = 0;
};
