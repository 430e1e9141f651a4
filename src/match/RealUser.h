#pragma once
// The local player's participant: its round routine shows the round's pictures one after the
// other on the game screen and waits for the player to solve each, watches the connection while it
// waits, and handles the taps that hit no difference.
//
// The round routine (Start):
// 1. the countdown starts; the picture counters of the player and the round totals of the match
//    go to 0;
// 2. a holder is made (hidden) for every picture of the round, in Order, before any is shown;
// 3. for each: it is shown and becomes the match's current picture, the progress widget is set to
//    its differences, the timer switches to its time; while it is in progress the connection is
//    checked, then 0.5 s pass; when solved, the picture-finished event;
// 4. the round-finished event.
// The screen is the match's UIGameScreen; without one the routine logs an error and ends.
//
// The connection watch pauses every participant once when the device loses the network, shows the
// no-connection notice (again after each answer while the network stays down), and continues
// every participant when it is back. The notice polls for its answer every 0.3 s.

#include <memory>

#include "data/RoundData.h"
#include "engine/routine/Routine.h"
#include "match/AbstractGameUser.h"

class GameData;

class RealUser : public AbstractGameUser {
  public:
    static constexpr double CONNECTION_CHECK_PERIOD = 0.5;
    static constexpr double NOTICE_POLL_PERIOD = 0.3;
    static constexpr float MISS_PENALTY_DURATION = 5;

    // On the root's scheduler and content.
    explicit RealUser(GameData& data);
    RealUser(GameData& data, engine::Scheduler& scheduler);
    ~RealUser() override;

    int ID() const override { return 0; }
    engine::Routine Start(std::shared_ptr<RoundData> round) override;
    void NotifyDifferenceFound(int stageID, int diffID, DifferenceType type) override;
    void NotifyPictureFinished(int pictureID) override;

    // A tap that hit no difference: the miss effect and sound, the match's count, and the screen's
    // warning step on an overflow.
    void ReceiveMissclick(GameData& data);
    engine::Routine CheckInternetConnection();
    engine::Routine ShowNoInternet();

  private:
    void SetPaused(bool paused);
    GameData& _data;
    // The holders' callbacks check it: a holder may outlive the participant.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
