#pragma once
// An income badge: an icon and a value that pop in (scale 0 -> 1 and fade in over a fifth of its
// life), rise DISTANCE units over its life time, and after 0.8 of its life fade out and destroy
// themselves.

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "ui/IToolTip.h"

namespace engine {
class Image;
class Node;
class Text;
class CanvasGroup;
}  // namespace engine

class UICashIncomeTooltip : public engine::Component, public IToolTip {
  public:
    static constexpr float DISTANCE = 250;

    void Setup(engine::Node* mainObject, engine::Text* valueText, engine::Image* iconImage,
               engine::CanvasGroup* fadeGroup);
    // Without a sprite the icon is hidden.
    void Init(const std::string& value, engine::SpritePtr sprite, float lifeTime);
    void Show() override;

    bool IsShown() const { return _shown; }
    float LifeTime() const { return _lifeTime; }

  private:
    engine::Routine ShowRoutine();
    engine::RoutineHost* Host();

    engine::Node* _mainObject = nullptr;
    engine::Text* _valueText = nullptr;
    engine::Image* _iconImage = nullptr;
    engine::CanvasGroup* _fadeGroup = nullptr;
    float _lifeTime = 0;
    bool _shown = false;
    std::unique_ptr<engine::RoutineHost> _host;
};
