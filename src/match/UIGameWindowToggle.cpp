/*
 * Flips a shown flag on each click and animates the panel towards it. Setup must run first: it
 * puts the panel in the hidden state from which the first click opens it.
 */
#include "match/UIGameWindowToggle.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

void UIGameWindowToggle::Setup(engine::Node* background, ToggleMode mode) {
    _background = background;
    _mode = mode;
    if (!_background) return;
    if (mode == ToggleMode::SCALE) _background->SetLocalScale(0.0f);
    if (mode == ToggleMode::MASK)
        if (auto* image = _background->GetComponent<engine::Image>()) image->SetFillAmount(0);
    _background->SetActive(false);
}

void UIGameWindowToggle::OnClick() {
    UIServices::PlaySound("open_list");
    _shown = !_shown;
    if (!_background) return;
    engine::Node& panel = *_background;
    engine::TweenManager& tweens = UIServices::Tweens();
    // A hide still running would deactivate the panel when it completes, even after a new click
    // has shown it again, so old tweens go first.
    engine::KillTweens(panel);
    if (_mode == ToggleMode::SCALE) {
        if (_shown) {
            panel.SetActive(true);
            engine::TweenScale(tweens, panel, 1.0f, ANIMATION_TIME).SetEase(engine::Ease::OutBack);
        } else {
            engine::TweenScale(tweens, panel, 0.0f, ANIMATION_TIME)
                .SetEase(engine::Ease::InBack)
                .OnComplete([&panel] { panel.SetActive(false); });
        }
        return;
    }
    auto* image = panel.GetComponent<engine::Image>();
    if (!image) return;
    // The time scales with the distance left, which keeps the speed constant when a click
    // interrupts a run: hiding from fill 0.4 takes 0.4 x 0.5 = 0.2 s.
    const float f = image->FillAmount();
    if (_shown) {
        panel.SetActive(true);
        engine::TweenFillAmount(tweens, *image, 1.0f, (1 - f) * ANIMATION_TIME);
    } else {
        engine::TweenFillAmount(tweens, *image, 0.0f, f * ANIMATION_TIME).OnComplete([&panel] {
            panel.SetActive(false);
        });
    }
}
