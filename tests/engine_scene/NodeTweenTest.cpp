/*
 * Checks tweens that are bound to scene nodes and widgets: their end values, their return after a
 * shake, and their end when the target goes away. Each test starts tweens through the fixture's
 * manager and advances time by hand, so values can be read at exact moments. Steps run past the
 * durations to show that results stop at the end value.
 */
#include <gtest/gtest.h>

#include "SceneTestUtil.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/tween/NodeTweens.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using scene_test::ExpectNear;

namespace {

class NodeTweens : public ::testing::Test {
  protected:
    // Declared before the scene, so it is destroyed after it and still exists while the nodes are
    // being freed.
    engine::TweenManager tweens{7};
    engine::Scene scene;
    void Step(double s) { tweens.Step(s, s); }
};

}  // namespace

TEST_F(NodeTweens, MoveScaleFadeAndFillReachTheirEnds) {
    Node& node = scene.Root().CreateChild("n");
    auto& image = node.AddComponent<engine::Image>();
    image.SetType(engine::ImageType::Filled);
    image.SetFillAmount(0);
    auto& group = node.AddComponent<engine::CanvasGroup>();

    // The half-way check needs a straight line: -239 * 0.5 = -119.5.
    engine::TweenAnchoredPosition(tweens, node, {0, -239}, 1).SetEase(engine::Ease::Linear);
    engine::TweenScale(tweens, node, 2.0f, 1);
    engine::TweenFillAmount(tweens, image, 1, 0.5);
    engine::TweenAlpha(tweens, group, 0, 1);
    engine::TweenSize(tweens, node, {300, 50}, 1);
    Step(0.5);
    ExpectNear(node.AnchoredPosition(), {0, -119.5f});
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);
    // Reaches 1.1 s, past the one-second tweens, so the values must stop at their ends and no
    // tween stays active.
    Step(0.6);
    ExpectNear(node.AnchoredPosition(), {0, -239});
    EXPECT_FLOAT_EQ(node.LocalScale().x, 2);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    ExpectNear(node.Size(), {300, 50});
    EXPECT_EQ(engine::TweensOf(node).ActiveCount(), 0);
}

TEST_F(NodeTweens, ShakesComeBackToTheStartValue) {
    Node& node = scene.Root().CreateChild("n");
    node.SetLocalPosition(Vec2{10, 20});
    engine::ShakeScale(tweens, node, 0.15, 0.05f);
    engine::ShakePosition(tweens, node, 0.3, {8, 8});
    // Both shakes are still running at 0.1 s; the next step reaches 0.4 s, beyond the longer one's
    // 0.3.
    Step(0.1);
    EXPECT_NE(node.LocalPosition().XY(), (Vec2{10, 20}));
    Step(0.3);
    ExpectNear(node.LocalPosition().XY(), {10, 20});
    ExpectNear({node.LocalScale().x, node.LocalScale().y}, {1, 1});
}

TEST_F(NodeTweens, DestroyingTheNodeOrRemovingTheWidgetStopsItsTweens) {
    Node& parent = scene.Root().CreateChild("parent");
    Node& child = parent.CreateChild("child");
    auto moving = engine::TweenLocalPosition(tweens, child, {100, 0, 0}, 1);
    bool completed = false;
    moving.OnComplete([&] { completed = true; });
    Step(0.25);
    parent.Destroy();
    scene.FlushDestroyed();  // the subtree is freed: the child's tweens die with it
    EXPECT_FALSE(moving.IsActive());
    // Time passes the tween's full second, yet the completion callback must stay silent: the tween
    // was stopped, not finished.
    Step(1);  // nothing touches the freed node (the sanitizers would say so)
    EXPECT_FALSE(completed);

    Node& other = scene.Root().CreateChild("other");
    auto& image = other.AddComponent<engine::Image>();
    auto fade = engine::TweenAlpha(tweens, image, 0, 1);
    Step(0.25);
    // Here the node lives on and just the component goes, so image must not be used after this
    // line.
    other.RemoveComponent(image);
    Step(1);  // the widget has gone: the setter does nothing
    EXPECT_EQ(other.GetComponent<engine::Image>(), nullptr);
}

TEST_F(NodeTweens, PathMovesThroughWaypointsInWorldSpace) {
    Node& parent = scene.Root().CreateChild("parent");
    parent.SetLocalPosition(Vec2{500, 0});
    Node& coin = parent.CreateChild("coin");
    engine::TweenPath(tweens, coin, {{500, 100, 0}, {600, 300, 0}}, 1, engine::PathType::Linear);
    Step(1.5);
    ExpectNear(coin.Position().XY(), {600, 300});
    // Waypoints are world positions, so under a parent at x 500 the last one becomes local x 600 -
    // 500 = 100.
    ExpectNear(coin.LocalPosition().XY(), {100, 300});
}
