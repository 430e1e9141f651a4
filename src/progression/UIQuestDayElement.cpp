/*
 * Shows a calendar day by switching between panels, each tied to one status. Init fills the texts
 * and activates the panel of the day's status; PlayClaimAnimation later brings the Completed panel
 * in over it and hides the rest, without touching the status in QuestData.
 */
#include "progression/UIQuestDayElement.h"

#include <string>

#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

void UIQuestDayElement::Setup(std::vector<QuestDayElementPanel> panels, std::vector<engine::Text*> dayText,
                              std::vector<engine::Text*> rewardCount) {
    _panels = std::move(panels);
    _dayText = std::move(dayText);
    _rewardCount = std::move(rewardCount);
}

void UIQuestDayElement::Init(std::shared_ptr<::QuestData> data) {
    if (!data) return;
    // UIQuestsPopup finds today's element through this pointer's Day.
    QuestData = data;
    for (auto& p : _panels)
        if (p.panel) p.panel->SetActive(false);
    const std::string day = UIServices::Localize("day") + " " + std::to_string(data->Day);
    // Every text is written, whichever look is active, so a look brought in later by the claim
    // already has its words.
    for (engine::Text* text : _dayText)
        if (text) text->SetText(day);
    for (engine::Text* text : _rewardCount)
        if (text) text->SetText(std::to_string(data->RewardCoins));
    for (auto& p : _panels)
        if (p.panel && p.type == data->Status) p.panel->SetActive(true);
}

void UIQuestDayElement::PlayClaimAnimation(std::function<void()> onComplete) {
    QuestDayElementPanel* completed = nullptr;
    for (auto& p : _panels)
        if (p.panel && p.type == QuestStatus::Completed) completed = &p;
    // With no Completed look to animate, the end is reported at once, so the coin flight waiting
    // on it still starts.
    if (!completed) {
        if (onComplete) onComplete();
        return;
    }
    engine::Node& panel = *completed->panel;
    engine::CanvasGroup& group = completed->CanvasGroup();
    engine::TweenManager& tweens = UIServices::Tweens();
    engine::KillTweens(panel);
    // The look waits out the delay as it is; the appearance starts with the first tween.
    engine::TweenScale(tweens, panel, 1.0f, CLAIM_TIME)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(CLAIM_DELAY)
        .OnStart([&panel, &group] {
            panel.SetAsLastSibling();  // it comes in over the look it replaces
            group.SetAlpha(0);
            panel.SetLocalScale(0.75f);
            panel.SetActive(true);
        });
    // Shares the delay of the scale tween, whose OnStart sets the alpha to 0, so that tween should
    // stay first. The fade ends 0.5 + 0.3 = 0.8 s after the call.
    engine::TweenAlpha(tweens, group, 1.0f, CLAIM_TIME)
        .SetDelay(CLAIM_DELAY)
        .OnComplete([this, &panel, onComplete = std::move(onComplete)] {
            for (auto& other : _panels)
                if (other.panel && other.panel != &panel) other.panel->SetActive(false);
            if (onComplete) onComplete();
        });
}

// True when at least one panel is active and all active ones have this status. While a claim fades
// in over another look, both are active and neither status counts as shown.
bool UIQuestDayElement::Shows(QuestStatus status) const {
    bool shown = false;
    for (const auto& p : _panels) {
        if (!p.panel || !p.panel->ActiveSelf()) continue;
        if (p.type != status) return false;
        shown = true;
    }
    return shown;
}
