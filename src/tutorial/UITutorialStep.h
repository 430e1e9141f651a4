#pragma once
// The step view of a stage: a text panel, with or without a button, usually over a dimming overlay
// (the templates of TutorialTemplates.h). Init(stage) hides the view while it is set up, shows the
// localized text of the stage's first key (following language changes), wires the button — a tap
// plays "tap_click" and, for a Step stage, ends the stage and destroys the view — and fades the view
// in. The view destroys itself when its stage ends; a destroyed view leaves no subscription behind.
//
// A view without a button whose stage is about a control (TutorialManager::StageHasControl) shows
// only while that control's screen is shown, checked every CHECK_INTERVAL seconds of real time: the
// player who left that screen (a match started meanwhile) plays on, and the view comes back with
// the screen.
//
// The panel stands at the stage's PanelY, except in a window wider than tall for the first match's
// stages that the player reads while finding (FirstMatch_1 to FirstMatch_3): there the match's
// pictures stand side by side over the middle of the screen with a free strip below them, and the
// panel stands in that strip (LANDSCAPE_FINDING_PANEL_Y), clear of the pictures.

#include <memory>
#include <string>

#include "core/TutorialStageType.h"
#include "engine/event/Event.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
class CanvasGroup;
}  // namespace engine
class SimpleButton;
class TutorialManager;
struct TutorialStage;

class UITutorialStep : public engine::Component {
  public:
    static constexpr double FADE_TIME = 0.2;
    static constexpr double CHECK_INTERVAL = 0.1;
    static constexpr float LANDSCAPE_FINDING_PANEL_Y = 0.08f;

    // Set by the template's builder; each may be null.
    void Setup(engine::Text* text, SimpleButton* button, engine::CanvasGroup* group);
    void Init(const TutorialStage& stage, TutorialManager& manager);
    // False while the view waits for its control's screen.
    bool IsShown() const;

    TutorialStageType Stage() const { return _stage; }
    const std::string& CurrentLocalizationKey() const { return _key; }
    engine::Text* Text() const { return _text; }
    SimpleButton* Button() const { return _button; }

  private:
    void Close();
    void FollowControl();

    engine::Text* _text = nullptr;
    SimpleButton* _button = nullptr;
    engine::CanvasGroup* _group = nullptr;
    TutorialStageType _stage = TutorialStageType::None;
    std::string _key;
    TutorialManager* _manager = nullptr;
    engine::Event<TutorialStageType>::Subscription _ended;
    std::unique_ptr<engine::RoutineHost> _host;
    engine::TimerHandle _follow;
};
