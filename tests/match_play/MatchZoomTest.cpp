// Zoom and pan on the picture pair, through the input system on the stepped clock: the wheel over a
// copy, drags, two-finger pinches, taps at 2x and 3x after a pan, the hint marker and the miss pop on a
// zoomed picture, the zoom bar, and the return to 1x when a picture is done.

#include <algorithm>
#include <cmath>

#include "MatchWorld.h"
#include "engine/scene/Text.h"
#include "match/HintEffect.h"
#include "match/UIGameScreen.h"
#include "match/UIMissEffect.h"
#include "match/UIPictureZoom.h"
#include "match/UIPictureZoomBar.h"
#include "ui/SimpleButton.h"
#include "vfx/EffectDocument.h"
#include "vfx/VisualEffect.h"
#include "vfx/VisualEffectManager.h"

namespace match_play {
namespace {

using engine::Vec2;

class ZoomWorld : public MatchWorld {
  protected:
    ZoomWorld() { AddEffects(); }

    UIPictureZoom& Zoom() const { return *Holder()->Zoom(); }
    engine::Node& Frame(bool withDifferences) const {
        return *Holder()->GetNode().Find(withDifferences ? "WithDifferences" : "WithoutDifferences");
    }
    Vec2 FrameCentre(bool withDifferences) const { return Frame(withDifferences).LocalToWorld({0, 0}); }
    void Wheel(Vec2 world, float notches) {
        input->InjectScroll(input->ReferenceToScreen(world), {0, notches});
        Step();
    }
    void Drag(Vec2 from, Vec2 to, int moves = 6) {
        input->InjectPointerDown(input->ReferenceToScreen(from));
        for (int i = 1; i <= moves; ++i)
            input->InjectPointerMove(
                input->ReferenceToScreen(from + (to - from) * (float(i) / float(moves))));
        input->InjectPointerUp(input->ReferenceToScreen(to));
        Step();
    }
    // Two fingers either side of mid, from half apart fromHalf to toHalf, the midpoint moving by move,
    // one finger and then the other at each of the steps.
    void Pinch(Vec2 mid, float fromHalf, float toHalf, Vec2 move = {}, int steps = 5) {
        const auto at = [&](Vec2 p) { return input->ReferenceToScreen(p); };
        input->InjectFingerDown(1, at(mid - Vec2{fromHalf, 0}));
        input->InjectFingerDown(2, at(mid + Vec2{fromHalf, 0}));
        Vec2 m = mid;
        float half = fromHalf;
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            m = mid + move * t;
            half = fromHalf + (toHalf - fromHalf) * t;
            input->InjectFingerMove(1, at(m - Vec2{half, 0}));
            input->InjectFingerMove(2, at(m + Vec2{half, 0}));
        }
        input->InjectFingerUp(1, at(m - Vec2{half, 0}));
        input->InjectFingerUp(2, at(m + Vec2{half, 0}));
        Step();
    }
    // The area lying furthest towards a corner on both axes, and that corner's direction.
    int CornerArea(Vec2& direction) const {
        UIPicture* copy = Holder()->PictureWithDifferences();
        const engine::Node& frame = Frame(true);
        const Vec2 half = frame.Size() * 0.5f;
        int best = 0;
        float bestReach = -1;
        for (UIDifference* d : copy->Differences()) {
            const Vec2 p = frame.WorldToLocal(d->GetNode().LocalToWorld({0, 0}));
            const float reach = std::min(std::abs(p.x) / half.x, std::abs(p.y) / half.y);
            if (d->WasFounded || reach <= bestReach) continue;
            bestReach = reach;
            best = d->ID();
            direction = {p.x < 0 ? -1.0f : 1.0f, p.y < 0 ? -1.0f : 1.0f};
        }
        return best;
    }
    bool Inside(const engine::Node& frame, Vec2 world, float margin = 0) const {
        const engine::Rect r = frame.WorldRect();
        return world.x >= r.x + margin && world.x <= r.x + r.w - margin && world.y >= r.y + margin &&
               world.y <= r.y + r.h - margin;
    }
    // A point of the copy's miss receiver inside its frame, as the frame shows it now.
    Vec2 EmptySpot(bool withDifferences) const {
        UIPicture* copy =
            withDifferences ? Holder()->PictureWithDifferences() : Holder()->PictureWithoutDifferences();
        const engine::Rect r = Frame(withDifferences).WorldRect();
        for (float y = r.y + 30; y < r.y + r.h; y += 37)
            for (float x = r.x + 30; x < r.x + r.w; x += 41)
                if (scene->Raycast({x, y}).node == &copy->MissReceiver()->GetNode()) return {x, y};
        ADD_FAILURE() << "no empty place in view";
        return {};
    }
    // An area not found yet whose centre is in view.
    UIDifference* AreaInView() const {
        for (UIDifference* d : Holder()->PictureWithDifferences()->Differences())
            if (!d->WasFounded && Inside(Frame(true), d->GetNode().LocalToWorld({0, 0}), 30)) return d;
        return nullptr;
    }
    const engine::Node* HintMarker() const {
        for (VisualEffect* effect : vfx->Effects())
            if (effect->GetNode().GetComponent<HintEffect>()) return &effect->GetNode();
        return nullptr;
    }
};

// A tap on an area in a corner of the zoomed, panned picture is a find in both copies; the frames
// clip what they show, so the other copy's frame hits only its own copy.
TEST_F(ZoomWorld, TapsOnAZoomedPannedCornerFindInBothCopies) {
    StartPlaying();
    struct Case {
        float zoom;
        bool tapCopyWithDifferences;
    };
    // 3x first: it needs the area lying furthest out (at 3x a corner shows the outer third).
    for (const Case c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.zoom);
        Zoom().Reset();
        Vec2 direction;
        const int id = CornerArea(direction);
        ASSERT_GT(id, 0);
        const int found = Holder()->FoundDifferencesCount();
        Zoom().ZoomAt(c.zoom, {0, 0});
        // Drag the picture away from the corner until its edge stops it: the corner comes into view.
        const Vec2 centre = FrameCentre(c.tapCopyWithDifferences);
        for (int i = 0; i < 4; ++i) Drag(centre, centre - direction * Vec2{500, 300}, 10);
        const Vec2 room = Frame(true).Size() * ((c.zoom - 1) / 2);
        EXPECT_NEAR(Zoom().Offset().x, -direction.x * room.x, 0.01f) << "panned to the picture's edge";
        EXPECT_NEAR(Zoom().Offset().y, -direction.y * room.y, 0.01f);
        UIPicture* copy = c.tapCopyWithDifferences ? Holder()->PictureWithDifferences()
                                                   : Holder()->PictureWithoutDifferences();
        const Vec2 at = copy->Difference(id)->GetNode().LocalToWorld({0, 0});
        ASSERT_TRUE(Inside(Frame(c.tapCopyWithDifferences), at, 4))
            << "the area is in view " << Frame(c.tapCopyWithDifferences).WorldToLocal(at).x << ","
            << Frame(c.tapCopyWithDifferences).WorldToLocal(at).y << " id " << id;
        TapArea(id, c.tapCopyWithDifferences);
        EXPECT_EQ(Holder()->FoundDifferencesCount(), found + 1);
        EXPECT_TRUE(Holder()->PictureWithDifferences()->Difference(id)->WasFounded);
        EXPECT_TRUE(Holder()->PictureWithoutDifferences()->Difference(id)->WasFounded);
        EXPECT_EQ(Match()->TotalMissClicks, 0);
        // The zoomed copy below spills far over the frame above; a press there still hits the
        // copy above only.
        for (bool upper : {true, false}) {
            const engine::Node* hit = scene->Raycast(FrameCentre(!upper)).node;
            const UIPicture* inFrame =
                upper ? Holder()->PictureWithoutDifferences() : Holder()->PictureWithDifferences();
            ASSERT_TRUE(hit);
            EXPECT_TRUE(hit->IsDescendantOf(inFrame->GetNode())) << hit->Name();
        }
    }
}

// Zoomed in, a drag pans both copies together and is neither a find nor a miss; a press that moves
// less than the drag threshold is still a tap.
TEST_F(ZoomWorld, ADragPansBothCopiesAndNeverTapsWhileAShortMoveStillTaps) {
    StartPlaying();
    Screenshot("zoom_1x");
    // At 1x there is nothing to pan: a press that wanders and comes back is a tap, as it always was.
    const Vec2 spot = EmptySpot(true);
    input->InjectPointerDown(input->ReferenceToScreen(spot));
    input->InjectPointerMove(input->ReferenceToScreen(spot + Vec2{120, 0}));
    input->InjectPointerUp(input->ReferenceToScreen(spot));
    Step();
    EXPECT_EQ(Zoom().Offset(), Vec2{});
    EXPECT_EQ(Match()->TotalMissClicks, 1);

    Zoom().ZoomAt(2, {0, 0});
    ASSERT_TRUE(AreaInView());
    const Vec2 start = AreaInView()->GetNode().LocalToWorld({0, 0});
    Drag(start, start + Vec2{-150, 90});
    EXPECT_NEAR(Zoom().Offset().x, -150, 0.01f);
    EXPECT_NEAR(Zoom().Offset().y, 90, 0.01f);
    EXPECT_EQ(Holder()->FoundDifferencesCount(), 0) << "a drag that began on an area finds nothing";
    EXPECT_EQ(Match()->TotalMissClicks, 1) << "a drag is not a miss";
    for (bool with : {true, false}) {
        const engine::Node& picture = *Frame(with).Find("Picture");
        EXPECT_EQ(picture.AnchoredPosition(), Zoom().Offset()) << "both copies move";
        EXPECT_EQ(picture.LocalScale().x, 2.0f);
    }
    Screenshot("zoom_2x_panned");

    // Under the threshold: a tap on the area that the press began on, and a miss elsewhere.
    const float shortMove = input->dragThreshold * 0.6f;
    UIDifference* inView = AreaInView();
    ASSERT_TRUE(inView);
    const Vec2 area = inView->GetNode().LocalToWorld({0, 0});
    Drag(area, area + Vec2{shortMove, 0}, 3);
    EXPECT_EQ(Holder()->FoundDifferencesCount(), 1);
    EXPECT_TRUE(inView->WasFounded);
    const Vec2 offset = Zoom().Offset();
    const Vec2 empty = EmptySpot(true);
    Drag(empty, empty + Vec2{0, shortMove}, 3);
    EXPECT_EQ(Match()->TotalMissClicks, 2);
    EXPECT_EQ(Zoom().Offset(), offset) << "a tap does not pan";
}

// The wheel over either copy zooms both about the picture point under the pointer, from 1x to 3x;
// the wheel elsewhere on the screen leaves the zoom alone.
TEST_F(ZoomWorld, TheWheelZoomsAboutThePicturePointUnderThePointer) {
    StartPlaying();
    UIPicture* lower = Holder()->PictureWithDifferences();
    UIPicture* upper = Holder()->PictureWithoutDifferences();
    struct Case {
        bool overLower;
        Vec2 fromCentre;
    };
    for (const Case c :
         {Case{true, {0, 0}}, Case{true, {-430, 280}}, Case{false, {380, -250}}, Case{false, {-300, -100}}}) {
        SCOPED_TRACE(testing::Message() << c.fromCentre.x << "," << c.fromCentre.y);
        Zoom().Reset();
        const Vec2 pointer = FrameCentre(c.overLower) + c.fromCentre;
        UIPicture* under = c.overLower ? lower : upper;
        UIPicture* other = c.overLower ? upper : lower;
        const Vec2 point = under->GetNode().WorldToLocal(pointer);
        Wheel(pointer, 2);
        EXPECT_NEAR(Zoom().Zoom(), UIPictureZoom::WHEEL_STEP * UIPictureZoom::WHEEL_STEP, 1e-4);
        const Vec2 now = under->GetNode().WorldToLocal(pointer);
        EXPECT_NEAR(now.x, point.x, 0.05f);
        EXPECT_NEAR(now.y, point.y, 0.05f);
        // Any picture point stands at the same place of both frames: both copies moved alike.
        for (const Vec2 elsewhere : {point + Vec2{120, -80}, Vec2{}}) {
            const Vec2 here = Frame(c.overLower).WorldToLocal(under->GetNode().LocalToWorld(elsewhere));
            const Vec2 there = Frame(!c.overLower).WorldToLocal(other->GetNode().LocalToWorld(elsewhere));
            EXPECT_NEAR(here.x, there.x, 0.05f);
            EXPECT_NEAR(here.y, there.y, 0.05f);
        }
    }
    Wheel(FrameCentre(true), 20);
    EXPECT_EQ(Zoom().Zoom(), UIPictureZoom::MAX_ZOOM);
    Wheel(FrameCentre(true) + Vec2{300, 200}, -20);
    EXPECT_EQ(Zoom().Zoom(), UIPictureZoom::MIN_ZOOM);
    EXPECT_EQ(Zoom().Offset(), Vec2{}) << "back at 1x the pictures fill their frames";

    auto* screen = dynamic_cast<UIGameScreen*>(Match()->UIGameScreen);
    Wheel(screen->Layout().hintButton->GetNode().LocalToWorld({0, 0}), 3);
    EXPECT_EQ(Zoom().Zoom(), UIPictureZoom::MIN_ZOOM) << "the wheel below the pictures";
}

// Two fingers over either copy zoom both about their midpoint (spreading in, closing out, within
// 1x-3x) and pan them as the midpoint moves: the picture point under the fingers stays under
// them. A pinch is never a find or a miss, not even when its first finger came down on an area.
TEST_F(ZoomWorld, APinchZoomsBothCopiesAboutTheFingersMidpoint) {
    StartPlaying();
    UIDifference* area = AreaInView();
    ASSERT_TRUE(area);
    const Vec2 areaAt = area->GetNode().LocalToWorld({0, 0});
    struct Case {
        bool overLower;
        Vec2 fromCentre;  // the midpoint; unset: the first finger lands on an area
        float startZoom, fromHalf, toHalf;
        Vec2 move;
        float zoom;  // expected
        bool pointKept;
    };
    const Case cases[] = {
        {true, {}, 1, 40, 100, {}, 2.5f, true},                    // spread from 1x, first finger on an area
        {false, {-300, -100}, 1, 50, 200, {}, 3, true},            // spread past 3x stops there
        {true, {200, 100}, 3, 150, 75, {}, 1.5f, true},            // close
        {false, {100, 50}, 2, 150, 30, {}, 1, false},              // close past 1x: the whole picture
        {true, {0, 0}, 2, 100, 100, {-120, 60}, 2, true},          // the midpoint moves: a pan
        {false, {-200, 80}, 1.5f, 60, 90, {90, 40}, 2.25f, true},  // both at once
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        Zoom().Reset();
        Zoom().ZoomAt(c.startZoom, {0, 0});
        const Vec2 mid = i == 0 ? areaAt + Vec2{c.fromHalf, 0} : FrameCentre(c.overLower) + c.fromCentre;
        UIPicture* under =
            c.overLower ? Holder()->PictureWithDifferences() : Holder()->PictureWithoutDifferences();
        const Vec2 point = under->GetNode().WorldToLocal(mid);
        Pinch(mid, c.fromHalf, c.toHalf, c.move);
        EXPECT_NEAR(Zoom().Zoom(), c.zoom, 1e-3f);
        if (c.pointKept) {
            const Vec2 now = under->GetNode().WorldToLocal(mid + c.move);
            EXPECT_NEAR(now.x, point.x, 0.05f);
            EXPECT_NEAR(now.y, point.y, 0.05f);
        } else {
            EXPECT_EQ(Zoom().Offset(), Vec2{});
        }
        for (bool with : {true, false}) {
            const engine::Node& picture = *Frame(with).Find("Picture");
            EXPECT_EQ(picture.AnchoredPosition(), Zoom().Offset()) << "both copies move";
            EXPECT_NEAR(picture.LocalScale().x, Zoom().Zoom(), 1e-5f);
        }
        EXPECT_EQ(Holder()->FoundDifferencesCount(), 0) << "a pinch finds nothing";
        EXPECT_EQ(Match()->TotalMissClicks, 0) << "a pinch is not a miss";
        EXPECT_FALSE(input->Pinching());
    }

    // Once the fingers are up, one finger taps as the pointer does.
    Zoom().Reset();
    input->InjectFingerDown(9, input->ReferenceToScreen(areaAt));
    input->InjectFingerUp(9, input->ReferenceToScreen(areaAt));
    Step();
    EXPECT_EQ(Holder()->FoundDifferencesCount(), 1);
    EXPECT_TRUE(area->WasFounded);
}

// The hint marker keeps circling its difference as the picture is zoomed and panned, and points at
// it from the frame's edge once it is out of view; the miss pop stands where the zoomed picture
// was tapped.
TEST_F(ZoomWorld, TheHintMarkerAndTheMissPopFollowTheZoomedPicture) {
    StartPlaying();
    Holder()->OpenTutorialHint();
    StepFor(0.5);
    const engine::Node* marker = HintMarker();
    ASSERT_TRUE(marker);
    UIDifference* hinted = nullptr;
    for (UIDifference* d : Holder()->PictureWithDifferences()->Differences())
        if (d->WasfoundedAsHint) hinted = d;
    ASSERT_TRUE(hinted);
    auto onItsArea = [&] {
        const HintEffect::Area area = HintEffect::Of(hinted->GetNode());
        const Vec2 at{marker->Position().x, marker->Position().y};
        const Vec2 d = at - area.position;
        return std::abs(d.x) <= area.size.x / 2 + 0.5f && std::abs(d.y) <= area.size.y / 2 + 0.5f;
    };
    EXPECT_TRUE(onItsArea());

    const engine::Node& frame = Frame(true);
    Zoom().ZoomAt(3, frame.WorldToLocal(hinted->GetNode().LocalToWorld({0, 0})));
    // Then towards the frame's centre, as far as the picture's edges allow.
    Zoom().PanBy(-frame.WorldToLocal(hinted->GetNode().LocalToWorld({0, 0})));
    for (int i = 0; i < 20; ++i) {
        Step();
        ASSERT_TRUE(onItsArea()) << "step " << i;
    }
    Screenshot("zoom_3x_hint");

    // Panned as far as it goes the other way, the area is out of view: the marker stays in the frame.
    const Vec2 away = hinted->GetNode().LocalToWorld({0, 0}) - FrameCentre(true);
    Zoom().PanBy(Vec2{away.x < 0 ? -3000.0f : 3000.0f, away.y < 0 ? -3000.0f : 3000.0f});
    StepFor(0.3);
    EXPECT_FALSE(Inside(frame, hinted->GetNode().LocalToWorld({0, 0})));
    EXPECT_TRUE(Inside(frame, {marker->Position().x, marker->Position().y}));

    Miss();
    const Vec2 pressed = Holder()->PictureWithDifferences()->LastMissWorld();
    const VisualEffect* pop = nullptr;
    for (VisualEffect* effect : vfx->Effects())
        if (effect->GetNode().GetComponent<UIMissEffect>()) pop = effect;
    ASSERT_TRUE(pop);
    EXPECT_NEAR(pop->GetNode().Position().x, pressed.x, 0.01f);
    EXPECT_NEAR(pop->GetNode().Position().y, pressed.y, 0.01f);
    EXPECT_TRUE(Inside(frame, pressed));
}

// A double tap toggles 2x about the tapped picture point: its first tap counts as any tap does (a
// find or a miss), its second is the zoom's. Taps too far apart in time or space are two taps.
TEST_F(ZoomWorld, ADoubleTapTogglesTwiceZoomAndItsSecondTapIsNeitherAFindNorAMiss) {
    StartPlaying();
    struct Case {
        const char* what;
        bool onArea;  // the first tap lands on an area not found yet
        float startZoom;
        Vec2 apart;         // the second tap from the first
        double gap;         // seconds between them
        float zoom;         // afterwards
        int finds, misses;  // counted by the pair
    };
    const float slop = UIPictureZoom::DOUBLE_TAP_SLOP;
    const double window = UIPictureZoom::DOUBLE_TAP_TIME;
    const Case cases[] = {
        {"in at 1x on an empty place", false, 1, {slop / 2, 0}, window / 2, 2, 0, 1},
        {"out from 2x", false, 2, {0, slop / 2}, window / 2, 1, 0, 1},
        {"out from 3x", false, 3, {}, window / 3, 1, 0, 1},
        {"on an area: a find, then the zoom", true, 1, {}, window / 2, 2, 1, 0},
        {"too slow: two misses", false, 1, {}, window * 2, 1, 0, 2},
        {"too far: two misses", false, 1, {slop * 2.5f, 0}, window / 2, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepFor(1);                    // nothing left of the previous case's taps
        Match()->MissclicksCount = 0;  // no misclick warning comes to lock the pictures
        Zoom().Reset();
        Zoom().ZoomAt(c.startZoom, {0, 0});
        UIDifference* area = c.onArea ? AreaInView() : nullptr;
        ASSERT_TRUE(!c.onArea || area);
        const Vec2 first = area ? area->GetNode().LocalToWorld({0, 0}) : EmptySpot(true);
        const Vec2 second = first + c.apart;
        ASSERT_EQ(scene->Raycast(second).node,
                  area ? &area->GetNode() : &Holder()->PictureWithDifferences()->MissReceiver()->GetNode());
        const Vec2 point = Holder()->PictureWithDifferences()->GetNode().WorldToLocal(second);
        const int finds = Holder()->FoundDifferencesCount();
        const int misses = Match()->TotalMissClicks;
        TapWorld(first);
        StepFor(c.gap - 1.0 / 30);
        TapWorld(second);
        EXPECT_NEAR(Zoom().Zoom(), c.zoom, 1e-4f);
        EXPECT_EQ(Holder()->FoundDifferencesCount() - finds, c.finds);
        EXPECT_EQ(Match()->TotalMissClicks - misses, c.misses);
        if (c.zoom == UIPictureZoom::DOUBLE_TAP_ZOOM && c.startZoom == 1) {
            const Vec2 now = Holder()->PictureWithDifferences()->GetNode().WorldToLocal(second);
            EXPECT_NEAR(now.x, point.x, 0.05f) << "the tapped point stays under the finger";
            EXPECT_NEAR(now.y, point.y, 0.05f);
        }
        if (c.zoom == 1) {
            EXPECT_EQ(Zoom().Offset(), Vec2{});
        }
    }
    // A third quick tap after a double tap is a first tap again: a miss, no zoom.
    StepFor(1);
    Match()->MissclicksCount = 0;
    Zoom().Reset();
    const Vec2 spot = EmptySpot(true);
    const int misses = Match()->TotalMissClicks;
    for (int i = 0; i < 3; ++i) TapWorld(spot);
    EXPECT_EQ(Zoom().Zoom(), UIPictureZoom::DOUBLE_TAP_ZOOM);
    EXPECT_EQ(Match()->TotalMissClicks - misses, 2);
}

// The bar shows the zoom and its button goes back to 1x; the last find of a picture goes back to
// 1x before the picture-complete animation, and a done picture no longer zooms.
TEST_F(ZoomWorld, TheZoomBarResetsAndADonePictureIsShownWholeAndNoLongerZooms) {
    StartPlaying();
    auto* bar = Holder()->GetNode().Parent()->Parent()->FindComponent<UIPictureZoomBar>("ZoomBar");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->GetNode().ActiveInHierarchy()) << "nothing to show at 1x";
    Wheel(FrameCentre(false), 5);
    ASSERT_TRUE(bar->GetNode().ActiveInHierarchy());
    EXPECT_EQ(bar->GetNode().FindComponent<engine::Text>("Label")->GetText(),
              UIPictureZoomBar::Label(Zoom().Zoom()));
    EXPECT_EQ(UIPictureZoomBar::Label(2), "2.0\xc3\x97");
    TapWorld(bar->GetNode().Find("Reset")->WorldRect().Center());
    EXPECT_EQ(Zoom().Zoom(), 1);
    EXPECT_EQ(Match()->TotalMissClicks, 0) << "the reset button is not a miss";
    EXPECT_FALSE(bar->GetNode().ActiveInHierarchy());

    // All but one area at 1x, the last at 3x about it.
    UIPictureHolder* first = Holder();
    const int last = first->TotalDifferencesCount();
    for (int id = 1; id < last; ++id) TapArea(id);
    const engine::Node& area = first->PictureWithDifferences()->Difference(last)->GetNode();
    Zoom().ZoomAt(3, Frame(true).WorldToLocal(area.LocalToWorld({0, 0})));
    TapArea(last);
    ASSERT_FALSE(first->InProgress());
    EXPECT_EQ(Match()->TotalMissClicks, 0);
    EXPECT_EQ(first->Zoom()->Zoom(), 1);
    EXPECT_EQ(first->Zoom()->Offset(), Vec2{});
    EXPECT_FALSE(bar->GetNode().ActiveInHierarchy());
    first->Zoom()->ZoomAt(2, {});
    EXPECT_EQ(first->Zoom()->Zoom(), 1) << "a done picture does not zoom";
    StepFor(2.5);
    ASSERT_NE(Holder(), first);
    EXPECT_EQ(Zoom().Zoom(), 1) << "the next picture comes in at 1x";
    Wheel(FrameCentre(true), 3);
    EXPECT_GT(Zoom().Zoom(), 1);
}

}  // namespace
}  // namespace match_play
