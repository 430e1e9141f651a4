#pragma once
// The coin that pops up where a reward was taken and flies to its counter (effect "coin_effect").
// Created small and transparent (scale 0, alpha 0, on attach). PlayAppear grows it to 1 and fades
// it in over APPEAR_TIME, waits HOLD_TIME and calls back. PlayMove stops whatever runs (an appear
// stopped this way never calls back) and flies the coin to the world point over MOVE_TIME along a
// smooth path, swelling to 1.3 and back meanwhile and fading out in its last quarter; it calls back
// when it arrives. The running animation belongs to the coin and stops when it is destroyed.
//
// FlyCoins: the reward hand-out of the popups. `coins` coins (at most five: one per place of a
// fixed spread around `from`) are made under `layer`, hidden; coin i appears after
// firstDelay + interval * i (real time, a timer of `host`, so the flight dies with its owner) and
// flies to `target`. Each arrival destroys its coin, shakes the target and calls `onLanded`; the
// last one then calls `onAll`. Without a host nothing flies.

#include <functional>

#include "engine/math/Math.h"

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Node;
class RoutineHost;
}  // namespace engine

class UICoinEffect : public engine::Component {
  public:
    static constexpr double APPEAR_TIME = 0.3;
    static constexpr double HOLD_TIME = 0.5;
    static constexpr double MOVE_TIME = 1.0;
    static constexpr float MOVE_SCALE = 1.3f;
    static constexpr double FADE_AT = 0.75;
    static constexpr double FADE_TIME = 0.25;

    ~UICoinEffect() override;
    // The coin's transparency group (optional; without it only the scale animates).
    void Setup(engine::CanvasGroup* group) { canvasGroup = group; }
    void OnAttach() override;

    void PlayAppear(std::function<void()> onComplete);
    void PlayMove(float to_x, float to_y, float to_z, std::function<void()> onComplete);
    bool IsPlaying() const { return sequence.IsActive(); }

    static constexpr int MAX_FLYING = 5;
    static void FlyCoins(engine::RoutineHost* host, engine::Node& layer,
                         const std::function<engine::Node&(engine::Node& layer)>& makeCoin, engine::Vec2 from,
                         engine::Node& target, int coins, double firstDelay, double interval,
                         std::function<void()> onLanded, std::function<void()> onAll);

  private:
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Sequence sequence;
};
