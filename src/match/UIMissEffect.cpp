/*
 * Builds the whole pop as one tween sequence when the component is attached, reading the timing
 * fields at that moment.
 */
#include "match/UIMissEffect.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

UIMissEffect::~UIMissEffect() {
    _sequence.Kill();
}

void UIMissEffect::OnAttach() {
    engine::Node& node = GetNode();
    node.SetLocalScale(0.0f);
    engine::TweenManager& tweens = UIServices::Tweens();
    _sequence = tweens.CreateSequence()
                    .Append(engine::TweenScale(tweens, node, 1.0f, delay))
                    .Append(engine::ShakeScale(tweens, node, duration, force, 10, 90, true))
                    .Append(engine::TweenScale(tweens, node, 0.0f, FADE_TIME))
                    .SetOwner(engine::TweensOf(node));
    // Join runs the fade alongside the last appended step, the shrink. With the default values
    // both start at 0.2 + 0.35 = 0.55 s and end at 0.85 s.
    if (auto* image = node.FindComponent<engine::Image>("Image"))
        _sequence.Join(engine::TweenAlpha(tweens, *image, 0.0f, FADE_TIME));
}
