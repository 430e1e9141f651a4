#pragma once
// The game screen of a running match, as the match state, the participants and the gameplay
// manager drive it. The screen owns what it hands out (holders, panels, the progress widget) and
// clears the match's pointers to them before it is destroyed (GameData::DetachScreen).

#include <functional>

#include "data/PictureData.h"
#include "engine/math/Math.h"
#include "match/ICurrentPictureProgress.h"
#include "match/IPictureHolder.h"
#include "match/IScoreElement.h"

class IGameScreen {
  public:
    virtual ~IGameScreen() = default;

    // A new holder for `picture`, created hidden below the previous ones.
    virtual IPictureHolder* GetPictureHolder(const PictureData& picture,
                                             IPictureHolder::DifferenceFoundHandler onDifferenceFound,
                                             IPictureHolder::MissclickHandler onMissclick) = 0;
    // A new score panel: a bot's when `isFake`, otherwise the local player's.
    virtual IScoreElement* GetPlayerView(bool isFake) = 0;
    virtual ICurrentPictureProgress* GetCurrentPictureProgress() = 0;

    virtual void ReceiveDifferenceFounded(int userID, int stageID, int diffID) = 0;
    virtual void ReceivePictureFinished(int userID, int score, float timerValueLeft, bool isLastPicture) = 0;
    // Runs `onFinished` at once for a bot, after the picture-complete animation for the local player.
    virtual void ReceiveRoundFinished(int userID, std::function<void()> onFinished) = 0;
    // The misclick overflow step: the lock for `duration` seconds, or the penalty popup.
    virtual void EnableMissPenalty(float duration) = 0;

    // Whether the header shows the picture timer (leagues on and picture times in the balance).
    virtual bool HasTimer() const = 0;
    virtual int PicturesCount() const = 0;
    // Where the last touch was, in world coordinates (the miss effect spawns there).
    virtual engine::Vec2 TouchWorldPosition() const = 0;
};
