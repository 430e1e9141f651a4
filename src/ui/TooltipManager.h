#pragma once
// The tooltip service. Bubbles appear at once; floating texts and income badges wait in a
// last-in-first-out queue: each frame, while the current entry has OVERLAP seconds or less left and
// the queue is not empty, the most recently queued entry is shown and becomes current; then the
// frame's (real) time is taken from the current entry. So a queued tooltip appears at once when
// nothing is showing, otherwise OVERLAP seconds before the current one's queue time ends, and later
// requests appear first. A floating text equal to the most recently queued text still waiting is
// dropped. Tooltips are built under `parent` (the window manager's object) from their templates.

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "ui/ITooltipManager.h"
#include "ui/TooltipWrapper.h"

namespace engine {
class TemplateRegistry;
}

class TooltipManager : public ITooltipManager {
  public:
    static constexpr const char* TOOLTIP_TEMPLATE = "Prefabs/UI/Tooltips/Tooltip";
    static constexpr const char* FLOATING_TOOLTIP_TEMPLATE = "Prefabs/UI/Tooltips/FloatingTooltip";
    static constexpr const char* INCOME_TOOLTIP_TEMPLATE = "Prefabs/UI/Tooltips/CashIncomeTooltip";
    static constexpr float OVERLAP = 1.5f;
    static constexpr float INCOME_QUEUE_DURATION = 3;
    static constexpr std::size_t QUEUE_CAPACITY = 50;

    TooltipManager(engine::Node& parent, const engine::TemplateRegistry& templates);
    ~TooltipManager() override;
    TooltipManager(const TooltipManager&) = delete;
    TooltipManager& operator=(const TooltipManager&) = delete;

    void ShowTooltip(const std::string& text, engine::Node& transform,
                     std::function<void()> callback) override;
    void ShowFloatingTooltip(const std::string& text, float duration) override;
    void ShowIncomeTooltip(const std::string& value, engine::SpritePtr sprite, float duration) override;

    // One frame of the queue (runs by itself in the loop's Update phase).
    void Update(double deltaSeconds);

    std::size_t QueuedCount() const { return _queue.size(); }
    float CurrentDuration() const { return _current.duration; }

  private:
    void Enqueue(IToolTip& tooltip, engine::Node& object, float duration);

    engine::Node& _parent;
    const engine::TemplateRegistry& _templates;
    std::vector<TooltipWrapper> _queue;
    std::vector<std::string> _texts;
    TooltipWrapper _current;
    engine::FrameSubscription _frame;
};
