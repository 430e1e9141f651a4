#pragma once
// The tutorial manager (`Entry::Tutorial()`): the tutorial definitions, which of them the player
// has completed, the one tutorial running at a time, the queue of requests made while it runs, the
// step views, and the events the screens follow.
//
// Rules that the rest of the game relies on:
// - Init loads "TutorialDatabase" and resets everything: no tutorial running (a stage on screen
//   ends first, a stage on its way unlocks the interface), nothing queued, every tutorial
//   incomplete until the profile says otherwise (CompleteTutorial, forced). A
//   missing or damaged database is a CriticalError line and leaves no tutorials: every query then
//   answers "complete" and nothing starts.
// - StartTutorial of a running chain queues the request; of a completed tutorial starts the queue's
//   head, or else the completed tutorial's own NextTutorial (the chain is followed until a tutorial
//   that is not complete; a chain that comes back to itself stops with a CriticalError line).
//   Otherwise the tutorial becomes current and, NextTutorialDelay seconds of real time later, its
//   stage of Order 0 is requested and OnTutorialStarted is raised. A tutorial without stages ends
//   right there.
// - StartTutorialStage locks the interface and sets CurrentStageType at once; StartStageOffset
//   seconds of real time later it unlocks it, makes the stage current, shows its step view (the
//   stage's template, or the default step when that template does not exist) and raises
//   OnTutorialStageStarted. Requesting another stage before that cancels the earlier request.
// - NextTutorialStage raises OnTutorialStageEnded for the current stage and requests the next one,
//   or keeps it waiting for its trigger when the stage that ended is a Trigger stage (CurrentStage
//   keeps naming the ended stage until then); after the last stage the tutorial ends. It does
//   nothing while no tutorial is running, or while a requested stage has not yet appeared.
// - EndTutorial reports the tutorial to the server (CompleteTutorialStep, not awaited), completes it
//   (the first time every tutorial is complete in play: OnTutorialFullComplete, whose sender sends
//   "af_tutorial_completion" and the analytics tutorial-complete event once per run), raises
//   OnTutorialEnded and starts the queue's head or NextTutorial.
// - Every delay is a timer of the manager's own (real time); they die with it and with Init.
//
// The elements and trigger objects that the database places on other features' windows and popups
// are attached when those are created (UITutorialPlacements), as long as the chain is not complete.
// A step view without a button, of a stage about a control, is shown only while that control's
// screen is: a player who left that screen is never stuck under a dimming with nothing to tap.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ITutorialManager.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Node.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialDatabase.h"
#include "ui/UIInstantiated.h"

namespace engine {
class TemplateRegistry;
}
class AttributionService;
class CloudAnalytics;
class UITutorialPlacements;
class UITutorialElement;

class TutorialManager : public ITutorialManager {
  public:
    static constexpr const char* HAND_TEMPLATE = "Tutorial\\Hand";
    static constexpr const char* ARROW_TEMPLATE = "Tutorial\\Arrow";
    static constexpr const char* DEFAULT_STEP_TEMPLATE = "Tutorial\\UITutorialStep";
    static constexpr const char* COMPLETION_EVENT = "af_tutorial_completion";

    struct Platform {
        AttributionService* attribution = nullptr;  // the attribution service's rich event
        CloudAnalytics* analytics = nullptr;        // the analytics' tutorial-complete event
        // Reports an ended tutorial; empty: the server manager's CompleteTutorialStep.
        std::function<void(TutorialType)> reportComplete;
    };

    // `stepLayer` (may be null: no step views) holds the step views; `templates` builds them, the
    // hand and the arrow. Both must outlive the manager.
    TutorialManager(engine::Scheduler& scheduler, const engine::TemplateRegistry& templates,
                    engine::Node* stepLayer, Platform platform);
    TutorialManager(engine::Scheduler& scheduler, const engine::TemplateRegistry& templates,
                    engine::Node* stepLayer)
        : TutorialManager(scheduler, templates, stepLayer, Platform{nullptr, nullptr, {}}) {}
    ~TutorialManager() override;
    TutorialManager(const TutorialManager&) = delete;
    TutorialManager& operator=(const TutorialManager&) = delete;

    // --- ITutorialManager
    void Init() override;
    void CompleteTutorial(TutorialType type, bool complete, bool isForce) override;
    bool IsTutorialFullComplete() override;
    bool HaveUncompletedTutorialBeforeLeague() override;
    bool IsTutorialComplete(TutorialType type) const override;
    bool IsTutorialTypeActive(TutorialType type) const override;
    void LoadCurrentUncompletedTutorial() override;
    void LoadTutorial(TutorialType type) override;
    void StartTutorial(TutorialType type) override;
    void NextTutorialStage() override;
    void EndTutorial() override;
    void StartNextTriggeredTutorialStage(TutorialStageType type) override;
    void StartNextTriggeredTutorialStage() override;
    bool IsTutorialActive() const override { return _isTutorialActive; }
    bool IsFirstMatch() const override { return _isFirstMatch; }
    TutorialStageType CurrentStageType() const override { return _currentStageType; }
    TutorialType CurrentTutorialType() const override;
    engine::Event<TutorialStageType>& OnTutorialStageStarted() override { return _stageStarted; }
    engine::Event<TutorialStageType>& OnTutorialStageEnded() override { return _stageEnded; }
    engine::Event<TutorialType>& OnTutorialStarted() override { return _started; }
    engine::Event<TutorialType>& OnTutorialEnded() override { return _ended; }
    engine::Event<>& OnTutorialFullComplete() override { return _fullComplete; }

    // --- the manager's own
    // The tutorial of that type; an unknown type logs "Tutorial with Type {0} does not found in
    // tutorial's list!" (CriticalError) and gives null.
    std::shared_ptr<Tutorial> GetTutorial(TutorialType type);
    void StartTutorialStage(std::shared_ptr<TutorialStage> stage);
    // The stage shown last (it stays current after it ends, until the next one appears).
    const std::shared_ptr<TutorialStage>& CurrentStage() const { return _currentStage; }
    // True from the current stage's appearance until it ends.
    bool IsCurrentStageRunning() const { return _currentStage && _currentStageRunning; }
    // The stage waiting for its trigger object, or null.
    const std::shared_ptr<TutorialStage>& NextTriggeredStage() const { return _nextTriggeredStage; }
    // Set by IsTutorialFullComplete and HaveUncompletedTutorialBeforeLeague.
    const std::shared_ptr<Tutorial>& CurrentUncompletedTutorial() const { return _currentUncompleted; }
    const std::shared_ptr<Tutorial>& CurrentTutorial() const { return _currentTutorial; }
    const std::deque<TutorialType>& Queue() const { return _queue; }
    bool IsDataLoaded() const { return _dataLoaded; }
    const TutorialDatabase& Database() const { return _database; }
    const engine::TemplateRegistry& Templates() const { return _templates; }

    // The pointing hand under `parent` at (x, y), its scale divided by `scaleFactor`; null when the
    // hand cannot be built.
    engine::Node* SpawnHand(engine::Node& parent, float x, float y, float scaleFactor);

    // The elements set up for their stages (they register themselves while they listen).
    void RegisterElement(UITutorialElement& element);
    void UnregisterElement(UITutorialElement& element);
    // Whether a stage is about a control: the database places an element for it, or one is set up.
    bool StageHasControl(TutorialStageType stage) const;
    // Whether an element of that stage stands on a screen that is shown now.
    bool IsStageControlShown(TutorialStageType stage) const;

  private:
    void SendFullComplete();
    std::vector<std::shared_ptr<Tutorial>> ByOrder() const;
    // Whether `tutorial` can begin where the player stands: its first stage lifts no control, or
    // that control is on a screen that is shown.
    bool CanBeginHere(const Tutorial& tutorial) const;
    // The vanity tutorial's upgrade has been made: the house owns more than its first grade.
    static bool VanityLessonDone();
    void ShowStep(const std::shared_ptr<TutorialStage>& stage);
    void StartTutorial(TutorialType type, int depth);
    void Lock(bool locked);

    const engine::TemplateRegistry& _templates;
    engine::NodeRef _stepLayer;
    Platform _platform;
    engine::RoutineHost _host;

    TutorialDatabase _database;
    std::vector<std::shared_ptr<Tutorial>> _tutorials;  // by type, as the database lists them
    std::shared_ptr<Tutorial> _currentTutorial;
    std::shared_ptr<Tutorial> _currentUncompleted;
    std::shared_ptr<TutorialStage> _currentStage;
    std::shared_ptr<TutorialStage> _nextTriggeredStage;
    std::deque<TutorialType> _queue;
    TutorialStageType _currentStageType = TutorialStageType::None;
    bool _isTutorialActive = false;
    bool _isFirstMatch = false;
    bool _dataLoaded = false;
    bool _currentStageRunning = false;
    engine::TimerHandle _tutorialTimer;
    engine::TimerHandle _stageTimer;

    engine::Event<TutorialStageType> _stageStarted;
    engine::Event<TutorialStageType> _stageEnded;
    engine::Event<TutorialType> _started;
    engine::Event<TutorialType> _ended;
    engine::Event<> _fullComplete;
    engine::Event<>::Subscription _fullCompleteSender;
    std::vector<UITutorialElement*> _elements;
    std::unique_ptr<UITutorialPlacements> _placements;
};
