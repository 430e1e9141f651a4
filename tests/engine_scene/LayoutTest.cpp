/*
 * Checks the geometry produced by layout groups, content fitters, text measuring and scroll views.
 * Each layout test builds a small tree under a scene's root, sets component fields directly, runs
 * UpdateLayout and compares child rectangles or node sizes with numbers worked out by hand. A
 * changed field is followed by another UpdateLayout before the next check. The scroll view tests
 * run no layout pass: they read the content's anchored position straight after each call.
 */
#include <gtest/gtest.h>

#include "SceneTestUtil.h"
#include "engine/render/FontLibrary.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Text.h"

using engine::Node;
using engine::Vec2;
using scene_test::ExpectNear;

namespace {

// Anchors and pivot keep their defaults, which the wheel test relies on: its content starts
// centred, at anchored position (0, 0).
Node& Child(Node& parent, const char* name, Vec2 size) {
    Node& n = parent.CreateChild(name);
    n.SetSize(size);
    return n;
}

// The child's rectangle in its parent's space: left, bottom, right, top.
std::array<float, 4> Edges(const Node& n) {
    // The local position is where the pivot lies, so the low edges are pivot times size below it.
    // With pivot (0, 1), size 50x60 and position (-120, 45) the result is -120, -15, -70, 45.
    // Rotation and scale are ignored.
    const Vec2 p = n.LocalPosition().XY(), s = n.Size(), pv = n.Pivot();
    return {p.x - pv.x * s.x, p.y - pv.y * s.y, p.x + (1 - pv.x) * s.x, p.y + (1 - pv.y) * s.y};
}

}  // namespace

TEST(LayoutGroups, HorizontalLinesChildrenUpWithSpacingPaddingAndAlignment) {
    engine::Scene scene;
    Node& row = Child(scene.Root(), "row", {500, 100});  // spans x -250..250, y -50..50
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 10;
    // The order is left, right, top, bottom, so the inner area becomes x -230..250 and y -50..45.
    layout.padding = {20, 0, 5, 0};
    Node& a = Child(row, "a", {100, 40});
    Node& hidden = Child(row, "hidden", {100, 40});
    Node& b = Child(row, "b", {50, 60});
    b.SetPivot({0, 1});  // pivots do not change where the rectangle goes
    // An inactive child takes neither width nor a gap: a ends at -130 and b starts at -120, one
    // spacing further on.
    hidden.SetActive(false);

    scene.UpdateLayout();
    EXPECT_EQ(Edges(a), (std::array<float, 4>{-230, 5, -130, 45}));
    EXPECT_EQ(Edges(b), (std::array<float, 4>{-120, -15, -70, 45}));

    layout.childAlignment = engine::TextAnchor::MiddleRight;
    scene.UpdateLayout();
    // Content 160 wide ends at the right edge; each child centred on the inner height (95).
    EXPECT_EQ(Edges(b)[2], 250);
    EXPECT_EQ(Edges(a)[0], 90);
    // The top padding leaves an inner area from -50 to 45, whose middle is -2.5 rather than 0.
    EXPECT_FLOAT_EQ((Edges(a)[1] + Edges(a)[3]) / 2, -2.5f);
}

TEST(LayoutGroups, VerticalWithSizeControlAndAFitterSizesToItsContent) {
    engine::Scene scene;
    Node& column = Child(scene.Root(), "column", {300, 10});
    column.SetPivot({0.5f, 1});  // grows downwards from its top edge
    auto& layout = column.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 4;
    layout.padding = {0, 0, 10, 10};
    layout.controlChildWidth = true;
    layout.forceExpandWidth = true;
    auto& fitter = column.AddComponent<engine::ContentSizeFitter>();
    // Replaces the column's initial height of 10; the horizontal fit is not set, so the width
    // stays 300 for the items to stretch to.
    fitter.verticalFit = engine::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        Node& item = Child(column, "item", {50, 30});
        item.AddComponent<engine::LayoutElement>().preferredHeight = 30;
    }

    scene.UpdateLayout();
    EXPECT_FLOAT_EQ(column.Size().y, 10 + 30 * 3 + 4 * 2 + 10);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto e = Edges(*column.Child(i));
        EXPECT_FLOAT_EQ(e[0], -150);  // stretched to the full width
        EXPECT_FLOAT_EQ(e[2], 150);
        // Height 30 plus spacing 4 makes a stride of 34, so the tops lie at -10, -44 and -78 below
        // the column's top edge.
        EXPECT_FLOAT_EQ(e[3], -10 - 34.0f * static_cast<float>(i));
    }
    // A layout switched off leaves the children where they are.
    layout.SetEnabled(false);
    // A pass that still placed the children would pull this one back to -25, the centre of the
    // first slot.
    column.Child(0)->SetLocalPosition(Vec2{0, 500});
    scene.UpdateLayout();
    EXPECT_FLOAT_EQ(column.Child(0)->LocalPosition().y, 500);
}

TEST(LayoutGroups, FitterFollowsATextsPreferredSize) {
    engine::FontLibrary fonts;
    engine::SceneOptions options;
    // The text is measured with these fonts; the library is declared before the scene and so
    // outlives it.
    options.fonts = &fonts;
    engine::Scene scene(options);
    Node& label = Child(scene.Root(), "label", {10, 10});
    auto& text = label.AddComponent<engine::Text>("Play");
    text.SetFontSize(40);
    auto& fitter = label.AddComponent<engine::ContentSizeFitter>();
    fitter.horizontalFit = engine::FitMode::PreferredSize;
    fitter.verticalFit = engine::FitMode::PreferredSize;
    scene.UpdateLayout();
    const Vec2 one = label.Size();
    // Loose bounds keep the test independent of exact font metrics.
    EXPECT_GT(one.x, 40);
    EXPECT_GT(one.y, 30);
    text.SetText("Play Play");
    scene.UpdateLayout();
    EXPECT_GT(label.Size().x, one.x * 1.8f);
    EXPECT_FLOAT_EQ(label.Size().y, one.y);

    // Wrapping at a fixed width adds lines; spacing widens.
    fitter.horizontalFit = engine::FitMode::Unconstrained;
    // Room for one word but not for two, which need over 1.8 times the width. Horizontal fitting
    // has to be off, or the fitter would overwrite this width.
    label.SetWidth(one.x * 1.2f);
    scene.UpdateLayout();
    EXPECT_EQ(text.Lines().size(), 2u);
    EXPECT_GT(label.Size().y, one.y * 1.5f);
    const float plain = text.PreferredWidth();
    text.SetCharacterSpacing(5);
    EXPECT_NEAR(text.PreferredWidth(), plain + 5 * 8, 2);  // nine characters, eight gaps
}

TEST(TextCase, MapsLatinAndCyrillic) {
    // The letter ё lies outside the contiguous а..я range in Unicode, so a fixed offset for that
    // range would miss it.
    EXPECT_EQ(engine::ToUpperCase("play ёлка"), "PLAY ЁЛКА");
    EXPECT_EQ(engine::ToLowerCase("ИГРАТЬ Now"), "играть now");
}

// --- scroll view

TEST(ScrollView, NormalizedPositionMapsContentEdgesToViewportEdges) {
    engine::Scene scene;
    Node& view = Child(scene.Root(), "view", {400, 400});
    auto& scroll = view.AddComponent<engine::ScrollView>();
    // Exceeds the viewport by 1000 across and 800 down, which are the full scroll ranges.
    Node& content = Child(view, "content", {1400, 1200});
    content.SetRect({0, 1}, {0, 1}, {0, 1}, {0, 0}, {1400, 1200});  // top-left at the viewport's top-left
    scroll.SetContent(&content);

    // Content top-left at the viewport's: fully left (x = 0) and fully up (y = 1).
    ExpectNear(scroll.NormalizedPosition(), {0, 1});
    scroll.SetNormalizedPosition({1, 0});
    ExpectNear(content.AnchoredPosition(), {-1000, 800});
    scroll.SetNormalizedPosition({0.5f, 0.25f});
    ExpectNear(scroll.NormalizedPosition(), {0.5f, 0.25f});
    // Half of 1000 to the left, and 1 - 0.25 = 0.75 of 800 upwards, because y counts from the
    // bottom.
    ExpectNear(content.AnchoredPosition(), {-500, 600});

    // Dragging moves the content and clamps it to the viewport.
    scroll.horizontal = false;
    // The 300 is dropped because its axis is off, and 10000 stops at the limit of 800.
    scroll.Scroll({300, 10000});
    ExpectNear(scroll.NormalizedPosition(), {0.5f, 0});
    scroll.vertical = false;
    scroll.horizontal = true;
    scroll.Scroll({-10000, 0});
    ExpectNear(scroll.NormalizedPosition(), {1, 0});
}

TEST(ScrollView, WheelScrollsTheAxisWithMoreRoomByAStepPerNotch) {
    struct Case {
        const char* what;
        Vec2 content;
        bool horizontal, vertical;
        Vec2 notches;
        Vec2 moved;  // the content's move
    };
    // A notch is worth 120 units, and the room on an axis is the content's size minus 400. A
    // 1400x500 map has 1000 across and 100 down, so a plain wheel goes sideways. In the horizontal
    // list the vertical room is larger, 1200 against 1000, but that axis is off. Fifty notches ask
    // for 6000 and stop at 600, half of 1200, since centred content starts mid-range.
    const Case cases[] = {
        {"a tall list: away from the user shows what is above", {400, 1600}, true, true, {0, 1}, {0, -120}},
        {"a wide map: a plain wheel goes sideways", {1400, 500}, true, true, {0, -1}, {-120, 0}},
        {"a wide map: away from the user shows the left", {1400, 500}, true, true, {0, 2}, {240, 0}},
        {"a horizontal list keeps to its axis", {1400, 1600}, true, false, {0, -1}, {-120, 0}},
        {"a tilt to the right shows the right", {1400, 1600}, true, true, {1, 0}, {-120, 0}},
        {"clamped at the content's edge", {400, 1600}, true, true, {0, 50}, {0, -600}},
        {"no room: nothing moves", {400, 400}, true, true, {0, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        engine::Scene scene;
        Node& view = Child(scene.Root(), "view", {400, 400});
        auto& scroll = view.AddComponent<engine::ScrollView>();
        scroll.horizontal = c.horizontal;
        scroll.vertical = c.vertical;
        Node& content = Child(view, "content", c.content);
        scroll.SetContent(&content);
        int changes = 0;
        scroll.onValueChanged = [&](Vec2) { ++changes; };
        engine::PointerEvent e;
        e.scroll = c.notches;
        scroll.OnScroll(e);
        SCOPED_TRACE(c.what);
        ExpectNear(content.AnchoredPosition(), c.moved);
        // The callback fires once per wheel event, even in the case where nothing moved.
        EXPECT_EQ(changes, 1);
    }

    // A turn during a drag is left alone.
    engine::Scene scene;
    Node& view = Child(scene.Root(), "view", {400, 400});
    auto& scroll = view.AddComponent<engine::ScrollView>();
    Node& content = Child(view, "content", {400, 1600});
    scroll.SetContent(&content);
    // No end of drag follows, so the wheel turns while the drag is in progress; otherwise this
    // notch would move the content by -120.
    scroll.OnBeginDrag({});
    engine::PointerEvent e;
    e.scroll = {0, 1};
    scroll.OnScroll(e);
    ExpectNear(content.AnchoredPosition(), {0, 0});
}
