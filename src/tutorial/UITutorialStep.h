#pragma once
// The step view of a stage: a text panel, with or without a button, usually over a dimming overlay
// (the templates of TutorialTemplates.h). Init(stage) hides the view while it is set up, shows the
// localized text of the stage's first key (following language changes), wires the button — a tap
// plays "tap_click" and, for a Step stage, ends the stage and destroys the view — and fades the view
// in. The view destroys itself when its stage ends; a destroyed view leaves no subscription behind.

#include <string>

#include "core/TutorialEvent.h"
#include "core/TutorialStageType.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
class CanvasGroup;
}  // namespace engine
class SimpleButton;
class ITutorialManager;
struct TutorialStage;

class UITutorialStep : public engine::Component {
  public:
    static constexpr double FADE_TIME = 0.2;

    // Set by the template's builder; each may be null.
    void Setup(engine::Text* text, SimpleButton* button, engine::CanvasGroup* group);
    void Init(const TutorialStage& stage, ITutorialManager& manager);

    TutorialStageType Stage() const { return _stage; }
    const std::string& CurrentLocalizationKey() const { return _key; }
    engine::Text* Text() const { return _text; }
    SimpleButton* Button() const { return _button; }

  private:
    void Close();

    engine::Text* _text = nullptr;
    SimpleButton* _button = nullptr;
    engine::CanvasGroup* _group = nullptr;
    TutorialStageType _stage = TutorialStageType::None;
    std::string _key;
    TutorialEvent<TutorialStageType>::Subscription _ended;
};
