/*
 * Fills one calendar day and switches between its state panels. Setup must come first, since Init
 * writes into the texts and panels it hands over. Init settles on a state at once through
 * SetState, while PlayTakeAnimation reaches the Taken look gradually and hides the other panels
 * only when its fade completes.
 */
#include "progression/UIDailyRewardItem.h"

#include <string>

#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

void UIDailyRewardItem::Setup(std::vector<DailyRewardItemPanel> panels, SimpleButton* takeButton,
                              std::vector<engine::Text*> rewardCount, std::vector<engine::Text*> dayTexts) {
    _panels = std::move(panels);
    _takeButton = takeButton;
    _rewardCount = std::move(rewardCount);
    _dayTexts = std::move(dayTexts);
}

void UIDailyRewardItem::Init(DailyRewardData data, DailyRewardItemPanelType state) {
    if (_takeButton) _takeButton->GetNode().SetActive(false);
    _data = data;
    for (engine::Text* text : _rewardCount)
        if (text) text->SetText(std::to_string(data.rewardCount));
    for (engine::Text* text : _dayTexts)
        if (text) text->SetText(std::to_string(data.day));
    SetState(state);
}

// Everything is hidden before anything is shown, so the outcome does not depend on the list order.
// A state with no panel leaves the day blank.
void UIDailyRewardItem::SetState(DailyRewardItemPanelType state) {
    for (auto& p : _panels)
        if (p.panel) p.panel->SetActive(false);
    for (auto& p : _panels)
        if (p.panel && p.type == state) p.panel->SetActive(true);
}

void UIDailyRewardItem::PlayTakeAnimation() {
    for (auto& p : _panels) {
        if (!p.panel || p.type != DailyRewardItemPanelType::Taken) continue;
        engine::Node& panel = *p.panel;
        engine::CanvasGroup& group = p.CanvasGroup();
        // Tweens left from an earlier run would otherwise go on driving the panel against the
        // starting values set below.
        engine::KillTweens(panel);
        panel.SetAsLastSibling();  // it comes in over the look it replaces
        group.SetAlpha(0);
        panel.SetActive(true);
        panel.SetLocalScale(0.5f);
        engine::TweenManager& tweens = UIServices::Tweens();
        engine::TweenScale(tweens, panel, 1.0f, TAKE_SCALE_TIME).SetEase(engine::Ease::OutBack);
        // The previous look stays visible beneath the incoming panel until the fade ends, half a
        // second after the scaling does. The panel is told apart by its address.
        engine::TweenAlpha(tweens, group, 1.0f, TAKE_FADE_TIME).OnComplete([this, &panel] {
            for (auto& other : _panels)
                if (other.panel && other.panel != &panel) other.panel->SetActive(false);
        });
    }
}

engine::Node* UIDailyRewardItem::Panel(DailyRewardItemPanelType state) const {
    for (const auto& p : _panels)
        if (p.type == state) return p.panel;
    return nullptr;
}

// One shown panel of another type is enough for false, and so is no shown panel at all.
bool UIDailyRewardItem::Shows(DailyRewardItemPanelType state) const {
    bool shown = false;
    for (const auto& p : _panels) {
        if (!p.panel || !p.panel->ActiveSelf()) continue;
        if (p.type != state) return false;
        shown = true;
    }
    return shown;
}
