#pragma once
// One participant of a match as the match keeps it: its participant object (Session), its score
// panel on the game screen, its display data, its per-picture scores, finds and time left. Held in
// GameData::Users at the index equal to the participant's id.

#include <map>
#include <memory>
#include <set>

#include "data/RoundData.h"
#include "engine/routine/Routine.h"
#include "match/AbstractGameUser.h"
#include "match/IScoreElement.h"
#include "match/UserData.h"

class GameUser {
  public:
    std::shared_ptr<AbstractGameUser> Session;
    // The score panel; none in a match without a screen. Owned by the screen.
    IScoreElement* View = nullptr;
    ::UserData UserData;
    // The local player's counters of the current picture.
    int HintsUsed = 0;
    int SpendCoinsFines = 0;
    // Coins paid for hints on the current picture (a free hint costs nothing).
    int SpendCoinsHints = 0;
    int MissClicksCount = 0;

    explicit GameUser(::UserData userData);

    // The Session's id (-1 without a session).
    int ID() const;
    int TotalScore() const;
    const std::map<int, int>& PictureScores() const { return _pictureScores; }
    int DifferencesFoundedTotal() const;
    // Picture Order -> ids of the differences this participant found.
    const std::map<int, std::set<int>>& FoundedDifferences() const { return _foundedDifferences; }
    // Picture Order -> seconds that were left when the participant finished it.
    const std::map<int, float>& PictureTimers() const { return _pictureTimers; }

    // Every picture of the round scores 0, and the panel shows the round.
    void SetRoundData(const RoundData& roundData);
    engine::Routine Start(std::shared_ptr<RoundData> rd);
    // Adds to the score of picture `picOrder`, shows the new total on the panel and returns the
    // picture's new score.
    int AddScore(int picOrder, int amount);
    void RegisterFoundedDifference(int picID, int diffID);
    // Switches the Session's timer to the picture after `pictureOrder` in `currentRound` (or to an
    // empty picture, difficulty 0, after the last), keeps the time that was left for
    // `pictureOrder` and returns it.
    float ResetPictureTimer(int pictureOrder, const RoundData& currentRound);
    // The same on the current round of the match held by the live data.
    float ResetPictureTimer(int pictureOrder);

  private:
    std::map<int, int> _pictureScores;
    std::map<int, std::set<int>> _foundedDifferences;
    std::map<int, float> _pictureTimers;
};
