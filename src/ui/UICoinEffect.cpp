/*
 * Animates a coin through a single `sequence`, which PlayAppear and PlayMove each kill and
 * rebuild, so the two never overlap on one coin. FlyCoins chains them for a whole reward: a host
 * timer wakes the coin, the end of its appearance starts the move, and the end of the move lands
 * it. The landings of one call share a counter that tells which is the last.
 */
#include "ui/UICoinEffect.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/routine/Scheduler.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

namespace {

// Where the flying coins appear around the reward, in world units of a hundred reference pixels.
const std::array<engine::Vec3, UICoinEffect::MAX_FLYING> FLIGHT_OFFSETS = {
    engine::Vec3{0, 0, 0}, {-0.5f, -1, 0}, {0.5f, -0.25f, 0}, {-1, 0.35f, 0}, {0.5f, 0.25f, 0}};
// FlyCoins scales the offsets by half of this, so {-0.5, -1} puts a coin at -25 in x and -50 in y
// from `from`.
constexpr float WORLD_UNIT = 100;

}  // namespace

UICoinEffect::~UICoinEffect() {
    sequence.Kill();
}

void UICoinEffect::OnAttach() {
    GetNode().SetLocalScale(0.0f);
    // A group given by Setup is kept. The Play methods repeat this lookup, so a group added after
    // attaching is still found.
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
    // The interval is appended after the joined scale and fade, so the callback comes at 0.3 + 0.5
    // = 0.8. The inner test is needed because calling an empty std::function throws.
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
    // Insert takes a time within the sequence, so these tweens overlap the path: scale up from 0
    // to 0.5, back down from 0.5 to 1.0, and the fade from 0.75 to 1.0, all ending with the
    // flight.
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

void UICoinEffect::FlyCoins(engine::RoutineHost* host, engine::Node& layer,
                            const std::function<engine::Node&(engine::Node& layer)>& makeCoin,
                            engine::Vec2 from, engine::Node& target, int coins, double firstDelay,
                            double interval, std::function<void()> onLanded, std::function<void()> onAll) {
    // The clamp keeps the index inside FLIGHT_OFFSETS and also sets the count that the arrivals
    // must reach: a request for 8 ends at the fifth landing. With zero coins or fewer the loop
    // does not run and `onAll` is not called.
    coins = std::min(coins, MAX_FLYING);
    auto arrived = std::make_shared<int>(0);
    // Read once for all coins, so a target that moves later is not followed.
    const engine::Vec2 to = target.LocalToWorld({0, 0});
    for (int i = 0; i < coins; ++i) {
        engine::Node& coin = makeCoin(layer);
        const engine::Vec3 offset = FLIGHT_OFFSETS[static_cast<std::size_t>(i)];
        coin.SetPosition(
            engine::Vec3{from.x + offset.x * WORLD_UNIT / 2, from.y + offset.y * WORLD_UNIT / 2, 0});
        coin.SetActive(false);
        auto& effect = coin.GetOrAddComponent<UICoinEffect>();
        // The coin appears where it was taken, then flies to the target.
        auto land = [&coin, &target, arrived, coins, onLanded, onAll] {
            coin.Destroy();
            // Tweens still on the target go first, so that coins landing close together do not
            // stack their shakes.
            engine::KillTweens(target, true);
            engine::ShakeScale(UIServices::Tweens(), target, 0.1, 0.2f, 10, 90);
            if (onLanded) onLanded();
            if (++*arrived == coins && onAll) onAll();
        };
        // With firstDelay 0.2 and interval 0.1 the third coin (i = 2) wakes at 0.4 and then has
        // 0.3 + 0.5 + 1.0 of animation before it lands.
        if (host)
            host->Delay(
                firstDelay + interval * i,
                [&coin, &effect, to, land] {
                    coin.SetActive(true);
                    effect.PlayAppear([&effect, to, land] { effect.PlayMove(to.x, to.y, 0, land); });
                },
                engine::TimeStream::Real);
    }
}
