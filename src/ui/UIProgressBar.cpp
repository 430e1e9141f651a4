/*
 * Drives one image, and optionally a text, as a progress display. Setup must come first to give
 * the parts; progress set before it is only remembered, then applied by Setup's last line. After
 * that SetProgress either scales the node at once or starts a fill tween, depending on the style.
 */
#include "ui/UIProgressBar.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

void UIProgressBar::Setup(engine::Image* progressImage, engine::Text* progressText, ProgressBarType barType) {
    _progressImage = progressImage;
    _progressText = progressText;
    _barType = barType;
    if (_progressImage) {
        if (_barType == ProgressBarType::SCALE_IMAGE) {
            _progressImage->SetType(engine::ImageType::Sliced);
            _progressImage->SetFillAmount(1);
            // The scale grows from the pivot: move it to the left edge, the rectangle staying where
            // it is, so the bar fills from the left.
            engine::Node& node = _progressImage->GetNode();
            const engine::Vec2 pivot = node.Pivot();
            if (pivot.x != 0) {
                const engine::Vec2 at = node.AnchoredPosition();
                // A node 800 wide with pivot 0.5 at x 0 moves to 0 - 0.5 * 800 = -400. A second
                // Setup finds pivot 0 and shifts nothing.
                node.SetAnchoredPosition({at.x - pivot.x * node.Size().x, at.y});
                node.SetPivot({0, pivot.y});
            }
        } else {
            _progressImage->SetType(engine::ImageType::Filled);
            _progressImage->SetFillMethod(engine::FillMethod::Horizontal);
            _progressImage->SetFillOrigin(0);
            _progressImage->SetFillAmount(0);
            // Undoes the narrowing that the other style may have left on the node.
            _progressImage->GetNode().SetLocalScale(1.0f);
        }
    }
    SetProgress(_lastProgress);
}

void UIProgressBar::SetProgress(float value) {
    _lastProgress = value;
    if (!_progressImage) return;
    if (_barType == ProgressBarType::SCALE_IMAGE) {
        _progressImage->GetNode().SetLocalScale(engine::Vec3(std::clamp(value, 0.0f, 1.0f), 1, 1));
        return;
    }
    // The previous tween must stop first, or two would write the same fill amount.
    _tween.Kill();
    _tween = engine::TweenFillAmount(UIServices::Tweens(), *_progressImage, value, FILL_TIME)
                 .SetUpdate(engine::TimeStream::Real);
}

void UIProgressBar::SetText(const std::string& text) {
    if (_progressText) _progressText->SetText(text);
}
