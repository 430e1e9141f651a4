/*
 * Checks the node tree: rectangle placement from anchors and pivots, world transforms, hierarchy
 * with its component hooks and lookups, and templates that build subtrees. Many tests use a bare
 * Node on the stack as the root, while those about deferred destruction and template instances
 * need a Scene. The difference matters for lifetime: in a scene Destroy waits for FlushDestroyed,
 * and outside one it frees the node at once. Hook and destruction order is checked by comparing a
 * log that the probe components write to.
 */
#include <gtest/gtest.h>

#include "SceneTestUtil.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

using engine::Node;
using engine::Scene;
using engine::Vec2;
using scene_test::ExpectNear;

namespace {

// A component that records its hooks and its destruction.
struct Probe : engine::Component {
    // Not owned. The destructor also writes here, so the vector has to outlive the node; the tests
    // declare it before the root or the scene for that reason.
    std::vector<std::string>* log;
    std::string tag;
    Probe(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    ~Probe() override { log->push_back(tag + ":destroyed"); }
    void OnEnable() override { log->push_back(tag + ":enable"); }
    void OnDisable() override { log->push_back(tag + ":disable"); }
};

}  // namespace

// --- rectangle transforms

struct RectCase {
    const char* name;
    // Size is the parent's size times (anchorMax - anchorMin), plus sizeDelta. The pivot lands at
    // the anchored offset from the point that the pivot fraction picks between the two anchors.
    // For stretch_width_top in the 400x200 parent the size is 400 + 0 by 0 + 40, and the pivot's y
    // is 100 - 10 = 90.
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 size;      // expected rectangle size
    Vec2 localPos;  // expected pivot position in the parent
};

class RectTransformLayout : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectTransformLayout, PlacesPivotAndSizeInParent) {
    // Parent: 400x200, pivot at its centre.
    Node parent("parent");
    parent.SetSizeDelta({400, 200});
    Node& child = parent.CreateChild("child");
    const RectCase& c = GetParam();
    // The five values go in together, and the checks then read the size and position derived from
    // them.
    child.SetRect(c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
    ExpectNear(child.Size(), c.size);
    ExpectNear(child.LocalPosition().XY(), c.localPos);
    // Setting the local position back gives the same anchored position.
    child.SetLocalPosition(child.LocalPosition());
    ExpectNear(child.AnchoredPosition(), c.anchored);
}

// The last argument turns each case's name into the test's name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AnchorsAndPivots, RectTransformLayout,
    ::testing::Values(
        RectCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 30}, {50, 30}, {10, 20}},
        RectCase{"top_left_corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 30}, {50, 30}, {-195, 95}},
        RectCase{"bottom_right_pivot_centre",
                 {1, 0},
                 {1, 0},
                 {0.5f, 0.5f},
                 {-25, 15},
                 {50, 30},
                 {50, 30},
                 {175, -85}},
        RectCase{"stretch_all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {380, 190}, {0, 0}},
        RectCase{"stretch_width_top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 40}, {400, 40}, {0, 90}},
        RectCase{"stretch_height_left_pivot_left",
                 {0, 0},
                 {0, 1},
                 {0, 0.5f},
                 {12, 0},
                 {60, 0},
                 {60, 200},
                 {-188, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transform, WorldMatrixComposesScaleRotationAndParentPivot) {
    Node root("root");
    root.SetSizeDelta({100, 100});
    root.SetPivot({0, 0});  // the parent's origin is its bottom-left corner
    Node& a = root.CreateChild("a");
    a.SetLocalPosition(Vec2{50, 50});
    a.SetLocalScale(2);
    a.SetLocalRotation(90);
    Node& b = a.CreateChild("b");
    b.SetLocalPosition(Vec2{10, 0});
    // b is 10 units along a's x axis, which is rotated to +y and doubled.
    ExpectNear(b.Position().XY(), {50, 70});
    // The rectangle of a (100x100 by default, scaled 2 and turned 90 degrees) covers 200x200.
    const engine::Rect r = a.WorldRect();
    EXPECT_NEAR(r.w, 200, 1e-3);
    EXPECT_NEAR(r.h, 200, 1e-3);
    // World position round trip through a rotated, scaled parent.
    b.SetPosition(Vec2{0, 0});
    ExpectNear(b.Position().XY(), {0, 0});
}

TEST(Transform, ReparentingKeepsWorldPlacementWhenAsked) {
    Node root("root");
    Node& a = root.CreateChild("a");
    a.SetLocalPosition(Vec2{100, 0});
    a.SetLocalScale(2);
    Node& b = root.CreateChild("b");
    b.SetLocalPosition(Vec2{-30, 40});
    // Passing true keeps the world placement, so the local values must change: position (-65, 20)
    // and scale 0.5 under a parent at x 100 with scale 2.
    ASSERT_TRUE(b.SetParent(a, true));
    ExpectNear(b.Position().XY(), {-30, 40});
    ExpectNear(b.LossyScale(), {1, 1});
    // Accepting this would make a cycle, so the call returns false and leaves the existing link in
    // place.
    EXPECT_FALSE(a.SetParent(b));  // into its own child: refused
    EXPECT_EQ(b.Parent(), &a);
}

// --- hierarchy, activity, lookups

TEST(Hierarchy, ActiveInHierarchyFollowsAncestorsAndDrivesComponentHooks) {
    std::vector<std::string> log;
    Node root("root");
    Node& mid = root.CreateChild("mid");
    Node& leaf = mid.CreateChild("leaf");
    // The node is already active, so the enable hook runs as the component is added.
    leaf.AddComponent<Probe>(&log, "p");
    EXPECT_EQ(log, (std::vector<std::string>{"p:enable"}));

    mid.SetActive(false);
    EXPECT_TRUE(leaf.ActiveSelf());
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    leaf.SetActive(false);  // no change in the hierarchy: no hook
    mid.SetActive(true);    // leaf itself still inactive
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    leaf.SetActive(true);
    leaf.GetComponent<Probe>()->SetEnabled(false);
    // The four entries come from adding the probe, hiding mid, showing leaf after mid, and
    // disabling the component. The two calls in between add nothing because leaf stays inactive in
    // the hierarchy throughout.
    EXPECT_EQ(log, (std::vector<std::string>{"p:enable", "p:disable", "p:enable", "p:disable"}));
}

TEST(Hierarchy, FindsChildrenByPathAndComponentsByType) {
    Node root("root");
    Node& header = root.CreateChild("Header");
    header.CreateChild("Timer").AddComponent<engine::Image>();
    root.CreateChild("Body").CreateChild("Timer");
    EXPECT_EQ(root.Find("Header/Timer"), header.Child(0));
    EXPECT_EQ(root.Find("Header/Missing"), nullptr);
    // An empty path means the node itself.
    EXPECT_EQ(root.Find(""), &root);
    EXPECT_NE(root.FindComponent<engine::Image>("Header/Timer"), nullptr);
    EXPECT_EQ(root.FindComponent<engine::Image>("Body/Timer"), nullptr);
    // Both Timer nodes are at the same depth; the one under the earlier sibling is returned.
    EXPECT_EQ(root.FindDeep("Timer"), header.Child(0));

    // Capturing starts after the plain lookups, so the message found below comes from
    // TakeComponent, which logs the path it failed on as well as returning null.
    scene_test::LogCapture logs;
    EXPECT_EQ(root.TakeComponent<engine::Image>("Body/Timer", "Image"), nullptr);
    EXPECT_TRUE(logs.Contains("Body/Timer"));

    header.SetActive(false);
    // The one Image now sits under an inactive node; the search skips such nodes unless it is
    // passed true.
    EXPECT_EQ(root.GetComponentInChildren<engine::Image>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<engine::Image>(true), nullptr);
}

TEST(Hierarchy, SiblingOrderCanBeChanged) {
    Node root("root");
    Node& a = root.CreateChild("a");
    Node& b = root.CreateChild("b");
    Node& c = root.CreateChild("c");
    // The order goes from a, b, c to c, a, b, and moving a to the end then makes it c, b, a.
    c.SetAsFirstSibling();
    EXPECT_EQ(root.Child(0), &c);
    EXPECT_EQ(a.SiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_EQ(root.Child(1), &b);
    EXPECT_EQ(root.Child(2), &a);
}

TEST(Hierarchy, DestroyInSceneIsDeferredToTheEndOfTheFrameAndFreesTheSubtree) {
    std::vector<std::string> log;
    Scene scene;
    Node& panel = scene.Root().CreateChild("panel");
    panel.AddComponent<Probe>(&log, "panel");
    panel.CreateChild("child").AddComponent<Probe>(&log, "child");
    // The reference does not keep the node alive; it turns false once the node is freed, which
    // makes the moment of freeing visible.
    engine::NodeRef ref = panel.Ref();

    panel.Destroy();
    EXPECT_TRUE(ref);  // still there until the flush, but out of the scene's passes
    EXPECT_FALSE(panel.ActiveInHierarchy());
    // Frees the subtree, so panel must not be used after this call; the checks below go through
    // ref, the scene and the log.
    scene.FlushDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.Root().ChildCount(), 0u);
    // Children are freed before the node's own components.
    EXPECT_EQ(log, (std::vector<std::string>{"panel:enable", "child:enable", "panel:disable", "child:disable",
                                             "child:destroyed", "panel:destroyed"}));
}

TEST(Hierarchy, DestroyOutsideASceneFreesAtOnce) {
    Node root("root");
    engine::NodeRef ref = root.CreateChild("x").Ref();
    // No flush is needed here, since the root belongs to no scene.
    ref->Destroy();
    EXPECT_FALSE(ref);
    EXPECT_EQ(root.ChildCount(), 0u);
}

// --- templates

TEST(Templates, InstantiatesUnderParentAndChecksDeclaredParts) {
    engine::TemplateRegistry registry;
    // Requirements are chained onto the registration and describe what the builder must have
    // produced: a child at a path, or a child with a given component. The last string is the
    // component's name for messages.
    registry
        .Register("Prefabs/Popups/Inform",
                  [](Node& root) {
                      root.CreateChild("Title").AddComponent<engine::Image>();
                      root.CreateChild("Body");
                  })
        .Requires("Body")
        .Requires<engine::Image>("Title", "Image");
    // Breaks both kinds of requirement on purpose: Other exists without an Image, and Gone is
    // never created.
    registry.Register("Prefabs/Broken", [](Node& root) { root.CreateChild("Other"); })
        .Requires<engine::Image>("Other", "Image")
        .Requires("Gone");
    registry.Register("Prefabs/Throws", [](Node&) { throw std::runtime_error("bad layout"); });

    Scene scene;
    Node* popup = registry.Instantiate("Prefabs/Popups/Inform", scene.Root());
    ASSERT_NE(popup, nullptr);
    // The instance is named after the last segment of the template's path.
    EXPECT_EQ(popup->Name(), "Inform");
    EXPECT_EQ(popup->Parent(), &scene.Root());

    scene_test::LogCapture logs;
    EXPECT_EQ(registry.Instantiate("Prefabs/Nope", scene.Root()), nullptr);
    EXPECT_TRUE(logs.Contains("Template not found: Prefabs/Nope"));
    // The builder's exception does not reach the caller; it becomes a log entry and a null result.
    EXPECT_EQ(registry.Instantiate("Prefabs/Throws", scene.Root()), nullptr);
    EXPECT_TRUE(logs.Contains("bad layout"));
    EXPECT_EQ(scene.Root().ChildCount(), 1u);  // the failed build left nothing behind

    Node scratch("scratch");
    EXPECT_TRUE(registry.Check("Prefabs/Popups/Inform", scratch).empty());
    // Check collects the problems in the order the requirements were declared instead of stopping
    // at the first. It builds under scratch and removes what it built, as the child count of zero
    // shows.
    EXPECT_THAT(registry.Check("Prefabs/Broken", scratch),
                ::testing::ElementsAre("Prefabs/Broken: Other has no Image", "Prefabs/Broken: missing Gone"));
    EXPECT_EQ(registry.Check("Prefabs/Throws", scratch).size(), 1u);
    EXPECT_EQ(scratch.ChildCount(), 0u);
}
