// The templates' building kit: where its children stand, how its texts set, and what a popup
// built from it catches.

#include "UITestFixture.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/UIBuild.h"

namespace {

using namespace ui_test;
using engine::Rect;
using engine::Vec2;

class UIBuildTest : public UIFixture {
  protected:
    engine::Node& Parent() {
        // 1000 x 800 around the scene's centre: its left edge at -500, its bottom at -400.
        return UIBuild::Child(scene.Root(), "Parent", {1000, 800});
    }
};

TEST_F(UIBuildTest, AChildStandsWithItsPivotAtTheAnchoredPointPlusThePosition) {
    const struct {
        Vec2 position, anchor, pivot;
        Rect expected;  // left, bottom, width, height
    } cases[] = {
        {{}, UIBuild::CENTRE, UIBuild::CENTRE, {-50, -25, 100, 50}},
        {{10, 20}, UIBuild::CENTRE, UIBuild::CENTRE, {-40, -5, 100, 50}},
        // The top-right corner, the child hanging inside it: the anchor and the pivot differ.
        {{-20, -20}, {1, 1}, {1, 1}, {380, 330, 100, 50}},
        // Anchored at the top edge, centred on it.
        {{0, -10}, {0.5f, 1}, UIBuild::CENTRE, {-50, 365, 100, 50}},
        // Anchored at the middle, its pivot low: the child stands above the point.
        {{0, 0}, UIBuild::CENTRE, {0.5f, 0}, {-50, 0, 100, 50}},
    };
    engine::Node& parent = Parent();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.expected.x << "," << c.expected.y);
        engine::Node& child = UIBuild::Child(parent, "Child", {100, 50}, c.position, c.anchor, c.pivot);
        scene.UpdateLayout();
        const Rect r = child.WorldRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.w, c.expected.w);
        EXPECT_FLOAT_EQ(r.h, c.expected.h);
    }
    engine::Node& filling = UIBuild::Stretched(parent, "Filling");
    scene.UpdateLayout();
    EXPECT_FLOAT_EQ(filling.WorldRect().w, 1000);
    EXPECT_FLOAT_EQ(filling.WorldRect().h, 800);
}

TEST_F(UIBuildTest, TextsKeepToOneLineWrappedTextsWrapAndBothTakeTheirLooksFonts) {
    UILook look;
    look.font = "Regular";
    look.boldFont = "Heavy";
    engine::Node& parent = Parent();
    const struct {
        engine::Text& text;
        const char* font;
        bool wrap;
    } cases[] = {
        {UIBuild::AddText(parent.CreateChild("A"), 40, UIPalette::BROWN, false), "DejaVuSans", false},
        {UIBuild::AddText(parent.CreateChild("B"), 40, UIPalette::BROWN, true), "DejaVuSans-Bold", false},
        {UIBuild::AddWrappedText(parent.CreateChild("C"), 40, UIPalette::BROWN, false), "DejaVuSans", true},
        {UIBuild::AddText(parent.CreateChild("D"), look, {40, UIPalette::BROWN, true}), "Heavy", false},
        {UIBuild::AddWrappedText(parent.CreateChild("E"), look, {40, UIPalette::BROWN, false}), "Regular",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.GetNode().Name());
        EXPECT_EQ(c.text.Font(), c.font);
        EXPECT_EQ(c.text.Wrap(), c.wrap);
        EXPECT_FALSE(c.text.RaycastTarget()) << "a text never takes a tap from the control under it";
    }
}

TEST_F(UIBuildTest, APopupFrameDimsTheScreenAndItsShadowBodyAndCrossTakeTheirOwnTaps) {
    engine::Node& root = scene.Root().CreateChild("Popup");
    engine::Node& body = UIBuild::PopupFrame(root, {600, 400}, {0, 40});
    SimpleButton& cross = UIBuild::CrossButton(body, 100, {-10, -10}, {1, 1});
    SimpleButton& shadow = UIBuild::ShadowButton(root);
    scene.UpdateLayout();

    // No sprites here: the shadow and the body are drawn in their looks' fallback colours.
    const UILook& look = UILook::Default();
    const engine::Color dim = root.Find("Shadow")->GetComponent<engine::Image>()->GetColor();
    EXPECT_FLOAT_EQ(dim.a, look.shadow.fallback.a);
    EXPECT_FLOAT_EQ(body.GetComponent<engine::Image>()->GetColor().g, look.popupBody.fallback.g);

    const struct {
        Vec2 point;
        engine::Node* hit;
    } taps[] = {
        {{-500, 900}, &shadow.GetNode()},  // far outside the body
        {{0, 40}, &body},                  // the body's centre
        {{250, 200}, &cross.GetNode()},    // just inside the body's top-right corner
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.hit->Name());
        EXPECT_EQ(scene.Raycast(t.point).node, t.hit);
    }
}

}  // namespace
