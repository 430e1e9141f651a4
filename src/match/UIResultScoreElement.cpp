/*
 * Shows one score line and animates its value; Initialize goes through SetScore, so a new line and
 * a later change of value share the same pop.
 */
#include "match/UIResultScoreElement.h"

#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

void UIResultScoreElement::Initialize(const std::string& title, int value) {
    UIServices::PlaySound("loot_add");
    if (_scoreLabel) _scoreLabel->SetAlpha(0.5f);
    if (_pictureLabel) {
        _pictureLabel->SetAlpha(0.5f);
        _pictureLabel->SetText(title);
    }
    // Comes after the labels are dimmed, because the fade SetScore starts is meant to rise from
    // that half opacity.
    SetScore(value);
    GetNode().SetActive(true);
}

void UIResultScoreElement::SetScore(int value) {
    if (_scoreLabel) _scoreLabel->SetText(std::to_string(value));
    engine::TweenManager& tweens = UIServices::Tweens();
    engine::Node& node = GetNode();
    // Stops a pop still running on the node, so two scale tweens do not compete when values change
    // quickly.
    engine::KillTweens(node);
    engine::TweenScale(tweens, node, 1.3f, ANIMATION_TIME)
        .SetUpdate(engine::TimeStream::Real)
        .OnStart([this, &tweens] {
            // Half of ANIMATION_TIME is 0.075 s, so the labels are opaque midway through the 0.15
            // s growth.
            for (engine::Text* label : {_scoreLabel, _pictureLabel})
                if (label)
                    engine::TweenAlpha(tweens, *label, 1.0f, ANIMATION_TIME / 2)
                        .SetUpdate(engine::TimeStream::Real);
        })
        .OnComplete([&tweens, &node] {
            engine::TweenScale(tweens, node, 1.0f, ANIMATION_TIME).SetUpdate(engine::TimeStream::Real);
        });
}
