#pragma once
// A tutorial element: sits on one control of a screen and belongs to one stage. While that stage
// runs it lifts the control above the tutorial's dimming overlay (a vanity object of the map is
// highlighted instead), shows its highlight, can add the pointing hand and a bouncing arrow, and
// ends the stage when the player taps the control.
//
// - Init(type, reInit) sets it up once (again with reInit): nothing once every tutorial is
//   complete; `type` other than None replaces the stage. If the element's stage is running when it
//   is set up (the element appeared while its stage was on), it lifts itself at once.
// - Stage started (its own stage, while enabled): watches the control's click (SimpleButton,
//   Vanity, FitToTransformButton), lifts it (a vanity object by `canvasSortingOrder` and without
//   shadow; anything else gets a drawing layer of its own, or its existing one, at that order — the
//   layer's order is also what touches are sorted by), shows the highlight and, for a stage with
//   IsHandNeeded, spawns the hand at `handOffset`. The hand's scale factor is 100 for a vanity
//   object that stands in the world (measured in world units) and 1 on the interface.
// - Tap on the watched control: lowers a vanity object, stops watching, removes the hand and the
//   arrow and ends the stage (NextTutorialStage).
// - Stage ended (its own stage): hides the highlight, stops watching, removes the hand and the
//   arrow; a drawing layer that existed before takes `canvasNextSortingOrder` when that is above 0
//   and its old order otherwise; one that was added is removed; a vanity object is lowered.
// - After the whole chain is complete the element no longer listens. Destroying it stops every
//   subscription and lowers a vanity object it lifted.

#include <optional>

#include "core/TutorialStageType.h"
#include "engine/event/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "tutorial/TutorialTriggerButtonType.h"

namespace engine {
class Canvas;
}
class TutorialManager;
class UIButtonBase;
struct TutorialStage;

class UITutorialElement : public engine::Component {
  public:
    static constexpr float WORLD_HAND_SCALE_FACTOR = 100;

    struct Arrow {
        engine::Vec2 offset;
        float rotation = 0;  // degrees; 0 points down at the control
    };

    explicit UITutorialElement(TutorialManager& manager) : _manager(manager) {}
    ~UITutorialElement() override;

    // --- scene data
    engine::NodeRef highlight;
    TutorialStageType stageType = TutorialStageType::None;
    int canvasSortingOrder = 0;
    int canvasNextSortingOrder = -1;
    TutorialTriggerButtonType triggerButtonType = TutorialTriggerButtonType::UIStateButton;
    engine::NodeRef mainTriggerButton;
    engine::Vec2 handOffset;
    std::optional<Arrow> arrow;

    void Init(TutorialStageType type, bool reInit);
    // Whether the element reacts to its stage (not the component's own enabled state).
    void Enabled(bool enable) { _enabled = enable; }
    using engine::Component::Enabled;
    bool IsEnabled() const { return _enabled; }

    bool IsInitialised() const { return _initialised; }
    bool IsLifted() const { return _lifted; }
    int OldSortingOrder() const { return _oldSortingOrder; }
    engine::Node* Hand() const { return _hand.Get(); }
    engine::Node* ArrowObject() const { return _arrow.Get(); }
    bool IsListening() const { return _started.Active(); }

    // The handlers (the manager's events call them; public for the screens' own use).
    void OnStageStarted(const TutorialStage* stage);
    void OnStageEnded(TutorialStageType stage);
    void Trigger();

  private:
    UIButtonBase* WatchedButton() const;
    void Watch();
    void StopWatching();
    void Lift();
    void Lower();
    void RemoveGuides();
    void Unsubscribe();

    TutorialManager& _manager;
    bool _enabled = true;
    bool _initialised = false;
    bool _lifted = false;
    bool _addedCanvas = false;
    int _oldSortingOrder = -1;
    bool _oldOverride = false;
    engine::NodeRef _hand;
    engine::NodeRef _arrow;
    engine::Event<>::Subscription _click;
    bool _watching = false;
    engine::Event<TutorialStageType>::Subscription _started;
    engine::Event<TutorialStageType>::Subscription _ended;
    engine::Event<>::Subscription _complete;
};
