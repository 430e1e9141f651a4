/*
 * Builds tooltips from templates and paces the queued kinds. A bubble is initialised and needs
 * nothing more from here, while floating texts and income badges pass through Enqueue and wait
 * until Update shows them. The queue holds a plain pointer to each tooltip, so the node reference
 * beside it must be checked before that pointer is used.
 */
#include "ui/TooltipManager.h"

#include "core/Entry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Templates.h"
#include "ui/UICashIncomeTooltip.h"
#include "ui/UIFloatingTooltip.h"
#include "ui/UIServices.h"
#include "ui/UITooltip.h"

TooltipManager::TooltipManager(engine::Node& parent, const engine::TemplateRegistry& templates)
    : _parent(parent), _templates(templates) {
    _queue.reserve(QUEUE_CAPACITY);
    _texts.reserve(QUEUE_CAPACITY);
    // Without a runtime there is no subscription, and the queue advances only when Update is
    // called directly.
    if (engine::Runtime* rt = UIServices::Runtime())
        _frame = rt->Loop().On(engine::FramePhase::Update,
                               [this](const engine::FrameContext& frame) { Update(frame.unscaledDelta); });
}

TooltipManager::~TooltipManager() = default;

void TooltipManager::ShowTooltip(const std::string& text, engine::Node& transform,
                                 std::function<void()> callback) {
    UIServices::PlaySound("cloud_information_open");
    engine::Node* object = _templates.Instantiate(TOOLTIP_TEMPLATE, _parent);
    UITooltip* tooltip = object ? object->GetComponent<UITooltip>() : nullptr;
    if (!tooltip) return;
    tooltip->Init(text, transform, std::move(callback));
}

void TooltipManager::ShowFloatingTooltip(const std::string& text, float duration) {
    // Only the last remembered text is compared, so A, B, A requested in a row are all queued.
    if (!_texts.empty() && _texts.back() == text) return;
    UIServices::PlaySound("cloud_information_open");
    engine::Node* object = _templates.Instantiate(FLOATING_TOOLTIP_TEMPLATE, _parent);
    UIFloatingTooltip* tooltip = object ? object->GetComponent<UIFloatingTooltip>() : nullptr;
    if (!tooltip) return;
    tooltip->Init(text, duration);
    object->SetName(text);
    _texts.push_back(text);
    Enqueue(*tooltip, *object, duration);
}

void TooltipManager::ShowIncomeTooltip(const std::string& value, engine::SpritePtr sprite, float duration) {
    // A minus sign anywhere in the value counts as negative. Such a badge is still queued when its
    // sprite name contains neither of the two fragments below.
    const bool negative = value.find('-') != std::string::npos;
    if (negative && (!sprite || sprite->name.find("icon_hard") != std::string::npos ||
                     sprite->name.find("icon_soft") != std::string::npos)) {
        Entry::Log(LogErrorType::Debug, "Negative tooltip is filtered");
        return;
    }
    engine::Node* object = _templates.Instantiate(INCOME_TOOLTIP_TEMPLATE, _parent);
    UICashIncomeTooltip* tooltip = object ? object->GetComponent<UICashIncomeTooltip>() : nullptr;
    if (!tooltip) return;
    tooltip->Init(value, std::move(sprite), duration);
    Enqueue(*tooltip, *object, INCOME_QUEUE_DURATION);
}

void TooltipManager::Enqueue(IToolTip& tooltip, engine::Node& object, float duration) {
    _queue.push_back({&tooltip, object.Ref(), duration, {}});
}

void TooltipManager::Update(double deltaSeconds) {
    // With a 3-second entry current, the next is taken once 1.5 seconds have passed. An entry of
    // 1.5 seconds or less lets the following one appear in the same frame.
    while (_current.duration <= OVERLAP && !_queue.empty()) {
        if (!_texts.empty()) _texts.pop_back();
        TooltipWrapper next = std::move(_queue.back());
        _queue.pop_back();
        if (!next.object) continue;  // freed while it waited
        next.tooltip->Show();
        _current = std::move(next);
    }
    // Keeps falling below zero while idle, so the next request passes the loop condition at once.
    _current.duration -= static_cast<float>(deltaSeconds);
}
