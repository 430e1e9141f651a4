/*
 * Runs a progress fill and lights stars as it passes their borders. Setup supplies the widgets,
 * Initialize fixes how many pictures share the bar and spaces the stars, and UpdateProgress then
 * drives the fill with a tween whose setter calls Light. Until Initialize gets a positive count,
 * UpdateProgress does nothing.
 */
#include "match/UIGameplayStars.h"

#include <string>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

void UIGameplayStars::Setup(engine::Image* progress, std::vector<engine::Image*> stars,
                            engine::CanvasGroup* group) {
    _progress = progress;
    _stars = std::move(stars);
    _canvasGroup = group;
    // Every star starts frozen at the first frame of its "start" animation: dim, full size.
    for (engine::Image* star : _stars) star->SetColor(star->GetColor().WithAlpha(DIM_ALPHA));
}

void UIGameplayStars::Initialize(int picturesAmount) {
    _pictures = picturesAmount;
    _lit = 0;
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        engine::Node& node = _stars[i]->GetNode();
        const bool shown = static_cast<int>(i) < picturesAmount;
        node.SetActive(shown);
        // Surplus stars stay hidden, and the check also keeps the division below away from zero.
        if (!shown || picturesAmount <= 0) continue;
        // Each star stands at the end of its picture's share of the bar.
        const float at = static_cast<float>(i + 1) / static_cast<float>(picturesAmount);
        // Both anchors meet in one point, so the zero offset puts the star exactly there. With 4
        // pictures the stars stand at 0.25, 0.5, 0.75 and 1.
        node.SetAnchors({at, 0.5f}, {at, 0.5f});
        node.SetAnchoredPosition({0, 0});
    }
}

float UIGameplayStars::Fill() const {
    return _progress ? _progress->FillAmount() : 0;
}

void UIGameplayStars::Light(int index) {
    // There may be more pictures than stars, so an index past the end is ignored.
    if (index < 0 || index >= static_cast<int>(_stars.size())) return;
    engine::Image& star = *_stars[index];
    engine::Node& node = star.GetNode();
    star.SetColor(star.GetColor().WithAlpha(1));
    node.SetLocalScale(1.4f);
    engine::TweenScale(UIServices::Tweens(), node, 1.0f, 0.35).SetEase(engine::Ease::OutBack);
    UIServices::PlaySound("star_" + std::to_string(index + 1));
}

void UIGameplayStars::UpdateProgress(float totalProgress, double animationTime, float animationOffset) {
    if (!_progress || _pictures <= 0) return;
    const int n = _pictures;
    const float border = 1.0f / static_cast<float>(n);
    // Borders the fill has already reached are skipped. With n = 4 and a fill of 0.5, k = 1 and 2
    // count and nextStar is 3; with an offset of 0.05 it lights at 0.75 - 0.05 = 0.7.
    int nextStar = 1;
    for (int k = 1; k <= n; ++k)
        if (static_cast<float>(k) / n <= _progress->FillAmount()) ++nextStar;
    t.Kill();
    engine::Image* fill = _progress;
    // The counter must last from one tween step to the next, and the setter lambda cannot change
    // its own by-value captures, so it is kept behind a shared pointer.
    auto next = std::make_shared<int>(nextStar);
    t = UIServices::Tweens()
            .To<float>([fill] { return fill->FillAmount(); },
                       [this, fill, next, border, animationOffset, n](float v) {
                           if (*next <= n && v >= border * static_cast<float>(*next) - animationOffset) {
                               Light(*next - 1);
                               _lit = *next;
                               *next += 1;
                           }
                           fill->SetFillAmount(v);
                       },
                       totalProgress, animationTime)
            .SetOwner(engine::TweensOf(GetNode()));
}
