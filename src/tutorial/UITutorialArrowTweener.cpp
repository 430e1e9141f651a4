/*
 * Drives the arrow from one repeating timer whose every tick replaces the running jump sequence
 * with a new one. OnAttach records the rest height that all jumps share and starts the fade, and
 * both run on real time.
 */
#include "tutorial/UITutorialArrowTweener.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

UITutorialArrowTweener::~UITutorialArrowTweener() {
    _timer.Kill();
    _jump.Kill();
}

void UITutorialArrowTweener::OnAttach() {
    engine::TweenManager& tweens = UIServices::Tweens();
    _baseY = GetNode().LocalPosition().y;
    if (_arrow)
        engine::TweenAlpha(tweens, *_arrow, 1.0f, animationTimeOffset).SetUpdate(engine::TimeStream::Real);
    if (engine::Scheduler* scheduler = UIServices::Scheduler())
        _host = std::make_unique<engine::RoutineHost>(*scheduler);
    // Without a positive period there is nothing to repeat, so the arrow gets its fade request but
    // never jumps.
    if (!_host || animationTimeOffset <= 0) return;
    _timer = _host->Repeat(
        animationTimeOffset,
        [this] {
            Jump();
            if (++_jumps >= REPEATS) _timer.Kill();
        },
        engine::TimeStream::Real);
}

void UITutorialArrowTweener::Jump() {
    engine::TweenManager& tweens = UIServices::Tweens();
    engine::Node& node = GetNode();
    const double half = animationTimeOffset / 2.0;
    // A jump lasts exactly one timer period (0.6 gives two halves of 0.3), so the previous one may
    // still be finishing and would move the same node.
    _jump.Kill();
    _jump = tweens.CreateSequence()
                .Append(engine::TweenLocalY(tweens, node, _baseY + animationCoordsOffset, half))
                .Append(engine::TweenLocalY(tweens, node, _baseY, half))
                .SetUpdate(engine::TimeStream::Real)
                .SetOwner(engine::TweensOf(node));
}
