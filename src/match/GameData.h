#pragma once
// The state of one match: the level, the participants, which differences of which picture anybody
// has found, the misclick counters and warnings, the totals reported when the match completes, and
// the game screen's widgets. One per match, kept in DynamicData::GameData and never reused.
//
// Scoring: a difference is worth the balance's ScoresByDifficulty entry of its type to the first
// participant who finds it (times RareMatchMultiplier on a rare level) and 0 to anyone later; with
// leagues off, or without a score list, every find is worth 0. A score list shorter than three
// entries scores the missing types 0 (one warning per match).
//
// Misuse is an InvalidOperationException: reading User without a registered local player, a
// participant id outside Users (negative ids included), a difference type other than EASY,
// MEDIUM, HARD.

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "data/LevelData.h"
#include "data/RoundData.h"
#include "match/DifferenceType.h"
#include "match/GameUser.h"
#include "match/ICurrentPictureProgress.h"
#include "match/IGameScreen.h"
#include "match/IPictureHolder.h"

class Content;
struct MatchEffects;

class GameData {
  public:
    static constexpr const char* REAL_USER_NOT_REGISTERED = "Real user wasn't regitstered yet";
    static constexpr int MISSCLICK_WARNINGS = 3;
    // Every MISSCLICKS_PER_WARNING-th misclick within a picture is an overflow.
    static constexpr int MISSCLICKS_PER_WARNING = 4;

    // Bound to the root's content (an InvalidOperationException when there is none).
    GameData();
    // Bound to `content`, which must outlive the match.
    explicit GameData(const Content& content);
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    bool GameCompleted = false;
    int MissclicksCount = 0;
    int RoundsFinished = 0;
    int MissclickWarningsLeft = MISSCLICK_WARNINGS;
    int TotalHints = 0;
    // Coins paid for hints in the whole match.
    int TotalHintCoins = 0;
    int TotalMissClicks = 0;
    int TotalPenaltyUses = 0;
    int TotalDifferencesFound = 0;
    std::vector<GameUser> Users;
    std::shared_ptr<LevelData> CurrentLevel;
    std::shared_ptr<RoundData> CurrentRound;
    IPictureHolder* UICurrentPicture = nullptr;
    IGameScreen* UIGameScreen = nullptr;
    ICurrentPictureProgress* UICurrentPictureProgress = nullptr;

    // Entry 0 of Users, the local player.
    GameUser& User();
    const GameUser& User() const;
    // The participant with id `userID`.
    GameUser& UserAt(int userID);
    const GameUser& UserAt(int userID) const;

    float RoundProgress() const { return GetRoundProgress(); }
    // (1/n)(order - 1) + lerp(0, 1/n + 0.01, p) for the current picture, 0 without one.
    float GetRoundProgress() const;
    // Counts a round-finished event; true while fewer than the level's rounds have finished.
    bool TryStartNextRound();
    void CompleteGame() { GameCompleted = true; }
    // Switches participant `userID`'s timer to the picture after `pictureOrder` and returns the
    // whole seconds that were left for `pictureOrder`.
    float StopTimerForPicture(int userID, int pictureOrder);
    // One misclick of the local player; true when it is an overflow (a warning step is due).
    bool ReceiveMissclick();
    void ResetMissclicks() { MissclicksCount = 0; }
    // Participant `userID` found difference `diffID` (0-based) of picture `picID` (its Order).
    void FindDifference(int userID, int picID, int diffID, DifferenceType type);
    // What finding this difference is worth now.
    int GetScoreForDifference(int picId, int diffId, DifferenceType type);

    // Picture Order -> differences found by anybody.
    const std::map<int, std::set<int>>& FoundedDifferences() const { return _foundedDifferences; }
    const Content& GetContent() const { return *_content; }
    // The multiplier of every score and time bonus of this match: RareMatchMultiplier on a rare
    // level, else 1.
    int ScoreMultiplier() const;

    // The game screen is going away: forget it, its holders, its widgets and the score panels.
    void DetachScreen();

    // What the server's successful hint purchase and penalty payment change.
    void ReceiveHintOpened() { ++TotalHints; }
    // A hint the local player paid `coins` for.
    void ReceiveHintPaid(int coins) {
        TotalHintCoins += coins;
        if (!Users.empty()) User().SpendCoinsHints += coins;
    }
    void ReceiveMissPenaltyPaid(int missPenaltyCost);
    // Those two as the server manager's hooks (on the match it holds when the answer comes).
    static MatchEffects ServerEffects();

  private:
    std::map<int, std::set<int>> _foundedDifferences;
    const Content* _content = nullptr;
    bool _warnedShortScores = false;
};
