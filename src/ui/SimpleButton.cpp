/*
 * Plays the press feedback and sets the disabled look against a recorded resting state. Presses,
 * releases and interactability changes call Start first, so the resting size and colour are
 * captured before a tween or an alpha change alters them. Press and release each kill the running
 * tweens before starting their own, while a click only runs the callback.
 */
#include "ui/SimpleButton.h"

#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

void SimpleButton::Start() {
    if (_started) return;
    RecordInitialLook();
}

// Does not check _started, so a direct call replaces an earlier record, and a later Start keeps
// the new values.
void SimpleButton::RecordInitialLook() {
    _started = true;
    _initialSize = GetNode().Size();
    if (engine::Image* img = image()) _initialColor = img->GetColor().WithAlpha(1);
}

void SimpleButton::OnClick() {
    if (auto callback = _callback) callback();  // a copy: the callback may replace itself
}

void SimpleButton::OnPointerDown(const engine::PointerEvent&) {
    Start();
    if (!_enableAnimations || !_interactable) return;
    engine::TweenManager& tweens = UIServices::Tweens();
    _tween.Kill();
    _colorTween.Kill();
    engine::Node& node = GetNode();
    // Computed from the recorded size, not the current one, so quick repeated presses do not
    // shrink the button further: a width of 200 always goes to 196.
    _tween = engine::TweenSize(tweens, node, _initialSize * PRESS_SCALE, PRESS_TIME)
                 .SetUpdate(engine::TimeStream::Real)
                 .OnStart([this, &tweens] {
                     if (engine::Image* img = image())
                         _colorTween =
                             engine::TweenColor(tweens, *img, img->GetColor() * EFFECT_COLOR, PRESS_TIME)
                                 .SetUpdate(engine::TimeStream::Real);
                 });
}

void SimpleButton::OnPointerUp(const engine::PointerEvent&) {
    Start();
    if (!_enableAnimations || !_interactable) return;
    engine::TweenManager& tweens = UIServices::Tweens();
    _tween.Kill();
    _colorTween.Kill();
    _tween = engine::TweenSize(tweens, GetNode(), _initialSize, PRESS_TIME)
                 .SetUpdate(engine::TimeStream::Real)
                 .OnStart([this, &tweens] {
                     // Goes back to the recorded colour but keeps the current alpha, so the 0.7
                     // set by SetVisualDisabled survives a release.
                     if (engine::Image* img = image())
                         _colorTween =
                             engine::TweenColor(tweens, *img, _initialColor.WithAlpha(img->GetColor().a),
                                                PRESS_TIME)
                                 .SetUpdate(engine::TimeStream::Real);
                 });
}

void SimpleButton::interactable(bool value) {
    Start();
    _interactable = value;
    if (_changeAlphaOnInteractable) ApplyAlpha(value ? 1.0f : DISABLED_ALPHA);
}

void SimpleButton::SetVisualDisabled() {
    Start();
    ApplyAlpha(DISABLED_ALPHA);
}

void SimpleButton::ApplyAlpha(float alpha) {
    if (engine::Image* img = image()) img->SetColor(img->GetColor().WithAlpha(alpha));
}
