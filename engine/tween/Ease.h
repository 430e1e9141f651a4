#pragma once
// Easing curves. Evaluate(ease, t) maps the linear progress t of a tween to the eased progress.
// Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1; in between, back and elastic
// curves overshoot (back by the usual 1.70158 factor: OutBack peaks at about 1.1 near t = 0.6).

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBack) + 1;

float Evaluate(Ease ease, float t);
std::string_view ToString(Ease ease);

}  // namespace engine
