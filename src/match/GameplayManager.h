#pragma once
// The match service: drives a match from the player's request to the result and the way back.
//
//   StartMatch: the level's picture bundles (waited for each frame; after BUNDLE_WAIT_LIMIT
//   seconds the missing pictures are logged as critical errors every frame), the wait between
//   matches (its popup, and the buy-off), the opponent's draw, the loading screen and the duel
//   popup, whose confirmation starts the game.
//   StartGame: the server is told, the match state, the game screen and the participants are
//   made, the match routine plays the rounds (bots on their own, the local player waited for).
//   The listener turns the participants' events into scores, screen updates, quest progress and
//   server reports; CompleteGame reports the match, shows the result and the way back.
//   The tutorial's first match runs the first picture's hint routine (see UIPictureHolder); while
//   a running tutorial is at its hint stage (FirstMatch_2) a hint costs nothing and waits for no
//   answer.
//
// Faults the flow would otherwise leave: a hint purchase without an answer within
// ANSWER_TIMEOUT seconds of real time frees the hint button again; a wait buy-off without an
// accepted answer within ANSWER_TIMEOUT unlocks the interface and shows the wait popup again. A
// refused hint slows the bots to a quarter while the shop is open (at once back to full speed
// when there is no shop to open). Without a result popup to show, completion goes back to the
// main screen after RESULT_FALLBACK_DELAY seconds. A StartMatch while a match is being set up
// (bundles, wait, duel) or played is ignored, so a double tap on Play starts one match.
//
// Everything runs on the manager's own routine host and dies with it. Random draws come from the
// root's generator.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/IGameplayManager.h"
#include "engine/routine/Scheduler.h"
#include "match/IUserListner.h"
#include "match/UIGameResultPopupData.h"
#include "protocol/QuestGoalType.h"

class GameData;
class LevelData;
class RoundData;

class GameplayManager : public IGameplayManager {
  public:
    static constexpr float IDLE_ANIMATION_TIME = 1.0f;
    static constexpr double BUNDLE_WAIT_LIMIT = 15;
    static constexpr double ANSWER_TIMEOUT = 10;
    static constexpr double RESULT_FALLBACK_DELAY = 2.5;
    static constexpr double RARE_CHANCE = 0.1;
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SLEEP_AFTER_MATCH = 120;
    static constexpr const char* BUNDLES_NOT_INITIALIZED = "Bundles service wasn't initialized yet!";

    // The participants' listener.
    class UserListner : public IUserListner {
      public:
        explicit UserListner(GameplayManager& gm) : GM(gm) {}
        void ReceiveDifferenceFounded(int userID, int pictureID, int diffID, DifferenceType type) override;
        void ReceiveRoundFinished(int userID, int roundID) override;
        void ReceivePictureFinished(int userID, int pictureID) override;
        GameplayManager& GM;
    };

    explicit GameplayManager(engine::Scheduler& scheduler);
    ~GameplayManager() override;
    GameplayManager(const GameplayManager&) = delete;
    GameplayManager& operator=(const GameplayManager&) = delete;

    bool IsActive() const override { return _isActive; }
    bool IsSettingUp() const { return _settingUp; }
    static constexpr const char* ALREADY_STARTING_MESSAGE = "A match is already being set up";
    void StartMatch() override;
    void OpenHint() override;
    void CompleteGame(int winnderID) override;

    // The running (or last) match.
    std::shared_ptr<GameData> Match() const;
    bool IsProcessingHint() const { return _processing; }
    // The rival's icon id "icon_element_{k}", k drawn from 1..icons without the player's own.
    static std::string RivalIcon(int icons, const std::string& playerIcon);
    // Raised when a match has been completed (after its report was sent), with the winner.
    std::function<void(int winnerId)> OnMatchCompleted;

  private:
    friend class UserListner;

    engine::Routine CheckBundles(std::shared_ptr<LevelData> level);
    void OnBundlesLoaded(std::shared_ptr<LevelData> level);
    void SkipWait(std::shared_ptr<LevelData> level);
    void ShowDuel(std::shared_ptr<LevelData> level);
    void StartGame(std::shared_ptr<LevelData> level);
    engine::Routine PlayGame(std::shared_ptr<GameData> gameData);
    void CreateUsers(GameData& data, int bots);
    void DisposePreviousGameData(GameData* data);
    void CalculateFinishPicturesData();
    // Reports the local player's current picture. `timeBonus`: the bonus its finish earned, which
    // the screen credits later as it animates it; -1 for a report that is not the picture's finish
    // (it repeats the medals of a finished picture's first report).
    void ReportCurrentPicture(GameData& data, int timeBonus = -1);
    // True when the local player's time bonus is shown and credited (a timer is on screen).
    static bool PlayerGetsTimeBonus();
    void LeaveMatch(std::shared_ptr<LevelData> level, bool playOn);
    UIGameResultPopupData MakeResultData(const std::shared_ptr<GameData>& data, bool isWin) const;
    void SetBotsTimescale(float timescale);
    void IncrementGoal(QuestGoalType type, int progress);

    engine::RoutineHost _host;
    engine::OwnedRoutine _currentGameRoutine;
    std::vector<engine::OwnedRoutine> _botRoutines;
    engine::OwnedRoutine _firstMatchHints;
    std::unique_ptr<UserListner> _userListner;
    bool _isActive = false;
    // Medals reported to the server per picture order in this match: what the player sees once
    // every time bonus has arrived, and what the completion reports.
    std::map<int, int> _reportedMedals;
    // From StartMatch until the game starts (or the set-up is given up).
    bool _settingUp = false;
    engine::OwnedRoutine _downloadRoutine;
    bool _processing = false;
    // Orders of the current round's pictures already reported to the server in this match.
    std::set<int> _reportedPictures;
    engine::TimerHandle _hintTimeout;
    engine::TimerHandle _waitTimeout;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
