#pragma once
// Tweens on nodes and their widgets, as thin helpers over the tween library.
//
// Every helper creates the tween on the given manager and gives it the node's tween owner
// (TweensOf(node)), a component of the node: destroying the node (or removing that component)
// kills its tweens silently, so no setter ever touches a freed node. A widget tween also stops
// setting values once its widget has been removed from the node. Settings (ease, delay, loops,
// callbacks) are chained on the returned tween as usual.
//
//   engine::TweenScale(tweens, checkmark, 1.0f, 1.0).SetEase(engine::Ease::InOutBack).SetDelay(0.2);
//   engine::TweenAlpha(tweens, group, 0.0f, 0.8).OnComplete([&] { panel.SetActive(false); });
//
// Positions: TweenPosition moves in the space of the node's scene root (world), TweenLocalPosition
// in its parent's space, TweenAnchoredPosition the rectangle's anchored position. Shakes move
// around the value at the start and come back to it.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Path.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Graphic;
class Image;
class CanvasGroup;
class SpriteRenderer;

// The component holding a node's tweens.
class NodeTweenOwner : public Component {
  public:
    TweenOwner owner;
};

TweenOwner& TweensOf(Node& node);
// Kills the node's tweens (complete = true jumps them to their ends first).
void KillTweens(Node& node, bool complete = false);

Tween TweenPosition(TweenManager& m, Node& node, Vec3 end, double duration);
Tween TweenLocalPosition(TweenManager& m, Node& node, Vec3 end, double duration);
Tween TweenLocalX(TweenManager& m, Node& node, float end, double duration);
Tween TweenLocalY(TweenManager& m, Node& node, float end, double duration);
Tween TweenAnchoredPosition(TweenManager& m, Node& node, Vec2 end, double duration);
Tween TweenAnchoredX(TweenManager& m, Node& node, float end, double duration);
Tween TweenAnchoredY(TweenManager& m, Node& node, float end, double duration);
Tween TweenScale(TweenManager& m, Node& node, Vec3 end, double duration);
Tween TweenScale(TweenManager& m, Node& node, float uniformEnd, double duration);
Tween TweenRotation(TweenManager& m, Node& node, float degrees, double duration);
Tween TweenSize(TweenManager& m, Node& node, Vec2 end, double duration);

Tween TweenAlpha(TweenManager& m, Graphic& graphic, float end, double duration);
Tween TweenAlpha(TweenManager& m, CanvasGroup& group, float end, double duration);
Tween TweenAlpha(TweenManager& m, SpriteRenderer& sprite, float end, double duration);
Tween TweenColor(TweenManager& m, Graphic& graphic, Color end, double duration);
Tween TweenColor(TweenManager& m, SpriteRenderer& sprite, Color end, double duration);
Tween TweenFillAmount(TweenManager& m, Image& image, float end, double duration);

Tween ShakeScale(TweenManager& m, Node& node, double duration, float strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
Tween ShakePosition(TweenManager& m, Node& node, double duration, Vec2 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

// Moves the node (world space, or its parent's with local) through the waypoints.
Tween TweenPath(TweenManager& m, Node& node, std::vector<Vec3> waypoints, double duration,
                PathType type = PathType::CatmullRom, bool local = false);

}  // namespace engine
