/*
 * Checks which node lies under a point and which listener then receives the pointer, wheel, finger
 * and key events sent there. The first group of tests builds small node trees and raycasts them
 * directly in reference units, with the origin at the centre and y pointing up. The second group
 * queues events in output pixels through an input system bound to the same scene and a null
 * renderer, calls Update to deliver them, and compares the event names a recording component has
 * collected. Both rest on one fixture chain, so the input tests reuse the scene and the box helper
 * of the hit tests.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestUtil.h"
#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/PolygonShape.h"
#include "engine/scene/RectMask.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"

using engine::Node;
using engine::Vec2;
using scene_test::ExpectNear;

namespace {

// A 1080x1920 reference in a 540x960 output: one output pixel is two reference units.
class HitTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so nodes and camera changes made in
    // one test don't reach the next.
    engine::Scene scene;

    // The position is local to the parent and marks the middle of the box: size 200 at x 50 covers
    // -50 to 150. The Image is what makes the node a raycast target.
    Node& Box(Node& parent, const char* name, Vec2 pos, Vec2 size) {
        Node& n = parent.CreateChild(name);
        n.SetLocalPosition(pos);
        n.SetSize(size);
        n.AddComponent<engine::Image>();
        return n;
    }
    // Null means that nothing was hit. The interactable flag of the hit is dropped here, so a test
    // that needs it calls Raycast itself.
    Node* At(Vec2 p) { return scene.Raycast(p).node; }
};

}  // namespace

// The back box covers x -100 to 100 and the front one -50 to 150, so 80 lies in both and -80 in
// the back one alone. Switching the front node off and clearing its image's raycast target are
// tried separately, since either one has to uncover the back box.
TEST_F(HitTest, LaterSiblingIsOnTopAndInactiveNodesAreSkipped) {
    Node& back = Box(scene.Root(), "back", {0, 0}, {200, 200});
    Node& front = Box(scene.Root(), "front", {50, 0}, {200, 200});
    EXPECT_EQ(At({80, 0}), &front);
    EXPECT_EQ(At({-80, 0}), &back);
    EXPECT_EQ(At({400, 400}), nullptr);
    front.SetActive(false);
    EXPECT_EQ(At({80, 0}), &back);
    front.SetActive(true);
    front.GetComponent<engine::Image>()->SetRaycastTarget(false);
    EXPECT_EQ(At({80, 0}), &back);
}

TEST_F(HitTest, CanvasSortingOrderBeatsDrawingOrder) {
    Node& popupLayer = scene.Root().CreateChild("popups");
    // The order is set on the parent, and the popup box below it is ranked by it.
    popupLayer.AddComponent<engine::Canvas>().SetSortingOrder(10);
    Node& popup = Box(popupLayer, "popup", {0, 0}, {200, 200});
    Node& later = Box(scene.Root(), "later", {0, 0}, {200, 200});  // later in drawing order, lower order
    EXPECT_EQ(At({0, 0}), &popup);
    // Without the override the order of 10 no longer counts, and the two boxes fall back to
    // drawing order, in which the later sibling wins.
    popupLayer.GetComponent<engine::Canvas>()->SetOverrideSorting(false);
    EXPECT_EQ(At({0, 0}), &later);
}

// The two switches differ in what happens to the touch: with blocking off the ray passes the group
// and reaches the node behind, while with interactable off the group's node is still hit but the
// hit is marked as not interactable.
TEST_F(HitTest, GroupsThatDoNotBlockLetTouchesThroughAndNonInteractableOnesSwallowThem) {
    Node& back = Box(scene.Root(), "back", {0, 0}, {400, 400});
    Node& overlay = Box(scene.Root(), "overlay", {0, 0}, {400, 400});
    auto& group = overlay.AddComponent<engine::CanvasGroup>();
    Box(overlay, "button", {0, 0}, {100, 100});

    group.SetBlocksRaycasts(false);
    EXPECT_EQ(At({0, 0}), &back);

    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);
    const engine::RaycastHit hit = scene.Raycast({0, 0});
    // The button is the overlay's first child and is drawn over it, so it is the one hit even
    // though the group sits on its parent.
    EXPECT_EQ(hit.node, overlay.Child(0));
    EXPECT_FALSE(hit.interactable);
}

// The long side of the triangle runs along x + y = 0. The point (60, 60) is beyond it; after a
// half turn of the node the same point corresponds to (-60, -60) in the shape's own space, which
// is inside.
TEST_F(HitTest, PolygonShapesReplaceTheRectangle) {
    // A triangle in a 200x200 node: (−100,−100), (100,−100), (−100,100).
    Node& tri = scene.Root().CreateChild("tri");
    tri.SetSize({200, 200});
    // No Image is added here: the polygon alone makes the node a target.
    tri.AddComponent<engine::PolygonShape>(std::vector<Vec2>{{-100, -100}, {100, -100}, {-100, 100}});
    EXPECT_EQ(At({-50, -50}), &tri);
    EXPECT_EQ(At({60, 60}), nullptr);  // inside the rectangle, outside the triangle
    tri.SetLocalRotation(180);         // shapes turn with their node
    EXPECT_EQ(At({60, 60}), &tri);
}

TEST_F(HitTest, WorldObjectsAreHitThroughTheCameraBySortOrder) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->rect = {0, 0, 100, 100};
    // Both objects get the same 100-unit square, so the sorting order is the one thing that can
    // separate them.
    auto add = [&](const char* name, int order) -> Node& {
        Node& n = scene.WorldRoot().CreateChild(name);
        n.AddComponent<engine::SpriteRenderer>(sprite).SetSortingOrder(order);
        n.AddComponent<engine::PolygonShape>(std::vector<Vec2>{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
        return n;
    };
    Node& high = add("house", 5);
    Node& low = add("ground", 1);
    // With the camera at (1000, 0) the reference point (0, 0) looks at world (1000, 0), where both
    // objects are placed. A raycast that skipped the camera would miss them.
    scene.GetCamera().position = {1000, 0};
    high.SetLocalPosition(Vec2{1000, 0});
    low.SetLocalPosition(Vec2{1000, 0});
    EXPECT_EQ(At({0, 0}), &high);
    // The house drops from 5 to 0, below the ground's 1, so the same point now finds the ground.
    high.GetComponent<engine::SpriteRenderer>()->SetSortingOrder(0);
    EXPECT_EQ(At({0, 0}), &low);
    scene.GetCamera().zoom = 2;  // the 100-unit objects now span 200 reference units
    // Zoom divides the distance from the centre: 90 / 2 = 45 is within the square's half width of
    // 50, while 110 / 2 = 55 is past it.
    EXPECT_EQ(At({90, 0}), &low);
    EXPECT_EQ(At({110, 0}), nullptr);
}

// The viewport covers x -100 to 100 and the item 50 to 250. At 75 both agree; at 175 the item's
// own rectangle contains the point but the mask cuts it off. The viewport has no image, so nothing
// else is hit there.
TEST_F(HitTest, MasksClipTheirDescendants) {
    Node& viewport = scene.Root().CreateChild("viewport");
    viewport.SetSize({200, 200});
    viewport.AddComponent<engine::RectMask>();
    Node& item = Box(viewport, "item", {150, 0}, {200, 200});  // half outside the viewport
    EXPECT_EQ(At({75, 0}), &item);
    EXPECT_EQ(At({175, 0}), nullptr);
}

// --- input delivery

namespace {

// Logs each callback by name in order of arrival, so that a test can compare one list. The mask
// given at construction decides which events the node accepts; kinds left out of it are offered to
// its ancestors.
struct Recorder : engine::Component, engine::PointerListener {
    unsigned accepts;
    std::vector<std::string> events;
    explicit Recorder(unsigned a) : accepts(a) {}
    unsigned AcceptedPointerEvents() const override { return accepts; }
    void OnPointerDown(const engine::PointerEvent&) override { events.push_back("down"); }
    void OnPointerUp(const engine::PointerEvent&) override { events.push_back("up"); }
    void OnPointerClick(const engine::PointerEvent&) override { events.push_back("click"); }
    void OnBeginDrag(const engine::PointerEvent&) override { events.push_back("begin"); }
    void OnDrag(const engine::PointerEvent&) override { events.push_back("drag"); }
    void OnEndDrag(const engine::PointerEvent&) override { events.push_back("end"); }
    void OnScroll(const engine::PointerEvent& e) override {
        // The amounts are cut to whole numbers to keep the text comparable, so a fractional scroll
        // would lose its fraction here.
        events.push_back("scroll " + std::to_string(int(e.scroll.x)) + " " + std::to_string(int(e.scroll.y)));
    }
    void OnBeginPinch(const engine::PointerEvent& e) override {
        events.push_back("begin-pinch");
        // The starting midpoint is stored too, so this list ends up one entry longer than the
        // scales and deltas, which are filled by the pinch steps alone.
        midpoints.push_back(e.position);
    }
    void OnPinch(const engine::PointerEvent& e) override {
        events.push_back("pinch");
        scales.push_back(e.pinchScale);
        midpoints.push_back(e.position);
        deltas.push_back(e.delta);
    }
    void OnEndPinch(const engine::PointerEvent&) override { events.push_back("end-pinch"); }
    std::vector<float> scales;
    std::vector<Vec2> midpoints, deltas;
};

// Drag, scroll and pinch are left out on purpose of the mask's use: a button made with it lets
// those pass to a listener further up the tree.
constexpr unsigned kButton = engine::PointerKind::Down | engine::PointerKind::Up | engine::PointerKind::Click;

class InputTest : public HitTest {
  protected:
    // Declared before the input system because members are built in this order and the input
    // system is constructed from the renderer. The scene belongs to the base class and therefore
    // exists before both.
    engine::NullRenderer renderer{{540, 960}};
    engine::InputSystem input{scene, renderer};
    // The output pixel of a reference point.
    Vec2 Px(Vec2 ref) { return input.ReferenceToScreen(ref); }
};

}  // namespace

TEST_F(InputTest, ClickReachesTheAncestorThatAcceptsItOnlyWhenReleasedOverIt) {
    Node& button = Box(scene.Root(), "button", {0, 0}, {200, 100});
    auto& rec = button.AddComponent<Recorder>(kButton);
    Box(button, "label", {0, 0}, {100, 50});  // the hit lands on the child; the event bubbles up

    // A tap stands for a press and a release at one point. Injected events wait in a queue, so the
    // recorder stays empty until Update.
    input.InjectTap(Px({0, 0}));
    input.Update();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "up", "click"}));

    rec.events.clear();
    input.InjectPointerDown(Px({0, 0}));
    // The button reaches 100 units sideways and 50 up, so (400, 400) is well outside. The up still
    // goes to the node that was pressed, which keeps its down and up paired.
    input.InjectPointerUp(Px({400, 400}));  // released elsewhere: no click
    input.Update();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "up"}));
}

// The press belongs to the button and the drag to the list above it, since neither accepts the
// other's events. The button still gets its up, but no click although the pointer is released
// within the list.
TEST_F(InputTest, DraggingPastTheThresholdGoesToTheDragListenerAndCancelsTheClick) {
    Node& list = Box(scene.Root(), "list", {0, 0}, {600, 600});
    auto& dragger = list.AddComponent<Recorder>(static_cast<unsigned>(engine::PointerKind::Drag));
    Node& item = Box(list, "item", {0, 0}, {200, 100});
    auto& button = item.AddComponent<Recorder>(kButton);

    input.InjectPointerDown(Px({0, 0}));
    input.InjectPointerMove(Px({0, 10}));  // under the threshold
    // This move crosses the threshold and yields both "begin" and the first "drag"; the move to 80
    // yields the second. The earlier move of 10 units, 5 output pixels, yields nothing.
    input.InjectPointerMove(Px({0, 60}));
    input.InjectPointerMove(Px({0, 80}));
    input.InjectPointerUp(Px({0, 80}));
    input.Update();
    EXPECT_EQ(button.events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(dragger.events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
}

TEST_F(InputTest, NonInteractableGroupSwallowsThePressAndNothingBehindGetsIt) {
    Node& back = Box(scene.Root(), "back", {0, 0}, {600, 600});
    auto& behind = back.AddComponent<Recorder>(kButton);
    Node& panel = Box(scene.Root(), "panel", {0, 0}, {400, 400});
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& onPanel = panel.AddComponent<Recorder>(kButton);

    // The panel is hit first and swallows the tap: neither its own recorder nor the one behind
    // sees a thing.
    group.SetInteractable(false);
    input.InjectTap(Px({0, 0}));
    input.Update();
    EXPECT_TRUE(onPanel.events.empty());
    EXPECT_TRUE(behind.events.empty());

    group.SetInteractable(true);
    // Interactable again but not blocking: the panel is now passed over by the ray, so the tap
    // goes to the node behind instead of the panel.
    group.SetBlocksRaycasts(false);
    input.InjectTap(Px({0, 0}));
    input.Update();
    EXPECT_TRUE(onPanel.events.empty());
    EXPECT_EQ(behind.events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputTest, HandlerThatDestroysItsNodeAndOneThatThrowsLeaveInputWorking) {
    Node& a = Box(scene.Root(), "a", {-200, 0}, {100, 100});
    auto& handlers = a.AddComponent<engine::PointerHandlers>();
    // Destroying the node in its own down handler leaves the rest of the tap, the up and the
    // click, still to be processed for a node that is going away.
    handlers.onDown = [&a](const engine::PointerEvent&) { a.Destroy(); };
    handlers.onClick = [](const engine::PointerEvent&) { ADD_FAILURE() << "a destroyed node got a click"; };
    Node& b = Box(scene.Root(), "b", {200, 0}, {100, 100});
    b.AddComponent<engine::PointerHandlers>().onClick = [](const engine::PointerEvent&) {
        throw std::runtime_error("boom");
    };

    // Set up before the update so that the message of the exception thrown in the click handler is
    // caught in the log.
    scene_test::LogCapture logs;
    // Both taps are queued for one update, so the second has to be handled in spite of what the
    // first did to its node.
    input.InjectTap(Px({-200, 0}));
    input.InjectTap(Px({200, 0}));
    EXPECT_NO_THROW(input.Update());
    // Destroyed nodes are removed by the flush, so the child count is taken after it: one of the
    // two boxes remains.
    scene.FlushDestroyed();
    EXPECT_TRUE(logs.Contains("boom"));
    EXPECT_EQ(scene.Root().ChildCount(), 1u);
}

// The release flag is true in the update that handles the key's release and false again after the
// next one, even with no new event. Holding the key sets the down state but not the release flag.
TEST_F(InputTest, BackKeyIsReleasedForOneFrameAndPointerConvertsToWorld) {
    input.InjectKeyDown(engine::Key::Back);
    input.Update();
    EXPECT_TRUE(input.IsKeyDown(engine::Key::Back));
    EXPECT_FALSE(input.BackReleasedThisFrame());
    input.InjectKeyUp(engine::Key::Back);
    input.Update();
    EXPECT_TRUE(input.BackReleasedThisFrame());
    input.Update();
    EXPECT_FALSE(input.BackReleasedThisFrame());

    // Output pixel (270, 480) is the centre; (0, 0) the top-left corner of the reference.
    scene.GetCamera().position = {100, 50};
    // At zoom 0.5 each reference unit spans two world units: the corner (-540, 960) becomes
    // (-1080, 1920), and the camera position (100, 50) is added after that.
    scene.GetCamera().zoom = 0.5f;
    input.InjectPointerMove({0, 0});
    input.Update();
    ExpectNear(input.PointerReference(), {-540, 960});
    ExpectNear(input.PointerWorld(), {100 - 1080, 50 + 1920});
}

// The scale is the smaller of 1000 / 1080 and 960 / 1920, so 0.5. The picture is then 540 pixels
// wide, which leaves (1000 - 540) / 2 = 230 on each side; pixel x 100 falls in the left bar.
TEST_F(InputTest, LetterboxedOutputMapsThroughTheBars) {
    renderer.SetOutput({1000, 960});  // wider than portrait: bars left and right
    const engine::Viewport v = input.CurrentViewport();
    EXPECT_FLOAT_EQ(v.Scale(), 0.5f);
    ExpectNear(v.Offset(), {230, 0});
    ExpectNear(input.ScreenToReference({500, 480}), {0, 0});
    ExpectNear(input.ScreenToReference({230, 0}), {-540, 960});
    EXPECT_FALSE(v.Contains({100, 480}));
}

TEST_F(InputTest, ExtendedOutputGrowsTheCanvasWithoutBars) {
    // The last argument turns on the extended canvas. This scene needs its own input system, but
    // it shares the fixture's renderer and so its output size.
    engine::Scene wide(engine::SceneOptions{{1080, 1920}, nullptr, nullptr, {}, {}, true});
    engine::InputSystem wideInput{wide, renderer};
    struct Case {
        engine::OutputSize output;
        Vec2 canvas;
    };
    const Case cases[] = {
        {{540, 960}, {1080, 1920}},       // the authored shape: nothing changes
        {{960, 540}, {3413.333f, 1920}},  // landscape: the height fits, the width grows
        {{800, 960}, {1600, 1920}},       // wider: more room to the sides
        {{540, 1200}, {1080, 2400}},      // taller: more room above and below
    };
    for (const Case& c : cases) {
        // The renderer and the scene are each told the new size, as the viewport and the canvas
        // are both compared with it below. For 960x540 the scale is 540 / 1920 = 0.28125, and 960
        // / 0.28125 gives the width of 3413.333.
        renderer.SetOutput(c.output);
        wide.FitOutput(c.output);
        const engine::Viewport v = wideInput.CurrentViewport();
        ExpectNear(v.Extent(), c.canvas);
        ExpectNear(wide.CanvasSize(), c.canvas);
        ExpectNear(v.Offset(), {0, 0});
        EXPECT_EQ(v.Area().w, c.output.width);
        EXPECT_EQ(v.Area().h, c.output.height);
        // The top-left pixel is the canvas's corner and the centre stays the centre.
        ExpectNear(wideInput.ScreenToReference({0, 0}), {-c.canvas.x / 2, c.canvas.y / 2});
        ExpectNear(wideInput.ScreenToReference({c.output.width / 2.0f, c.output.height / 2.0f}), {0, 0});
    }

    // A button anchored to the right edge follows the window's edge and is hit there.
    renderer.SetOutput({800, 960});
    Node& edge = wide.Root().CreateChild("edge");
    edge.SetRect({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {100, 100});
    edge.AddComponent<engine::Image>();
    auto& rec = edge.AddComponent<Recorder>(kButton);
    // With a scale of 0.5 the canvas is 1600 wide and its right edge is at 800. Pixel 795 maps to
    // (795 - 400) / 0.5 = 790, ten units inside that edge and beyond the 540 where the authored
    // shape ends.
    wideInput.InjectTap({795, 480});
    wideInput.Update();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputTest, WheelTurnsGoToTheScrollListenerUnderThePointer) {
    Node& list = Box(scene.Root(), "list", {0, 0}, {600, 600});
    auto& scroller = list.AddComponent<Recorder>(static_cast<unsigned>(engine::PointerKind::Scroll));
    Node& item = Box(list, "item", {0, 0}, {200, 100});
    auto& button = item.AddComponent<Recorder>(kButton);
    Node& cover = Box(scene.Root(), "cover", {250, 250}, {100, 100});
    // The cover lies over a corner of the list, so a wheel turn there would reach the list if the
    // group let it through.
    cover.AddComponent<engine::CanvasGroup>().SetInteractable(false);

    // Whole and precise amounts are filled with the same values, so the result doesn't depend on
    // which of them is read.
    const auto wheel = [](Vec2 at, int x, int y, bool flipped) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = x, e.wheel.y = y;
        e.wheel.preciseX = float(x), e.wheel.preciseY = float(y);
        e.wheel.mouseX = int(at.x), e.wheel.mouseY = int(at.y);
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    };
    input.HandleSdlEvent(wheel(Px({0, 0}), 0, -2, false));     // over the item: bubbles to the list
    input.HandleSdlEvent(wheel(Px({-200, 200}), 1, 0, true));  // a flipped touchpad is turned back
    input.HandleSdlEvent(wheel(Px({250, 250}), 0, 1, false));  // over a non-interactable group
    input.HandleSdlEvent(wheel(Px({500, 900}), 0, 1, false));  // over nothing
    input.InjectPointerDown(Px({0, 0}));                       // pressed: the wheel still scrolls
    input.InjectScroll(Px({0, 0}), {0, 3});
    input.InjectPointerUp(Px({0, 0}));
    input.Update();
    // Two of the five turns leave no trace: the one over the cover and the one over empty space.
    // The flipped turn arrives as -1, its sign reversed.
    EXPECT_EQ(scroller.events, (std::vector<std::string>{"scroll 0 -2", "scroll -1 0", "scroll 0 3"}));
    // Scrolling between press and release does not cancel the click.
    EXPECT_EQ(button.events, (std::vector<std::string>{"down", "up", "click"}));
    ExpectNear(input.PointerScreen(), Px({0, 0}));
}

// Losing focus and being minimised both report false, being restored and gaining focus both report
// true, and a moved window reports nothing. Repeated values are passed on, so a callback has to
// cope with the same state twice in a row.
TEST_F(InputTest, WindowFocusAndMinimisingReachTheFocusCallbackInOrder) {
    std::vector<bool> changes;
    input.onFocusChanged = [&](bool hasFocus) { changes.push_back(hasFocus); };
    const Uint8 events[] = {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                            SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MOVED};
    for (Uint8 kind : events) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        input.HandleSdlEvent(e);
    }
    EXPECT_EQ(changes, (std::vector<bool>{false, false, true, true}));
}

// The area accepts drag and pinch and the item on it the button events, so each gesture shows up
// in its own recorder.
TEST_F(InputTest, OneFingerIsThePointerAndASecondTurnsItsPressIntoAPinch) {
    Node& area = Box(scene.Root(), "area", {0, 0}, {800, 800});
    auto& pincher = area.AddComponent<Recorder>(engine::PointerKind::Drag | engine::PointerKind::Pinch);
    Node& item = Box(area, "item", {0, 0}, {200, 200});
    auto& button = item.AddComponent<Recorder>(kButton);

    // One finger: a tap clicks, a drag drags, as the mouse does.
    input.InjectFingerDown(7, Px({0, 0}));
    input.InjectFingerUp(7, Px({0, 0}));
    input.InjectFingerDown(7, Px({0, 0}));
    // The single move is past the threshold, so it gives "begin" and "drag" at once, and the lift
    // that follows gives "up" without a click.
    input.InjectFingerMove(7, Px({0, 60}));
    input.InjectFingerUp(7, Px({0, 60}));
    input.Update();
    EXPECT_EQ(button.events, (std::vector<std::string>{"down", "up", "click", "down", "up"}));
    EXPECT_EQ(pincher.events, (std::vector<std::string>{"begin", "drag", "end"}));

    // Two fingers: the first one's press is called off (no click even though it never moved), the
    // pinch goes to the listener under the midpoint, spreading gives ratios above 1 and closing
    // below, and the midpoint's movement is the pinch's delta.
    button.events.clear();
    pincher.events.clear();
    input.InjectFingerDown(1, Px({-50, 0}));
    input.InjectFingerDown(2, Px({50, 0}));
    input.InjectFingerMove(2, Px({150, 0}));    // 100 -> 200 apart, midpoint (50, 0)
    input.InjectFingerMove(1, Px({-50, 100}));  // 200 -> 223.6, midpoint (50, 50)
    input.InjectFingerMove(2, Px({50, 100}));   // 223.6 -> 100, midpoint (0, 100)
    input.InjectFingerMove(3, Px({300, 300}));  // not down: ignored
    input.InjectFingerDown(3, Px({300, 300}));  // a third finger counts for nothing
    input.InjectFingerMove(3, Px({350, 300}));
    input.InjectFingerUp(2, Px({50, 100}));
    // The area would accept a drag, yet this long move by the finger left over from the pinch adds
    // no "begin" to its list.
    input.InjectFingerMove(1, Px({-50, 300}));  // the rest of this touch presses nothing, not
    input.InjectFingerUp(3, Px({350, 300}));
    input.InjectFingerMove(1, Px({-50, 50}));
    input.InjectFingerUp(1, Px({-50, 50}));  // even lifted on the button it first came down on
    input.Update();
    EXPECT_EQ(button.events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(pincher.events,
              (std::vector<std::string>{"begin-pinch", "pinch", "pinch", "pinch", "end-pinch"}));
    // Stops the test before the fixed indexes below could read past the end if a pinch step were
    // lost.
    ASSERT_EQ(pincher.scales.size(), 3u);
    EXPECT_NEAR(pincher.scales[0], 2.0f, 1e-3f);
    // Each scale compares with the step before, not with the start of the pinch: 223.6 / 200 =
    // 1.118 here, and then 100 / 223.6 = 0.447.
    EXPECT_NEAR(pincher.scales[1], std::sqrt(200.0f * 200 + 100 * 100) / 200, 1e-3f);
    EXPECT_NEAR(pincher.scales[2], 100 / std::sqrt(200.0f * 200 + 100 * 100), 1e-3f);
    const std::vector<Vec2> midpoints{{0, 0}, {50, 0}, {50, 50}, {0, 100}};
    ASSERT_EQ(pincher.midpoints.size(), midpoints.size());
    for (std::size_t i = 0; i < midpoints.size(); ++i) ExpectNear(pincher.midpoints[i], midpoints[i]);
    // The last step moves the midpoint from (50, 50) to (0, 100), in reference units.
    ExpectNear(pincher.deltas[2], {-50, 50});
    EXPECT_FALSE(input.Pinching());

    // Every finger up: the next touch is a pointer again.
    button.events.clear();
    input.InjectFingerDown(4, Px({0, 0}));
    input.InjectFingerUp(4, Px({0, 0}));
    input.Update();
    EXPECT_EQ(button.events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputTest, SdlFingersMapToTheOutputAndTheirMouseCopiesAreDropped) {
    // At 1080x1920 the scale is 1, so the button at (270, 480) has its centre at pixel (540 + 270,
    // 960 - 480) = (810, 480).
    renderer.SetOutput({1080, 1920});
    Node& button = Box(scene.Root(), "button", {270, 480}, {100, 100});
    auto& rec = button.AddComponent<Recorder>(kButton);
    // (270, 480) in reference units is three quarters across and a quarter down.
    const auto finger = [](Uint32 type, Sint64 touch, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = 5;
        e.tfinger.x = x, e.tfinger.y = y;
        return e;
    };
    const auto mouse = [](Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the member that belongs to the event type is the one to fill.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
        }
        return e;
    };
    // A touch, with the mouse events SDL makes from it: one click.
    input.HandleSdlEvent(finger(SDL_FINGERDOWN, 3, 0.75f, 0.25f));
    // SDL_TOUCH_MOUSEID marks a mouse event made from a touch. If it were counted as well, the
    // list would show a second press.
    input.HandleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 810, 480));
    input.HandleSdlEvent(finger(SDL_FINGERUP, 3, 0.75f, 0.25f));
    input.HandleSdlEvent(mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 810, 480));
    input.Update();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "up", "click"}));
    ExpectNear(input.PointerScreen(), {810, 480});

    // A mouse click, with the touch SDL makes from it: one click. A finger elsewhere misses.
    rec.events.clear();
    input.HandleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 0, 810, 480));
    // The reverse case: SDL_MOUSE_TOUCHID marks a touch made from the mouse, so this finger must
    // neither press again nor count as a second pointer during the click.
    input.HandleSdlEvent(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0.75f, 0.25f));
    input.HandleSdlEvent(finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0.75f, 0.25f));
    input.HandleSdlEvent(mouse(SDL_MOUSEBUTTONUP, 0, 810, 480));
    // A real finger at pixel (270, 480), which is reference (-270, 480): it's handled but lies
    // left of the button, so the recorder gets nothing from it.
    input.HandleSdlEvent(finger(SDL_FINGERDOWN, 3, 0.25f, 0.25f));
    input.HandleSdlEvent(finger(SDL_FINGERUP, 3, 0.25f, 0.25f));
    input.Update();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "up", "click"}));
}
