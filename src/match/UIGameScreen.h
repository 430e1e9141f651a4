#pragma once
// The window of a running match (controller: UIGameScreenController). Header: the episode label,
// the picture counter (with the picture timer and its clock when HasTimer, without otherwise) and
// the settings menu (sounds, music, leave). The picture area: the picture holders stacked
// downwards in Order inside a sliding container, with the misclick lock and the picture-complete
// animation over them and the current picture's id in a corner. Below: the current picture's
// progress (differences left and a dot each), the star bar, the ranked score panels, the hint
// button with its price and the quests panel with the time left on the daily quests.
//
// The match drives it through IGameScreen (the gameplay manager, the participants): it hands out
// holders, panels and the progress widget, owns them, and detaches the match from them before it
// is destroyed (GameData::DetachScreen). Its timers and its per-frame update die with it.
//
// Behaviour (all on the running match in DynamicData::GameData):
// - Opening: "open_round"; header position 0 highlighted; the hint button calls OpenHint; the
//   quests and hint buttons are hidden during the tutorial's first match (its holders' first-match
//   hint routine ends the tutorial's current stage when it stops); the stars, the episode
//   label ("episode_label" and the level id), the hint price and the quest entries are set; the
//   quests timer counts down once a second ("{0:D2}h {1:D2}m").
// - The hint button: its price and coin, except while the tutorial's hint stage (FirstMatch_2)
//   runs, when that hint is free: "free_label" in place of both. It follows each stage's start
//   and end.
// - Every frame with a timer: the local player's PictureTimer as "mm:ss" (the clock pulses when
//   it changes), unless the player is paused.
// - A find: the local player's finds move the stars to the round progress; the progress widget,
//   the finder's panel and the ranking follow; the picture id shows " rare" on a rare level.
// - A picture finished by the local player: paused, the picture-complete animation (the time
//   bonus is credited in its middle, 3 s with a timer, 0 without), and, unless it was the last
//   picture, the interface locks while the container slides up by one holder height after 0.75 s
//   (0.75 s long), the next header position lights and the hint button shows.
// - The misclick step: with warnings left, "warning" and the lock; otherwise "fine_window" and the
//   penalty popup whose refusal completes the match with no winner.
// - Back (and the leave button): except during the first match, the quit question (INFORM,
//   Choice panel, "quit_label" / "quit_description"), whose confirmation completes the match with
//   no winner.

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/TutorialStageType.h"
#include "engine/event/Event.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Math.h"
#include "engine/routine/Scheduler.h"
#include "match/IGameScreen.h"
#include "ui/UIBaseWindow.h"
#include "ui/UILook.h"

namespace engine {
class Node;
class Text;
class Image;
class TemplateRegistry;
}  // namespace engine

class GameData;
class SimpleButton;
class UIButtonBase;
class UIGameScreenController;
class UIPictureHolder;
class UIScoreElement;
class UIUserScoreElement;
class UIBotScoreElement;
class UICurrentPictureProgress;
class UIGameplayLock;
class UIGameplayStars;
class UIRankManager;
class UIPictureAnimation;
class UIGameSettingsButton;
class UIGameScreenLandscape;

class UIGameScreen : public UIBaseWindow<UIGameScreenController>, public IGameScreen {
  public:
    static constexpr double SLIDE_DELAY = 0.75;
    static constexpr double SLIDE_TIME = 0.75;
    static constexpr double TIMER_MIDDLE_DELAY = 3;
    static constexpr double STARS_TIME = 0.3;
    // The time bonus's badge appears this many world units (of WORLD_UNIT reference pixels) below
    // the picture counter, clear of the screen's top edge.
    static constexpr float CONVERSION_DROP = 2;
    static constexpr float WORLD_UNIT = 100;
    static constexpr int MAX_PICTURES = 5;
    static constexpr const char* NO_PICTURE_INDEX_MESSAGE = "there is no picture with index {0}";

    // Header colours (red, green, blue of 0..255).
    static constexpr engine::Color TIMER_CURRENT{116 / 255.f, 112 / 255.f, 112 / 255.f, 1};
    static constexpr engine::Color TIMER_OTHER{131 / 255.f, 127 / 255.f, 127 / 255.f, 1};
    static constexpr engine::Color PLAIN_CURRENT{1, 1, 1, 1};
    static constexpr engine::Color PLAIN_OTHER{181 / 255.f, 127 / 255.f, 88 / 255.f, 1};

    // Everything the builder lays out.
    struct Parts {
        UIButtonBase* questButton = nullptr;
        SimpleButton* hintButton = nullptr;
        std::function<UIBotScoreElement&(engine::Node& parent)> botScoreElementTemplate;
        std::function<UIUserScoreElement&(engine::Node& parent)> userScoreElementTemplate;
        std::function<UIPictureHolder&(engine::Node& parent)> pictureHolder;
        engine::Text* episodeLabel = nullptr;
        engine::Node* pictureTransform = nullptr;
        UICurrentPictureProgress* currentPictureProgress = nullptr;
        UIGameplayLock* lock = nullptr;
        UIRankManager* rankManager = nullptr;
        UIGameplayStars* stars = nullptr;
        engine::Text* pictureResKey = nullptr;
        engine::Text* hintCostLabel = nullptr;
        std::function<engine::Text&(engine::Node& parent)> uiQuestRewardTemplate;
        engine::Node* content = nullptr;
        UIPictureAnimation* completePictureAnimation = nullptr;
        engine::Text* questsTimer = nullptr;
        engine::Text* matchTimer = nullptr;
        engine::Node* clockIcon = nullptr;
        engine::Node* pictureCounterWithTimer = nullptr;
        engine::Node* pictureCounterWithoutTimer = nullptr;
        std::vector<engine::Text*> pictureIndeciesWithTimer;
        std::vector<engine::Text*> pictureIndeciesWithoutTimer;
        std::vector<UIGameSettingsButton*> settingsButtons;
        // The landscape shape, when the template gives the screen one.
        UIGameScreenLandscape* landscape = nullptr;
    };

    // Raised when a picture-complete animation has finished.
    engine::Event<> OnCompletePictureAnimationCompleted;

    ~UIGameScreen() override;
    void Setup(Parts parts) { _parts = std::move(parts); }
    const Parts& Layout() const { return _parts; }

    // --- window
    void Initialize(UIGameScreenController* controller) override;
    void Refresh() override;
    void ShowPreviousWindow() override;

    // --- IGameScreen
    IPictureHolder* GetPictureHolder(const PictureData& picture,
                                     IPictureHolder::DifferenceFoundHandler onDifferenceFound,
                                     IPictureHolder::MissclickHandler onMissclick) override;
    IScoreElement* GetPlayerView(bool isFake) override;
    ICurrentPictureProgress* GetCurrentPictureProgress() override;
    void ReceiveDifferenceFounded(int userID, int stageID, int diffID) override;
    void ReceivePictureFinished(int userID, int score, float timerValueLeft, bool isLastPicture) override;
    void ReceiveRoundFinished(int userID, std::function<void()> onFinished) override;
    void EnableMissPenalty(float duration) override;
    bool HasTimer() const override;
    int PicturesCount() const override;
    engine::Vec2 TouchWorldPosition() const override;

    engine::Node* HintButtonTransform() const;
    void SetPictureIndexInHeader(int index, int maxPictureAmount);
    int CurrentPictureIndex() const { return _currentPictureIndex; }
    const std::vector<UIPictureHolder*>& Holders() const { return _holders; }
    // The quit question (back key, leave button).
    void AskToQuit();

    // The hint price, or "free_label" while the tutorial's free hint is offered.
    void ShowHintPrice();

  private:
    GameData* Match() const;
    // Expires with the screen: what outlives it (a medal still flying) checks it first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    void UpdateTimer();
    void RaiseCompletePictureAnimationCompleted();
    engine::RoutineHost* Host();

    Parts _parts;
    std::vector<engine::Text*> _instantiatedRewards;
    std::vector<UIPictureHolder*> _holders;
    std::vector<UIScoreElement*> _views;
    int _currentPictureIndex = 0;
    engine::TimerHandle _call;
    int _timerValue = 0;
    std::string _shownTimer;
    engine::FrameSubscription _frame;
    std::unique_ptr<engine::RoutineHost> _host;
    engine::Event<TutorialStageType>::Subscription _stageStarted, _stageEnded;
    // The round-finished handlers waiting for the last picture's animation; each leaves when it runs.
    std::list<engine::Event<>::Subscription> _roundFinished;
    // The price label's place as the template makes it; the free caption takes the coin's room too.
    engine::Vec2 _hintCostSize{}, _hintCostPosition{};
    float _hintCostFontSize = 0;
};
