#include "ui/UICoinEffect.h"

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

UICoinEffect::~UICoinEffect() {
    sequence.Kill();
}

void UICoinEffect::OnAttach() {
    GetNode().SetLocalScale(0.0f);
    if (!canvasGroup) canvasGroup = GetNode().GetComponent<engine::CanvasGroup>();
    if (canvasGroup) canvasGroup->SetAlpha(0);
}

void UICoinEffect::PlayAppear(std::function<void()> onComplete) {
    engine::TweenManager& tweens = UIServices::Tweens();
    engine::Node& node = GetNode();
    sequence.Kill();
    if (!canvasGroup) canvasGroup = node.GetComponent<engine::CanvasGroup>();
    sequence = tweens.CreateSequence().Append(engine::TweenScale(tweens, node, 1.0f, APPEAR_TIME));
    if (canvasGroup) sequence.Join(engine::TweenAlpha(tweens, *canvasGroup, 1.0f, APPEAR_TIME));
    sequence.AppendInterval(HOLD_TIME).AppendCallback([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void UICoinEffect::PlayMove(float to_x, float to_y, float to_z, std::function<void()> onComplete) {
    engine::TweenManager& tweens = UIServices::Tweens();
    engine::Node& node = GetNode();
    sequence.Kill();
    if (!canvasGroup) canvasGroup = node.GetComponent<engine::CanvasGroup>();
    const engine::Vec3 from = node.Position();
    const engine::Vec3 to{to_x, to_y, to_z};
    sequence =
        tweens.CreateSequence()
            .Append(engine::TweenPath(tweens, node, {from, to}, MOVE_TIME).SetEase(engine::Ease::Linear))
            .Insert(0,
                    engine::TweenScale(tweens, node, MOVE_SCALE, MOVE_TIME / 2).SetEase(engine::Ease::Linear))
            .Insert(MOVE_TIME / 2, engine::TweenScale(tweens, node, 1.0f, MOVE_TIME / 2));
    if (canvasGroup) sequence.Insert(FADE_AT, engine::TweenAlpha(tweens, *canvasGroup, 0.0f, FADE_TIME));
    sequence.InsertCallback(MOVE_TIME, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}
