/*
 * Records a body's rectangle and plays its pop-in as one sequence of three scale steps.
 */
#include "ui/UIAnimation.h"

#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

void UIAnimation::Initialize() {
    _anchoredPosition = GetNode().AnchoredPosition();
    _size = GetNode().Size();
}

void UIAnimation::PlayAnimation(UIAnimationType type) {
    if (type != UIAnimationType::Showing) return;
    engine::TweenManager& tweens = UIServices::Tweens();
    engine::Node& node = GetNode();
    _sequence.Kill();
    // Set after the old sequence is killed, so a replay starts from zero rather than from the
    // scale at which it was interrupted.
    node.SetLocalScale(0.0f);
    _sequence = tweens.CreateSequence()
                    .Append(engine::TweenScale(tweens, node, 0.8f, STEP_TIME))
                    .Append(engine::TweenScale(tweens, node, 1.05f, STEP_TIME))
                    .Append(engine::TweenScale(tweens, node, 1.0f, STEP_TIME))
                    .SetUpdate(engine::TimeStream::Real)
                    .SetOwner(engine::TweensOf(node));
}
