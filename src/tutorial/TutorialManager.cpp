/*
 * Runs the tutorial chain as a state machine driven by two timers. StartTutorial makes a tutorial
 * current, a first timer requests its opening stage, and a second one makes a requested stage
 * appear; NextTutorialStage ends that stage and moves on, and EndTutorial completes the tutorial
 * and starts a queued one or its successor. Events are raised in the middle of these steps, so a
 * listener can call back into the manager, and the order of assignments around each event matters.
 * Init has to run before anything can start, because it loads the definitions.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>

#include "core/Entry.h"
#include "core/IUIPopupManager.h"
#include "data/Content.h"
#include "data/IResourceManager.h"
#include "data/VanityType.h"
#include "engine/log/PlatformLog.h"
#include "engine/scene/Templates.h"
#include "platform/AttributionService.h"
#include "platform/CloudAnalytics.h"
#include "server/ServerManager.h"
#include "tutorial/TutorialNames.h"
#include "tutorial/UITutorialElement.h"
#include "tutorial/UITutorialPlacements.h"
#include "tutorial/UITutorialStep.h"
#include "ui/UIManager.h"

TutorialManager::TutorialManager(engine::Scheduler& scheduler, const engine::TemplateRegistry& templates,
                                 engine::Node* stepLayer, Platform platform)
    : _templates(templates),
      _stepLayer(stepLayer ? stepLayer->Ref() : engine::NodeRef{}),
      _platform(platform),
      _host(scheduler),
      _placements(std::make_unique<UITutorialPlacements>(*this)) {}

TutorialManager::~TutorialManager() = default;

void TutorialManager::Init() {
    _dataLoaded = false;
    // What runs stops cleanly: a stage on screen ends (its elements come down), and a stage on its
    // way gives the interface back.
    if (_stageTimer.IsAlive()) Lock(false);
    // Killed only after the test above, which needs the stage timer alive to know that its
    // callback still had to unlock the interface.
    _tutorialTimer.Kill();
    _stageTimer.Kill();
    if (_currentStage && _currentStageRunning) {
        // Cleared before the event, so a listener that calls NextTutorialStage finds the stage
        // already ended and changes nothing.
        _currentStageRunning = false;
        _stageEnded.Invoke(_currentStage->Id);
    }
    if (engine::Node* layer = _stepLayer.Get()) layer->DestroyChildren();
    // Emptied before loading, so a missing or damaged text leaves no tutorials or element
    // placements from an earlier Init.
    _database = {};
    IResourceManager* resources = Entry::Resources();
    const auto text =
        resources ? resources->GetTextResource(TutorialDatabase::RESOURCE_ID, false) : std::nullopt;
    if (!text) {
        Entry::Log(LogErrorType::CriticalError,
                   "The tutorial database is missing: the game runs without tutorials");
    } else {
        std::string error;
        if (auto db = TutorialDatabase::FromJson(*text, error))
            _database = std::move(*db);
        else
            Entry::Log(LogErrorType::CriticalError,
                       "The tutorial database is damaged (" + error + "): the game runs without tutorials");
    }
    _tutorials = _database.Tutorials;
    for (const auto& tutorial : _tutorials) tutorial->IsComplete = false;

    _queue.clear();
    _currentTutorial.reset();
    _currentUncompleted.reset();
    _currentStage.reset();
    _nextTriggeredStage.reset();
    _currentStageType = TutorialStageType::None;
    _currentStageRunning = false;
    _isTutorialActive = false;
    _isFirstMatch = false;
    _dataLoaded = true;

    // Subscribed again on every Init, but never twice.
    _fullCompleteSender = _fullComplete.Subscribe([this] { SendFullComplete(); });
}

void TutorialManager::SendFullComplete() {
    // Drops its own subscription first, so later full completions send nothing until Init
    // subscribes it again.
    _fullCompleteSender.Reset();
    if (_platform.attribution) _platform.attribution->SendEvent(COMPLETION_EVENT);
    if (_platform.analytics) _platform.analytics->LogTutorialComplete();
}

// --- queries

std::vector<std::shared_ptr<Tutorial>> TutorialManager::ByOrder() const {
    std::vector<std::shared_ptr<Tutorial>> sorted = _tutorials;
    // Sorts a copy, so _tutorials keeps the database's order. The sort is stable: tutorials with
    // equal Order stay as the database lists them, and the first uncompleted one is the same on
    // each call.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->Order < b->Order; });
    return sorted;
}

// Besides answering, this leaves the first uncompleted tutorial by Order in _currentUncompleted,
// or null when there is none. An empty list counts as complete.
bool TutorialManager::IsTutorialFullComplete() {
    _currentUncompleted.reset();
    for (const auto& tutorial : ByOrder())
        if (!tutorial->IsComplete) {
            _currentUncompleted = tutorial;
            break;
        }
    return _currentUncompleted == nullptr;
}

// Writes the same _currentUncompleted as IsTutorialFullComplete, so the later of the two calls
// decides what it names. The two league tutorials are skipped by type, not by position: an
// uncompleted tutorial with a higher Order than League still makes the answer true.
bool TutorialManager::HaveUncompletedTutorialBeforeLeague() {
    _currentUncompleted.reset();
    for (const auto& tutorial : ByOrder()) {
        if (tutorial->Type == TutorialType::League || tutorial->Type == TutorialType::LeagueRating) continue;
        if (!tutorial->IsComplete) {
            _currentUncompleted = tutorial;
            break;
        }
    }
    return _currentUncompleted != nullptr;
}

bool TutorialManager::IsTutorialComplete(TutorialType type) const {
    for (const auto& tutorial : _tutorials)
        if (tutorial->Type == type) return tutorial->IsComplete;
    // A tutorial the chain does not have can never be pending.
    return true;
}

// Looks only at _currentTutorial, which EndTutorial leaves set, so a tutorial that has ended still
// matches until another becomes current. CurrentTutorialType also asks whether one is running.
bool TutorialManager::IsTutorialTypeActive(TutorialType type) const {
    return _currentTutorial && _currentTutorial->Type == type;
}

TutorialType TutorialManager::CurrentTutorialType() const {
    return _isTutorialActive && _currentTutorial ? _currentTutorial->Type : TutorialType::None;
}

std::shared_ptr<Tutorial> TutorialManager::GetTutorial(TutorialType type) {
    for (const auto& tutorial : _tutorials)
        if (tutorial->Type == type) return tutorial;
    Entry::LogFormat(LogErrorType::CriticalError, "Tutorial with Type {0} does not found in tutorial's list!",
                     {ToString(type)});
    return nullptr;
}

// --- completion

void TutorialManager::CompleteTutorial(TutorialType type, bool complete, bool isForce) {
    for (const auto& tutorial : _tutorials)
        if (tutorial->Type == type) tutorial->IsComplete = complete;
    const bool all =
        std::all_of(_tutorials.begin(), _tutorials.end(), [](const auto& t) { return t->IsComplete; });
    // A forced call stays silent, so restoring progress from the profile does not count as
    // finishing the chain in play.
    if (all && !isForce) _fullComplete.Invoke();
}

// --- starting

void TutorialManager::LoadCurrentUncompletedTutorial() {
    // Kept in a local variable, so _currentUncompleted, which belongs to the two queries, is not
    // disturbed.
    std::shared_ptr<Tutorial> first;
    for (const auto& tutorial : ByOrder())
        if (!tutorial->IsComplete) {
            first = tutorial;
            break;
        }
    engine::PlatformLog::Info("Try to load uncompleted tutorial");
    if (!first) return;
    // A tutorial that begins on a screen the player is not on (LeagueRating begins on the league
    // screen, which League opens) is resumed by playing the tutorial that leads to it again: the
    // chain then arrives at it with its screen open. The replayed one is reported again when it
    // ends (the server keeps one entry per tutorial).
    std::shared_ptr<Tutorial> resumed = first;
    // Walks the NextTutorial links backwards until a tutorial can begin here. With the league
    // screen closed, LeagueRating fails the test and League, which leads to it, is tried next. The
    // guard allows one step per tutorial at most, so a circular chain cannot keep the loop going.
    for (std::size_t guard = 0; guard < _tutorials.size() && !CanBeginHere(*resumed); ++guard) {
        std::shared_ptr<Tutorial> before;
        // When several tutorials lead to this one, the last in the list wins. One that names
        // itself as its next is not taken as its own predecessor.
        for (const auto& tutorial : _tutorials)
            if (tutorial->NextTutorial == resumed->Type && tutorial != resumed) before = tutorial;
        // Nothing leads here, so the search stops and this tutorial is started although its
        // control is not shown.
        if (!before) break;
        resumed = before;
    }
    if (resumed != first) {
        engine::PlatformLog::Warning("Tutorial " + ToString(first->Type) +
                                     " begins on a screen that is not open: " + ToString(resumed->Type) +
                                     " is played again to lead to it");
        // StartTutorial passes over completed tutorials, so the replay can start only with this
        // flag cleared.
        resumed->IsComplete = false;
    }
    engine::PlatformLog::Warning("Load uncompleted tutorial " + ToString(resumed->Type));
    LoadTutorial(resumed->Type);
}

bool TutorialManager::VanityLessonDone() {
    ::Content* content = Entry::Content();
    if (!content) return false;
    const auto house = content->GetVanity(static_cast<std::int32_t>(VanityType::House));
    if (!house || !house->Grades) return false;
    int owned = 0;
    // An owned grade adds 1 and a null or unowned one adds 0. Grades of owned, owned and not owned
    // give 2, which counts as upgraded; the first grade alone gives 1 and does not.
    for (const auto& grade : *house->Grades) owned += grade && grade->IsOwned;
    return owned > 1;
}

bool TutorialManager::CanBeginHere(const Tutorial& tutorial) const {
    const auto first = tutorial.StageWithOrder(0);
    // Without a first stage, or with one that is about no control, there is no screen to wait for.
    if (!first || !StageHasControl(first->Id)) return true;
    return IsStageControlShown(first->Id);
}

void TutorialManager::LoadTutorial(TutorialType type) {
    switch (type) {
        case TutorialType::League: {
            ::Content* content = Entry::Content();
            const auto& profile = content ? content->Profile : nullptr;
            // Without a current league the request is dropped, not queued, and the popups stay as
            // they are.
            if (!profile || !profile->League || !profile->League->Current) return;
            if (IUIPopupManager* popups = Entry::Popups()) popups->HideAll();
            StartTutorial(type);
            return;
        }
        case TutorialType::FirstMatch:
            // Set before the start, so the flag already holds during the tutorial's start delay.
            // EndTutorial clears it.
            _isFirstMatch = true;
            StartTutorial(type);
            return;
        case TutorialType::Vanity:
            // The lesson is the house's first upgrade. A player who made it and left before the
            // tutorial ended cannot make it again (the next grade costs more stars than the
            // lesson gives): the tutorial counts as done and the chain goes on.
            if (VanityLessonDone()) {
                if (std::shared_ptr<Tutorial> tutorial = GetTutorial(type);
                    tutorial && !tutorial->IsComplete) {
                    engine::PlatformLog::Warning(
                        "The house is upgraded already: the vanity tutorial is skipped");
                    // With the queue empty, EndTutorial goes on to this tutorial's own successor
                    // instead of an older request.
                    _queue.clear();
                    // Makes the tutorial current without starting it, because EndTutorial works on
                    // _currentTutorial. It is then reported, completed and followed by its
                    // successor just like one that was played.
                    _isTutorialActive = true;
                    _currentTutorial = tutorial;
                    EndTutorial();
                    return;
                }
            }
            StartTutorial(type);
            return;
        default:
            StartTutorial(type);
            return;
    }
}

void TutorialManager::StartTutorial(TutorialType type) {
    StartTutorial(type, 0);
}

// Starts, queues or passes over the tutorial. `depth` counts the completed tutorials passed over
// so far in one request, each by a recursive call.
void TutorialManager::StartTutorial(TutorialType type, int depth) {
    engine::PlatformLog::Info("Start tutorial type = " + ToString(type));
    std::shared_ptr<Tutorial> tutorial = GetTutorial(type);
    if (!tutorial) return;
    if (tutorial->IsComplete) {
        TutorialType next = TutorialType::None;
        // A waiting request takes precedence over the completed tutorial's successor.
        if (!_queue.empty()) {
            next = _queue.front();
            _queue.pop_front();
        } else {
            next = tutorial->NextTutorial;
        }
        if (next == TutorialType::None) return;
        // Stops a ring of completed tutorials. With four tutorials and an empty queue the call at
        // depth 5 ends here, after more steps than a chain without a ring can need.
        if (depth > static_cast<int>(_tutorials.size() + _queue.size())) {
            Entry::LogFormat(LogErrorType::CriticalError,
                             "The tutorial chain comes back to {0}: nothing is started", {ToString(next)});
            return;
        }
        StartTutorial(next, depth + 1);
        return;
    }
    // Completed tutorials were handled above, so only uncompleted ones are queued. The running
    // tutorial can be queued too if it is requested again; by the time EndTutorial takes that
    // entry it is complete, and it is passed over.
    if (_isTutorialActive) {
        _queue.push_back(type);
        return;
    }
    // Set before the delay, so requests made while the timer runs are queued and do not replace
    // this tutorial.
    _isTutorialActive = true;
    _currentTutorial = tutorial;
    _tutorialTimer.Kill();
    _tutorialTimer = _host.Delay(
        tutorial->NextTutorialDelay,
        [this, tutorial] {
            // Cleared first, so NextTutorialStage does not take this timer for one still pending
            // when a listener below calls it.
            _tutorialTimer = {};
            if (_currentTutorial != tutorial) return;
            if (auto first = tutorial->StageWithOrder(0)) StartTutorialStage(first);
            // Raised after the first stage was requested, so listeners already see its id in
            // CurrentStageType.
            _started.Invoke(tutorial->Type);
            // Checked again because a listener of the event above may have ended this tutorial or
            // started another.
            if (tutorial->Stages.empty() && _currentTutorial == tutorial && _isTutorialActive) EndTutorial();
        },
        engine::TimeStream::Real);
}

void TutorialManager::Lock(bool locked) {
    if (UIManager* ui = Entry::UI()) ui->Lock(locked);
}

void TutorialManager::StartTutorialStage(std::shared_ptr<TutorialStage> stage) {
    if (!stage) return;
    Lock(true);
    // Names the requested stage at once, while _currentStage keeps the earlier stage until the
    // timer fires.
    _currentStageType = stage->Id;
    _stageTimer.Kill();
    _stageTimer = _host.Delay(
        stage->StartStageOffset,
        [this, stage] {
            _stageTimer = {};
            Lock(false);
            // The stage is made current before its view is built and the event raised, so the step
            // view and the listeners both find it current and running.
            _currentStage = stage;
            _currentStageRunning = true;
            ShowStep(stage);
            _stageStarted.Invoke(stage->Id);
        },
        engine::TimeStream::Real);
}

void TutorialManager::ShowStep(const std::shared_ptr<TutorialStage>& stage) {
    engine::Node* layer = _stepLayer.Get();
    if (!layer) return;
    std::string path = stage->StepTemplate;
    if (!_templates.Contains(path)) {
        Entry::LogFormat(LogErrorType::NotCriticalError,
                         "Tutorial stage {0}: no step template \"{1}\", the default step is shown",
                         {ToString(stage->Id), path});
        path = DEFAULT_STEP_TEMPLATE;
    }
    engine::Node* view = _templates.Instantiate(path, *layer);
    auto* step = view ? view->GetComponent<UITutorialStep>() : nullptr;
    // A view without its step component is removed at once, so it cannot stay on the layer
    // unmanaged. The stage still runs, only without a view.
    if (!step) {
        if (view) view->Destroy();
        Entry::LogFormat(LogErrorType::NotCriticalError, "Tutorial stage {0}: its step view cannot be built",
                         {ToString(stage->Id)});
        return;
    }
    step->Init(*stage, *this);
}

// --- advancing

void TutorialManager::NextTutorialStage() {
    if (!_currentTutorial || !_isTutorialActive) return;
    // A stage (or the tutorial's first one) is on its way: the stage before it has already ended.
    if (_stageTimer.IsAlive() || _tutorialTimer.IsAlive()) return;
    // A stage ends once: a stage that has ended and waits for its trigger stays current, and a
    // second call for it (two triggers of one popup, say) must neither end it again nor end the
    // tutorial.
    if (_currentStage && !_currentStageRunning) return;
    if (_currentStage) {
        // Holds the stage by a pointer of its own, since a listener of the event may change
        // _currentStage.
        const std::shared_ptr<TutorialStage> ended = _currentStage;
        // Cleared before the event, so a nested call from a listener returns at the check above
        // and the stage does not end twice.
        _currentStageRunning = false;
        _stageEnded.Invoke(ended->Id);
        // Stages are found by number, so a gap ends the tutorial: with Orders 0, 1 and 3, it ends
        // after 1.
        if (auto next = _currentTutorial->StageWithOrder(ended->Order + 1)) {
            // After a Trigger stage the next one is only stored. No timer runs and the tutorial
            // stays active until StartNextTriggeredTutorialStage takes it.
            if (ended->CompleteType != TutorialStageCompleteType::Trigger)
                StartTutorialStage(next);
            else
                _nextTriggeredStage = next;
            return;
        }
    }
    EndTutorial();
}

void TutorialManager::EndTutorial() {
    if (!_currentTutorial) return;
    // Needed to the end of the method, while listeners and StartTutorial may put another tutorial
    // in _currentTutorial.
    const std::shared_ptr<Tutorial> tutorial = _currentTutorial;
    // Cleared before the events, so a tutorial started by a listener begins at once; the one
    // requested at the end of this method is then queued behind it.
    _isTutorialActive = false;
    _currentStageRunning = false;
    _nextTriggeredStage.reset();
    _tutorialTimer.Kill();
    _stageTimer.Kill();
    if (_platform.reportComplete)
        _platform.reportComplete(tutorial->Type);
    else if (ServerManager* server = Entry::Server())
        server->CompleteTutorialStep(static_cast<std::int32_t>(tutorial->Type), {});
    // Completed before anything else is started, so a queued repeat of this tutorial is passed
    // over and not played again.
    CompleteTutorial(tutorial->Type, true, false);
    _ended.Invoke(tutorial->Type);
    // Cleared after the event, so its listeners can still see that the first match was being
    // played.
    if (tutorial->Type == TutorialType::FirstMatch) _isFirstMatch = false;
    // A queued request replaces the successor, which is not queued in its turn. If A leads to B
    // and C is waiting, C starts now and B needs another link or request.
    if (!_queue.empty()) {
        const TutorialType next = _queue.front();
        _queue.pop_front();
        StartTutorial(next);
    } else if (tutorial->NextTutorial != TutorialType::None) {
        StartTutorial(tutorial->NextTutorial);
    }
}

void TutorialManager::StartNextTriggeredTutorialStage(TutorialStageType type) {
    // A trigger for a different stage is ignored and leaves the waiting one in place.
    if (!_nextTriggeredStage || _nextTriggeredStage->Id != type) return;
    StartNextTriggeredTutorialStage();
}

void TutorialManager::StartNextTriggeredTutorialStage() {
    if (!_nextTriggeredStage) return;
    // Taken out of the member before it starts, so a second trigger finds nothing waiting.
    std::shared_ptr<TutorialStage> stage = std::move(_nextTriggeredStage);
    _nextTriggeredStage.reset();
    StartTutorialStage(std::move(stage));
}

// --- the hand

engine::Node* TutorialManager::SpawnHand(engine::Node& parent, float x, float y, float scaleFactor) {
    engine::Node* hand = _templates.Instantiate(HAND_TEMPLATE, parent);
    if (!hand) return nullptr;
    hand->SetLocalPosition(engine::Vec2{x, y});
    // A factor of 0 counts as 1, which avoids dividing by zero. A hand of scale 1 with a factor of
    // 2 gets 0.5, so under a parent drawn twice as large it keeps its normal size.
    const float factor = scaleFactor != 0 ? scaleFactor : 1.0f;
    hand->SetLocalScale(hand->LocalScale() / factor);
    return hand;
}

// --- the elements

void TutorialManager::RegisterElement(UITutorialElement& element) {
    // Each element is listed once, however often it registers. The list does not own its elements,
    // so each must unregister before it is destroyed.
    if (std::find(_elements.begin(), _elements.end(), &element) == _elements.end())
        _elements.push_back(&element);
}

void TutorialManager::UnregisterElement(UITutorialElement& element) {
    std::erase(_elements, &element);
}

bool TutorialManager::StageHasControl(TutorialStageType stage) const {
    // A placement counts even while its screen does not exist. This lets CanBeginHere tell a
    // control that is not on screen from a stage that has none.
    for (const auto& placement : _database.Elements)
        if (placement.Stage == stage) return true;
    return std::any_of(_elements.begin(), _elements.end(),
                       [stage](auto* e) { return e->stageType == stage; });
}

bool TutorialManager::IsStageControlShown(TutorialStageType stage) const {
    return std::any_of(_elements.begin(), _elements.end(), [stage](auto* e) {
        const engine::Node& node = e->GetNode();
        // Being active in the hierarchy also rules out controls under a hidden parent. A node
        // waiting for its destruction counts as gone, even if it is still active.
        return e->stageType == stage && node.ActiveInHierarchy() && !node.PendingDestroy();
    });
}
