/*
 * Plays a short-lived badge from one coroutine and one timer, both run on a RoutineHost that the
 * component owns. Setup hands over the parts, of which each may be null, Init fills them and puts
 * them in their hidden start state, and Show starts the routine. The tweens and the timer use real
 * time, so they keep step with each other.
 */
#include "ui/UICashIncomeTooltip.h"

#include "core/AsyncUtil.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

// Made on first use and then kept; without a scheduler the result is null and the next call tries
// again.
engine::RoutineHost* UICashIncomeTooltip::Host() {
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    return _host.get();
}

void UICashIncomeTooltip::Setup(engine::Node* mainObject, engine::Text* valueText, engine::Image* iconImage,
                                engine::CanvasGroup* fadeGroup) {
    _mainObject = mainObject;
    _valueText = valueText;
    _iconImage = iconImage;
    _fadeGroup = fadeGroup;
}

void UICashIncomeTooltip::Init(const std::string& value, engine::SpritePtr sprite, float lifeTime) {
    if (_valueText) _valueText->SetText(value);
    if (_iconImage) {
        // The null test has to come before the move below, which takes the sprite away.
        _iconImage->GetNode().SetActive(sprite != nullptr);
        _iconImage->SetSprite(std::move(sprite));
    }
    _lifeTime = lifeTime;
    if (_mainObject) _mainObject->SetLocalScale(0.0f);
    if (_fadeGroup) _fadeGroup->SetAlpha(0);
}

void UICashIncomeTooltip::Show() {
    _shown = true;
    if (engine::RoutineHost* host = Host()) AsyncUtil::Execute(ShowRoutine(), *host);
}

engine::Routine UICashIncomeTooltip::ShowRoutine() {
    co_await engine::Wait::EndOfFrame();
    engine::TweenManager& tweens = UIServices::Tweens();
    // With a life of 2 the pop-in takes 0.4, the fade-out starts at 1.6 and ends at 2.0, together
    // with the rise.
    const double t = _lifeTime * 0.2;
    if (_mainObject) {
        _mainObject->SetLocalScale(0.0f);
        engine::TweenScale(tweens, *_mainObject, 1.0f, t).SetUpdate(engine::TimeStream::Real);
        engine::TweenAnchoredY(tweens, *_mainObject, _mainObject->AnchoredPosition().y + DISTANCE, _lifeTime)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TimeStream::Real);
    }
    if (_fadeGroup) engine::TweenAlpha(tweens, *_fadeGroup, 1.0f, t).SetUpdate(engine::TimeStream::Real);
    // Host() is not null here, since Show starts this routine only when it has a host.
    Host()->Delay(
        _lifeTime * 0.8,
        [this, t] {
            if (!_fadeGroup) {
                GetNode().Destroy();
                return;
            }
            engine::TweenAlpha(UIServices::Tweens(), *_fadeGroup, 0.0f, t)
                .SetUpdate(engine::TimeStream::Real)
                .OnComplete([this] { GetNode().Destroy(); });
        },
        engine::TimeStream::Real);
}
