/*
 * Plays the check mark over a completed picture and then lets the match go on. Show starts the
 * fades together and hangs the rest on the check mark's growth: its end asks onMiddle, and the
 * answer decides between staying on screen and a delayed fade-out. The lift above the tutorial is
 * kept as override sorting on a Canvas of the node, and both endings drop it.
 */
#include "match/UIPictureAnimation.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

void UIPictureAnimation::Setup(engine::Image* bg, engine::Image* checkbox, engine::CanvasGroup* canvasGroup) {
    _bg = bg;
    _checkbox = checkbox;
    _canvasGroup = canvasGroup;
}

void UIPictureAnimation::SetLifted(bool lifted) {
    engine::Node& node = GetNode();
    if (lifted) {
        // The Canvas is added at the first lift and stays afterwards; going back turns off its
        // override sorting, the flag IsLifted reads.
        node.GetOrAddComponent<engine::Canvas>().SetSortingOrder(LIFTED_SORTING_ORDER);
    } else if (auto* canvas = node.GetComponent<engine::Canvas>()) {
        canvas->SetOverrideSorting(false);
    }
}

bool UIPictureAnimation::IsLifted() const {
    auto* canvas = GetNode().GetComponent<engine::Canvas>();
    return canvas && canvas->OverrideSorting();
}

bool UIPictureAnimation::IsShown() const {
    return GetNode().ActiveSelf();
}

void UIPictureAnimation::Show(std::function<void()> onComplete, std::function<bool()> onMiddle,
                              double middleDelay) {
    engine::TweenManager& tweens = UIServices::Tweens();
    engine::Node& node = GetNode();
    // Stops what an earlier Show left running on this node before it is shown again.
    engine::KillTweens(node);
    node.SetActive(true);
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0);
        _canvasGroup->SetBlocksRaycasts(true);
        engine::TweenAlpha(tweens, *_canvasGroup, 1.0f, 0.3);
    }
    if (_bg) {
        _bg->SetColor(_bg->GetColor().WithAlpha(0));
        engine::TweenAlpha(tweens, *_bg, 1.0f, 1.0);
    }
    if (!_checkbox) return;
    engine::Node& check = _checkbox->GetNode();
    _checkbox->SetColor(_checkbox->GetColor().WithAlpha(0));
    check.SetLocalScale(0.4f);
    engine::TweenAlpha(tweens, *_checkbox, 1.0f, 0.8).SetDelay(0.2);
    // This tween carries the callback because it ends last: 0.2 + 1.0 = 1.2 s, against 1.0 s for
    // the check mark's fade (0.2 + 0.8) and for the background.
    engine::TweenScale(tweens, check, 1.0f, 1.0)
        .SetEase(engine::Ease::InOutBack)
        .SetDelay(0.2)
        .OnComplete([this, onComplete = std::move(onComplete), onMiddle = std::move(onMiddle), middleDelay] {
            // Without onMiddle the animation goes on as if it had returned true.
            const bool goesOn = onMiddle ? onMiddle() : true;
            if (!goesOn) {
                // It stays on screen: back in place, under whatever opens over the match now.
                SetLifted(false);
                if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(false);
                if (onComplete) onComplete();
                return;
            }
            // Made when first needed. With no scheduler there is no host, and finish runs at once
            // without middleDelay.
            if (!_host)
                if (engine::Scheduler* scheduler = UIServices::Scheduler())
                    _host = std::make_unique<engine::RoutineHost>(*scheduler);
            auto finish = [this, onComplete] {
                if (_canvasGroup) {
                    _canvasGroup->SetBlocksRaycasts(false);
                    // onComplete doesn't wait for this fade. The lift is dropped when the fade
                    // ends, so the check mark isn't darkened while still visible.
                    engine::TweenAlpha(UIServices::Tweens(), *_canvasGroup, 0.0f, 0.8).OnComplete([this] {
                        SetLifted(false);
                        GetNode().SetActive(false);
                    });
                } else {
                    SetLifted(false);
                    GetNode().SetActive(false);
                }
                if (onComplete) onComplete();
            };
            if (_host)
                _host->Delay(middleDelay, finish, engine::TimeStream::Real);
            else
                finish();
        });
}
