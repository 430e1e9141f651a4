#pragma once
// The bot: a participant that never touches the screen. It thinks in ticks of 0.5 s of think
// time; at each tick it draws whether it has just spotted a difference of some difficulty and, if
// its current picture has one of that difficulty left, takes one at random and announces it as
// the local player's finds are announced. Its pace adapts to the race (a leading bot slows down, a
// bot two or more behind speeds up), Timescale slows it from outside, and unless it may win
// (canWinUser) it stalls for 120 s of real time before taking the round's very last difference.
//
// Random draws come from the generator it is given; the think loop runs on scaled time, the stall
// on real time, both on the bot's own host (they die with it). The round routine (Start) touches
// the bot only before its first wait, so it may run on any host.

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "data/DifferenceData.h"
#include "data/RoundData.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "match/AbstractGameUser.h"

class GameData;

class FakeUser : public AbstractGameUser {
  public:
    // The think loop.
    class UserLogic {
      public:
        static constexpr int MinEasyTime = 4;
        static constexpr int MaxEasyTime = 12;
        static constexpr int MinMedTime = 8;
        static constexpr int MaxMedTime = 22;
        static constexpr int MinHardTime = 17;
        static constexpr int MaxHardTime = 35;
        static constexpr float UPDATE_TIME = 0.5f;
        static constexpr int DIFFERENCES_FOR_ODDS = 3;

        explicit UserLogic(FakeUser& session) : _session(session) {}
        UserLogic(const UserLogic&) = delete;
        UserLogic& operator=(const UserLogic&) = delete;

        // Stops a think loop still running and starts a new one.
        engine::RoutineHandle Start();
        void Stop();
        bool IsRunning() const { return _currentRoutine.IsRunning(); }

        // t = 0; then: wait 0.5 / InternalTimescale / Timescale s; unless paused, t += 0.5, draw,
        // and on a taken difference t = 0; end once the bot is stopped; re-read the race.
        engine::Routine Think();
        // The spotting draw at think time `thinkTime`: each check makes a fresh draw of
        // U[0.75, 1] + U[-0.3, 0.4]; EASY if 4 < t <= 12 and draw < t / 12, else MEDIUM if
        // 8 < t <= 22 and draw < t / 22, else HARD if t > 17 and draw < t / 35, else NONE.
        DifferenceType GetFoundedDifferenceType(float thinkTime);
        // The adaptive speed from d = (bot's finds - local player's finds) clamped to [-3, 3]:
        // 1 for d in {-1, 0}; lerp(1, 0.5, |d| / 3) when ahead; lerp(1, 1.5, |d| / 3) when 2 or
        // more behind.
        float CheckForUserProgress() const;
        // The think time of the running loop (seconds since the last find).
        float ThinkTime() const { return _thinkTime; }

      private:
        engine::OwnedRoutine _currentRoutine;
        FakeUser& _session;
        float _thinkTime = 0;
    };

    static constexpr double STALL_SECONDS = 120;

    // On the root's match, scheduler, generator and content.
    FakeUser(int id, bool canWinUser);
    FakeUser(int id, bool canWinUser, const GameData& match, engine::Scheduler& scheduler,
             std::mt19937& random);
    ~FakeUser() override;

    bool IsActive = true;
    float Timescale = 1;
    float InternalTimescale = 1;

    int ID() const override { return _id; }
    // Plays `roundData`: the countdown, the not-found lists, the timer of the round's last
    // picture, then the think loop until it ends.
    engine::Routine Start(std::shared_ptr<RoundData> roundData) override;
    // The countdown is killed, the think loop ends, IsActive = false.
    void Stop() override;
    // Takes a not-found difference of `type` in the current picture, if there is one (false if
    // not, or when it stalls before the round's last difference).
    bool TryFind(DifferenceType type);

    bool CanWinUser() const { return _canWinUser; }
    int CurrentPictureOrder() const { return _currentPictureOrder; }
    const std::map<int, std::vector<DifferenceData>>& NotFoundedDifferences() const {
        return _notFoundedDifferencesPerPicture;
    }
    UserLogic& Logic() { return _logic; }
    const GameData& Match() const { return _match; }

  private:
    int _id;
    bool _canWinUser;
    int _currentPictureOrder = 0;
    std::map<int, std::vector<DifferenceData>> _notFoundedDifferencesPerPicture;
    std::shared_ptr<RoundData> _roundData;
    UserLogic _logic;
    const GameData& _match;
    std::mt19937& _random;
};
