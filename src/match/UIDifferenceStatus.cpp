/*
 * Shows or hides the found mark of one dot. Both calls first stop the mark's running tweens, so a
 * reset in the middle of the growth is not overwritten by it.
 */
#include "match/UIDifferenceStatus.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

void UIDifferenceStatus::SetFounded() {
    // Set before the image check, so IsFounded is right even for a dot without a mark.
    _founded = true;
    if (!_image) return;
    engine::Node& mark = _image->GetNode();
    engine::KillTweens(mark);
    mark.SetActive(true);
    _image->SetColor(_image->GetColor().WithAlpha(0));
    mark.SetLocalScale(0.0f);
    engine::TweenManager& tweens = UIServices::Tweens();
    engine::TweenAlpha(tweens, *_image, 1.0f, FOUND_TIME);
    engine::TweenScale(tweens, mark, 1.0f, FOUND_TIME).SetEase(engine::Ease::OutBack);
}

void UIDifferenceStatus::Reset() {
    _founded = false;
    if (!_image) return;
    engine::Node& mark = _image->GetNode();
    engine::KillTweens(mark);
    mark.SetActive(false);
    mark.SetLocalScale(1.0f);
}
