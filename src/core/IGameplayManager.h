#pragma once
// The match service's contract, reached through Entry::Game(): the Play buttons request a match,
// the game screen's hint button asks for a hint, and quitting or refusing the miss penalty
// completes the match with no winner (-1).

class IGameplayManager {
  public:
    virtual ~IGameplayManager() = default;

    // True from the start of a match's play until its completion.
    virtual bool IsActive() const = 0;
    // Requests a match of the profile's current level (bundle check, wait, opponent, duel popup).
    virtual void StartMatch() = 0;
    // Opens a hint on the current picture if one can be hinted and is paid for.
    virtual void OpenHint() = 0;
    // Completes the running match: 0 the local player won, > 0 that bot won, -1 no winner. A match
    // already completed ignores the call.
    virtual void CompleteGame(int winnderID) = 0;
};
