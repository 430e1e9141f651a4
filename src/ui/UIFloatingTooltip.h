#pragma once
// A floating text: a background with a text that appears (scale 1, fade in over a fifth of its
// life), rises DISTANCE units over its life time, and after 0.8 of its life fades out and destroys
// itself. A background wider than MAX_WIDTH_FACTOR of the screen breaks the text into lines first.

#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "ui/IToolTip.h"

namespace engine {
class Image;
class Text;
class CanvasGroup;
}  // namespace engine

class UIFloatingTooltip : public engine::Component, public IToolTip {
  public:
    static constexpr float DISTANCE = 250;
    static constexpr float PADDING = 20;
    static constexpr float MAX_WIDTH_FACTOR = 0.8f;

    // The text with line breaks for a background `width` wide on a screen `screenWidth` wide: the
    // words are split into ceil(width / (0.8 * screenWidth)) lines of words.size() / n words, a
    // line break standing as an item of its own between them, all joined with single spaces.
    static std::string BreakIntoLines(const std::string& text, float width, float screenWidth);

    void Setup(engine::Image* background, engine::Text* mainText, engine::CanvasGroup* fadeGroup);
    void Init(const std::string& text, float lifeTime);
    void Show() override;

    bool IsShown() const { return _shown; }
    float LifeTime() const { return _lifeTime; }
    engine::Image* Background() const { return _background; }
    engine::Text* MainText() const { return _mainText; }

  private:
    engine::Routine ShowRoutine();
    void SizeBackground();
    float ScreenWidth() const;
    engine::RoutineHost* Host();

    engine::Image* _background = nullptr;
    engine::Text* _mainText = nullptr;
    engine::CanvasGroup* _fadeGroup = nullptr;
    float _lifeTime = 0;
    bool _shown = false;
    std::unique_ptr<engine::RoutineHost> _host;
};
