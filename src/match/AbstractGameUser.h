#pragma once
// The common base of every match participant (the local player's RealUser and the bots'
// FakeUser): the observers, the pause state and the picture timer.
//
// Rules:
// - The picture countdown (OnStart) is a repeating one-second timer of real time, unaffected by
//   any time scaling, owned by the participant (it dies with it). On each tick PictureTimer, when
//   above 0, drops by 1. OnStart again replaces the running countdown; Stop kills it.
// - Pause and Continue switch the paused state; each does nothing in the other state, so two
//   pauses are undone by one Continue. A paused participant's countdown is held; a countdown
//   started while paused starts held.
// - SetPictureTimer takes the balance's TimesByDifficulty entry at the picture's difficulty; with
//   no or an empty list nothing changes. A difficulty outside the list is logged and leaves the
//   timer as it is.
// - Observers are called in the set's order (not defined beyond that). An observer may remove
//   itself, or another, while it is being called: the call goes to the observers that were
//   registered when the notification began, minus those removed since.
// - Routines a participant starts run on its own host and die with it.

#include <memory>
#include <set>

#include "data/PictureData.h"
#include "data/RoundData.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "match/IUser.h"

class Content;

class AbstractGameUser : public IUser {
  public:
    AbstractGameUser(engine::Scheduler& scheduler, const Content& content);
    ~AbstractGameUser() override;
    AbstractGameUser(const AbstractGameUser&) = delete;
    AbstractGameUser& operator=(const AbstractGameUser&) = delete;

    // Seconds left on the current picture, whole seconds while it counts down.
    float PictureTimer = 0;
    bool IsPaused() const { return _isPaused; }

    int ID() const override = 0;
    // The routine that plays `roundData`.
    virtual engine::Routine Start(std::shared_ptr<RoundData> roundData) = 0;
    virtual void Pause();
    virtual void Continue();
    // Kills the countdown.
    virtual void Stop();
    void AddObserver(IUserListner* observer) override;
    void RemoveObserver(IUserListner* observer) override;
    void NotifyDifferenceFound(int stageID, int diffID, DifferenceType type) override;
    void NotifyRoundFinished(int roundID) override;
    void NotifyPictureFinished(int pictureID) override;

    // Starts the picture countdown.
    void OnStart();
    // Switches the timer to `data`'s time and returns the time that was left.
    float ResetPictureTimerFor(const PictureData& data);
    void SetPictureTimer(const PictureData& data);

    bool HasCountdown() const { return _timerTween.IsAlive(); }
    const Content& GetContent() const { return _content; }

  protected:
    engine::RoutineHost& Host() { return _host; }

  private:
    std::set<IUserListner*> _listners;
    bool _isPaused = false;
    engine::TimerHandle _timerTween;
    const Content& _content;
    engine::RoutineHost _host;
};
