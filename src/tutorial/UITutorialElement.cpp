/*
 * Ties one control of a screen to one tutorial stage. Init subscribes to the manager's stage
 * events and registers the element; from then on OnStageStarted and OnStageEnded do the work, each
 * ignoring stages other than `stageType`. A start goes through Watch, Lift and the guides; a tap
 * comes back through Trigger, which asks the manager for the next stage. The flags `_lifted`,
 * `_watching` and `_addedCanvas` record what was changed, so that it is undone once and only where
 * this element did it.
 */
#include "tutorial/UITutorialElement.h"

#include "core/Entry.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "tutorial/TutorialManager.h"
#include "ui/FitToTransformButton.h"
#include "ui/IHighlightable.h"
#include "ui/SimpleButton.h"

UITutorialElement::~UITutorialElement() {
    _manager.UnregisterElement(*this);
    Unsubscribe();
    StopWatching();
    if (_lifted && triggerButtonType == TutorialTriggerButtonType::Vanity) Lower();
}

void UITutorialElement::Unsubscribe() {
    _manager.UnregisterElement(*this);
    _started.Reset();
    _ended.Reset();
    _complete.Reset();
}

// A call on an element already set up does nothing unless `reInit` is true, and passing None keeps
// the stage from the scene data. When the whole chain is complete it returns before `_initialised`
// is set.
void UITutorialElement::Init(TutorialStageType type, bool reInit) {
    if (reInit) {
        Unsubscribe();
        _initialised = false;
    }
    if (_initialised) return;
    if (_manager.IsTutorialFullComplete()) return;
    if (type != TutorialStageType::None) stageType = type;
    _started = _manager.OnTutorialStageStarted().Subscribe([this](TutorialStageType started) {
        const auto& stage = _manager.CurrentStage();
        OnStageStarted(stage && stage->Id == started ? stage.get() : nullptr);
    });
    _ended =
        _manager.OnTutorialStageEnded().Subscribe([this](TutorialStageType ended) { OnStageEnded(ended); });
    _complete = _manager.OnTutorialFullComplete().Subscribe([this] { Unsubscribe(); });
    _manager.RegisterElement(*this);
    // Must run before OnStageStarted below, which can raise the canvas: the values kept here are
    // the ones put back at the stage's end. A canvas that Lift added is skipped, since its order
    // is not an original one. With no canvas, `_oldSortingOrder` stays -1, which OnStageEnded
    // reads as "nothing to restore".
    if (engine::Canvas* canvas = GetNode().CanvasComponent(); canvas && !_addedCanvas) {
        _oldSortingOrder = canvas->SortingOrder();
        _oldOverride = canvas->OverrideSorting();
    }
    // The start event of a stage already current has passed, so it is replayed by hand. If that
    // stage is not running yet, null is passed and the handler only logs.
    if (_manager.CurrentStageType() == stageType)
        OnStageStarted(_manager.IsCurrentStageRunning() ? _manager.CurrentStage().get() : nullptr);
    // Comes after the replay so that a highlight Lift has just switched on stays visible.
    if (engine::Node* glow = highlight.Get(); glow && !_lifted) glow->SetActive(false);
    _initialised = true;
}

UIButtonBase* UITutorialElement::WatchedButton() const {
    engine::Node* node = mainTriggerButton.Get();
    if (!node) return nullptr;
    switch (triggerButtonType) {
        case TutorialTriggerButtonType::SimpleButton:
        case TutorialTriggerButtonType::Vanity:
            return node->GetComponent<SimpleButton>();
        case TutorialTriggerButtonType::FitToTransformButton:
            return node->GetComponent<FitToTransformButton>();
        case TutorialTriggerButtonType::UIStateButton:
            return nullptr;
    }
    return nullptr;
}

// The `_watching` guard keeps a repeated stage start from subscribing again. A missing button is
// logged, except for UIStateButton, which has none by design; the caller still lifts the control
// either way.
void UITutorialElement::Watch() {
    if (_watching) return;
    UIButtonBase* button = WatchedButton();
    if (!button) {
        if (triggerButtonType != TutorialTriggerButtonType::UIStateButton)
            Entry::Log(LogErrorType::Warning,
                       "Tutorial element on " + GetNode().Name() + ": no control to watch");
        return;
    }
    _click = button->OnClickEvent.Subscribe([this] { Trigger(); });
    _watching = true;
}

void UITutorialElement::StopWatching() {
    _click.Reset();  // harmless when the button is already gone
    _watching = false;
}

// A vanity object that can be highlighted returns early, so it gets no canvas and its `highlight`
// node is left alone. One without IHighlightable falls through and is raised by canvas like other
// controls.
void UITutorialElement::Lift() {
    _lifted = true;
    if (triggerButtonType == TutorialTriggerButtonType::Vanity) {
        engine::Node* node = mainTriggerButton.Get();
        if (auto* vanity = node ? node->GetComponent<IHighlightable>() : nullptr) {
            vanity->Highlight(true, canvasSortingOrder, false);
            return;
        }
    }
    engine::Canvas* canvas = GetNode().CanvasComponent();
    if (!canvas) {
        canvas = &GetNode().AddComponent<engine::Canvas>();
        _addedCanvas = true;
    }
    canvas->SetSortingOrder(canvasSortingOrder);
    if (engine::Node* glow = highlight.Get()) glow->SetActive(true);
}

// Undoes only the vanity highlight. For other kinds it just clears the flag, because their canvas
// is put back in OnStageEnded.
void UITutorialElement::Lower() {
    _lifted = false;
    if (triggerButtonType != TutorialTriggerButtonType::Vanity) return;
    engine::Node* node = mainTriggerButton.Get();
    if (auto* vanity = node ? node->GetComponent<IHighlightable>() : nullptr)
        vanity->Highlight(false, 0, false);
}

// Clearing both references lets a later start of the stage spawn the guides again, as
// OnStageStarted creates each one only while its reference is empty.
void UITutorialElement::RemoveGuides() {
    if (engine::Node* hand = _hand.Get()) hand->Destroy();
    if (engine::Node* arrowObject = _arrow.Get()) arrowObject->Destroy();
    _hand = {};
    _arrow = {};
}

void UITutorialElement::OnStageStarted(const TutorialStage* stage) {
    if (!stage) {
        Entry::Log(LogErrorType::Debug, "cant't statrt empty tutorial stage");
        return;
    }
    if (stage->Id != stageType || !_enabled) return;
    Watch();
    Lift();
    if (stage->IsHandNeeded && !_hand) {
        engine::Scene* scene = GetNode().GetScene();
        // Both conditions must hold for the large scale: a vanity object in the world gets 100,
        // while a vanity object on the interface or an ordinary button gets 1.
        const bool inWorld =
            triggerButtonType == TutorialTriggerButtonType::Vanity && scene && scene->InWorld(GetNode());
        if (engine::Node* hand = _manager.SpawnHand(GetNode(), handOffset.x, handOffset.y,
                                                    inWorld ? WORLD_HAND_SCALE_FACTOR : 1.0f))
            _hand = hand->Ref();
    }
    if (arrow && !_arrow)
        if (engine::Node* object =
                _manager.Templates().Instantiate(TutorialManager::ARROW_TEMPLATE, GetNode())) {
            object->SetLocalPosition(arrow->offset);
            object->SetLocalRotation(arrow->rotation);
            _arrow = object->Ref();
        }
}

// Cleans up before moving on, so the next stage starts without this one's guides. For a vanity
// object Lower has already cleared `_lifted`, so OnStageEnded does not lower it a second time;
// other controls stay raised until that handler runs.
void UITutorialElement::Trigger() {
    if (triggerButtonType == TutorialTriggerButtonType::Vanity) Lower();
    StopWatching();
    RemoveGuides();
    _manager.NextTutorialStage();
}

// Does not look at `_enabled`, so an element disabled in the middle of its stage is still put
// back.
void UITutorialElement::OnStageEnded(TutorialStageType stage) {
    if (stage != stageType) return;
    if (engine::Node* glow = highlight.Get()) glow->SetActive(false);
    StopWatching();
    RemoveGuides();
    if (triggerButtonType == TutorialTriggerButtonType::Vanity && _lifted) Lower();
    _lifted = false;
    engine::Canvas* canvas = GetNode().CanvasComponent();
    if (_oldSortingOrder != -1) {
        if (canvas) {
            // With an old order of 5, a next order of 30 leaves the canvas at 30 and its override
            // flag untouched; a next order of 0 or -1 gives back 5 together with the old flag.
            canvas->SetSortingOrder(canvasNextSortingOrder > 0 ? canvasNextSortingOrder : _oldSortingOrder);
            if (canvasNextSortingOrder <= 0) canvas->SetOverrideSorting(_oldOverride);
        }
        return;
    }
    // Reached only when Init found no canvas. Resetting the flag lets the next Lift add a fresh
    // one.
    if (_addedCanvas && canvas) GetNode().RemoveComponent(*canvas);
    _addedCanvas = false;
}
