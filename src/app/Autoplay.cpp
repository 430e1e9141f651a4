#include "app/Autoplay.h"

#include <algorithm>
#include <vector>

#include "collection/UIMainScreen.h"
#include "collection/UIMainScreenController.h"
#include "core/Entry.h"
#include "core/IGameplayManager.h"
#include "core/ITutorialManager.h"
#include "core/LogErrorType.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/PolygonShape.h"
#include "match/GameData.h"
#include "match/UIDifference.h"
#include "match/UIDuelPopup.h"
#include "match/UIGameResultPopup.h"
#include "match/UIPenaltyPopup.h"
#include "match/UIPicture.h"
#include "match/UIPictureHolder.h"
#include "match/UIPictureZoom.h"
#include "tutorial/TutorialNames.h"
#include "tutorial/TutorialTriggerButtonType.h"
#include "tutorial/UITutorialElement.h"
#include "tutorial/UITutorialStep.h"
#include "ui/ILoadingScreen.h"
#include "ui/SimpleButton.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UIWaitPopup.h"

// missRate is clamped because it is later used as a probability: 1.5 becomes 1, and -0.2 becomes
// 0.
Autoplay::Autoplay(engine::Runtime& runtime, engine::InputSystem& input, double pace, double missRate,
                   std::uint32_t seed)
    : _input(input), _pace(pace), _missRate(std::clamp(missRate, 0.0, 1.0)), _random(seed) {
    // The callback uses this, so its subscription is held in _frame, the last member declared and
    // therefore the first destroyed.
    _frame =
        runtime.Loop().On(engine::FramePhase::Update, [this](const engine::FrameContext& f) { OnFrame(f); });
}

double Autoplay::DrawPause() {
    // The pace must be above zero, since the distribution needs a positive deviation. A pace of
    // 1.5 gives a deviation of 0.5, and a draw of 0.1 is raised to MIN_PAUSE, 0.4.
    std::normal_distribution<double> pause(_pace, _pace / 3);
    return std::max(MIN_PAUSE, pause(_random));
}

void Autoplay::TapReference(engine::Vec2 reference) {
    _input.InjectTap(_input.ReferenceToScreen(reference));
    ++_taps;
    _lastProgress = _now;
}

void Autoplay::TapNode(engine::Node& node) {
    // The middle of the control, as a finger taps it (its pivot may be a corner, which a scaled
    // layout can put just outside it).
    TapReference(node.WorldRect().Center());
}

namespace {

// "FirstMatch_0_1 (990)": the name and the id, so logs read both ways.
std::string StageName(TutorialStageType stage) {
    return ToString(stage) + " (" + std::to_string(static_cast<int>(stage)) + ")";
}
std::string TutorialName(TutorialType type) {
    return ToString(type) + " (" + std::to_string(static_cast<int>(type)) + ")";
}

}  // namespace

void Autoplay::OnFrame(const engine::FrameContext& frame) {
    // Stored first, because the tutorial callbacks and the taps below stamp _lastProgress with it.
    _now = frame.realTime;
    WatchTutorial();
    if (_now >= _nextAction && Act()) _nextAction = _now + DrawPause();
    ITutorialManager* tutorial = Entry::Tutorial();
    if (!tutorial || !tutorial->IsTutorialActive() || _stuck) return;
    if (_now - _lastProgress < STUCK_AFTER) return;
    // Never cleared again, so the error is logged once. With the last progress at 100 s it is
    // raised from 145 s on.
    _stuck = true;
    Entry::LogFormat(LogErrorType::CriticalError,
                     "Autoplay is stuck: tutorial {0} at stage {1} has offered nothing to do for {2} s",
                     {TutorialName(tutorial->CurrentTutorialType()), StageName(tutorial->CurrentStageType()),
                      std::to_string(static_cast<int>(STUCK_AFTER))});
}

// Every move of the tutorial counts as progress: a stage that starts or ends, another tutorial.
void Autoplay::WatchTutorial() {
    ITutorialManager* tutorial = Entry::Tutorial();
    if (tutorial != _watched) {
        _watched = tutorial;
        _stageStarted.Reset();
        _stageEnded.Reset();
        if (tutorial) {
            _stageStarted = tutorial->OnTutorialStageStarted().Subscribe([this](TutorialStageType stage) {
                Entry::LogFormat(LogErrorType::Info, "Tutorial stage {0} started", {StageName(stage)});
                _lastProgress = _now;
                _shownStage = stage;
            });
            _stageEnded = tutorial->OnTutorialStageEnded().Subscribe([this](TutorialStageType stage) {
                Entry::LogFormat(LogErrorType::Info, "Tutorial stage {0} ended", {StageName(stage)});
                _lastProgress = _now;
            });
        }
    }
    const bool active = tutorial && tutorial->IsTutorialActive();
    const TutorialType type = tutorial ? tutorial->CurrentTutorialType() : TutorialType::None;
    const TutorialStageType stage = tutorial ? tutorial->CurrentStageType() : TutorialStageType::None;
    if (!active || active != _seenActive || type != _seenTutorial || stage != _seenStage)
        _lastProgress = _now;
    _seenActive = active;
    _seenTutorial = type;
    _seenStage = stage;
}

// What a player would tap now: the button of the stage's step view, or the control a tutorial
// element of the stage has lifted. A stage that lifts something without a control to tap (the
// pictures of the first match) offers nothing here; the player plays on.
engine::Node* Autoplay::TutorialTarget(ITutorialManager& tutorial) {
    UIManager* ui = Entry::UI();
    if (!ui) return nullptr;
    // Climbs to the top of the tree, so that steps and elements outside the UI manager's own
    // branch are found too.
    engine::Node* root = &ui->GetNode();
    while (root->Parent()) root = root->Parent();
    const TutorialStageType stage = tutorial.CurrentStageType();
    // Step views are searched before lifted elements, so a visible step button wins when a stage
    // has both.
    for (UITutorialStep* step : root->GetComponentsInChildren<UITutorialStep>()) {
        if (step->Stage() != stage || !step->GetNode().ActiveInHierarchy()) continue;
        if (SimpleButton* button = step->Button(); button && button->GetNode().ActiveInHierarchy())
            return &button->GetNode();
    }
    for (UITutorialElement* element : root->GetComponentsInChildren<UITutorialElement>()) {
        if (element->stageType != stage || !element->IsLifted() ||
            element->triggerButtonType == TutorialTriggerButtonType::UIStateButton)
            continue;
        // An unset or hidden control is passed over, and the remaining elements are still tried.
        engine::Node* control = element->mainTriggerButton.Get();
        if (control && control->ActiveInHierarchy()) return control;
    }
    return nullptr;
}

bool Autoplay::ActOnTutorial(ITutorialManager& tutorial) {
    engine::Node* target = TutorialTarget(tutorial);
    // False lets Act go on to the popups and the match, which is how a stage without a control
    // gets played.
    if (!target) return false;
    Entry::LogFormat(LogErrorType::Info, "Autoplay taps {0} for tutorial stage {1}",
                     {target->Name(), StageName(tutorial.CurrentStageType())});
    TapNode(*target);
    _nextAction = _now + POPUP_PAUSE;
    return true;
}

bool Autoplay::Act() {
    UIManager* ui = Entry::UI();
    if (!ui || ui->IsLocked()) return false;
    ITutorialManager* tutorial = Entry::Tutorial();
    const bool tutorialRuns = tutorial && tutorial->IsTutorialActive();
    if (tutorialRuns && _shownStage != TutorialStageType::None && _backTriedAt != _shownStage) {
        // An impatient player tries the back key once on every stage; a tutorial does not let it out.
        _backTriedAt = _shownStage;
        Entry::LogFormat(LogErrorType::Info, "Autoplay presses the back key at tutorial stage {0}",
                         {StageName(_shownStage)});
        _input.InjectKeyDown(engine::Key::Back);
        _input.InjectKeyUp(engine::Key::Back);
        _nextAction = _now + POPUP_PAUSE;
        return false;
    }
    if (tutorialRuns && ActOnTutorial(*tutorial)) return false;
    for (UIBasePopup* popup : ui->PopupManager().CurrentPopups()) {
        if (!popup->GetNode().ActiveInHierarchy()) continue;
        if (dynamic_cast<UIDuelPopup*>(popup)) return false;  // it starts the match by itself
        if (auto* penalty = dynamic_cast<UIPenaltyPopup*>(popup)) {
            if (penalty->IsPaying() || !penalty->ConfirmButton()) return false;
            TapNode(penalty->ConfirmButton()->GetNode());
            _nextAction = _now + POPUP_PAUSE;
            return false;
        }
        if (auto* result = dynamic_cast<UIGameResultPopup*>(popup)) {
            SimpleButton* next = result->Layout().continueButton;
            if (!result->IsFinished() || !next || !next->GetNode().ActiveInHierarchy()) return false;
            SimpleButton* close = result->Layout().closeButton;
            if (_results % 2 == 1 && (!close || !close->GetNode().ActiveInHierarchy())) return false;
            TapNode(_results % 2 == 1 ? close->GetNode() : next->GetNode());
            ++_results;
            _nextAction = _now + POPUP_PAUSE;
            return false;
        }
        if (auto* wait = dynamic_cast<UIWaitPopup*>(popup)) {
            if (auto* buy = wait->GetNode().FindComponent<SimpleButton>("Body/Buy")) TapNode(buy->GetNode());
            _nextAction = _now + POPUP_PAUSE;
            return false;
        }
        // A popup the tutorial opened or leads through is the tutorial's.
        if (tutorialRuns) return false;
        // Any other popup (the quests or the shop handing out a reward at the main screen, a notice):
        // the player reads it and closes it, as the back key does.
        popup->Close();
        _nextAction = _now + POPUP_PAUSE;
        return false;
    }

    IGameplayManager* game = Entry::Game();
    ::DynamicData* live = Entry::DynamicData();
    GameData* match = live ? live->GameData.get() : nullptr;
    if (game && game->IsActive() && match && !match->GameCompleted) {
        auto* holder = dynamic_cast<UIPictureHolder*>(match->UICurrentPicture);
        if (!holder || !holder->InProgress() || !holder->GetNode().ActiveInHierarchy()) return false;
        UIPicture* copies[] = {holder->PictureWithDifferences(), holder->PictureWithoutDifferences()};
        UIPicture* copy = copies[std::uniform_int_distribution<int>(0, 1)(_random)];
        if (!copy) return false;
        std::vector<UIDifference*> open;
        for (UIDifference* d : copy->Differences())
            if (!d->WasFounded) open.push_back(d);
        if (open.empty()) return false;
        // The frame that clips the copy: at a zoom only what lies inside it can be tapped.
        const engine::Node* frame = nullptr;
        for (const engine::Node* n = copy->GetNode().Parent(); n && !frame; n = n->Parent())
            if (n->MaskComponent()) frame = n;
        auto inView = [frame](engine::Vec2 world) { return !frame || frame->WorldRect().Contains(world); };
        if (std::bernoulli_distribution(_missRate)(_random) && copy->MissReceiver()) {
            // A point of the copy outside every area.
            engine::Node& image = copy->MissReceiver()->GetNode();
            const engine::Rect rect = image.LocalRect();
            std::uniform_real_distribution<float> x(rect.x + 10, rect.x + rect.w - 10);
            std::uniform_real_distribution<float> y(rect.y + 10, rect.y + rect.h - 10);
            for (int attempt = 0; attempt < 20; ++attempt) {
                const engine::Vec2 world = image.LocalToWorld({x(_random), y(_random)});
                bool inside = false;
                for (UIDifference* d : copy->Differences())
                    if (auto* shape = d->GetNode().ShapeComponent(); shape && shape->ContainsWorld(world))
                        inside = true;
                if (inside || !inView(world)) continue;
                TapReference(world);
                ++_misses;
                return true;
            }
        }
        UIDifference* target = open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(_random)];
        const engine::Vec2 at = target->GetNode().LocalToWorld({0, 0});
        if (UIPictureZoom* zoom = holder->Zoom(); zoom && frame) {
            // Zoomed in with the difference out of view: the wheel back out, over the copy.
            if (zoom->Zoom() > UIPictureZoom::MIN_ZOOM && !inView(at)) {
                _input.InjectScroll(_input.ReferenceToScreen(frame->WorldRect().Center()), {0, -20});
                return true;
            }
            // Now and then a closer look first: the wheel over the difference, which keeps it under
            // the pointer for the tap that follows.
            if (!tutorialRuns && zoom->Zoom() < UIPictureZoom::MAX_ZOOM &&
                std::bernoulli_distribution(ZOOM_RATE)(_random)) {
                _input.InjectScroll(_input.ReferenceToScreen(at), {0, 2});
                return true;
            }
        }
        TapNode(target->GetNode());
        return true;
    }

    // While a tutorial runs, it says when to play.
    if (game && !game->IsActive() && !tutorialRuns) {
        auto* controller = ui->Controller<UIMainScreenController>();
        auto* screen =
            controller && controller->IsShow() ? dynamic_cast<UIMainScreen*>(controller->Window()) : nullptr;
        const bool curtain = ui->LoadingScreen() && ui->LoadingScreen()->IsShown();
        if (screen && screen->PlayButton() && ui->CurrentController() == controller &&
            screen->GetNode().ActiveInHierarchy() && !curtain) {
            TapNode(screen->PlayButton()->GetNode());
            _nextAction = _now + 3 * POPUP_PAUSE;
            return false;
        }
    }
    return false;
}
