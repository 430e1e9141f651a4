#pragma once
// The star bar of the game screen: a fill (0..1) and one star per picture at the end of that
// picture's share of the bar. A star is shown dim until the fill reaches it; then it plays its
// "start" animation (it lights up and pops) and the sound "star_{n}" plays.
//
// UpdateProgress(total, time, offset) stops the running fill and runs it linearly from its value
// to `total` over `time`; at each step value v, the next star to light (1 + the count of k in 1..n
// with k / n <= the fill when the update began) lights once v >= its border (k / n) - offset, at
// most one star per step. The fill tween belongs to the bar and dies with it.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class CanvasGroup;
}  // namespace engine

class UIGameplayStars : public engine::Component {
  public:
    static constexpr float DIM_ALPHA = 0.35f;

    void Setup(engine::Image* progress, std::vector<engine::Image*> stars, engine::CanvasGroup* group);
    void Initialize(int picturesAmount);
    void UpdateProgress(float totalProgress, double animationTime, float animationOffset);

    float Fill() const;
    int LitStars() const { return _lit; }
    int PicturesCount() const { return _pictures; }

  private:
    void Light(int index);

    engine::Image* _progress = nullptr;
    std::vector<engine::Image*> _stars;
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::Tween t;
    int _pictures = 0;
    int _lit = 0;
};
