#pragma once
// The tooltip service: an information bubble next to a control, a floating text that rises and
// fades, and an income badge with an icon and a value.

#include <functional>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {
class Node;
}

class ITooltipManager {
  public:
    virtual ~ITooltipManager() = default;
    // A bubble at `transform`'s position; `callback` runs when it is closed.
    virtual void ShowTooltip(const std::string& text, engine::Node& transform,
                             std::function<void()> callback) = 0;
    // A floating text living `duration` seconds.
    virtual void ShowFloatingTooltip(const std::string& text, float duration) = 0;
    // An income badge living `duration` seconds.
    virtual void ShowIncomeTooltip(const std::string& value, engine::SpritePtr sprite, float duration) = 0;
};
