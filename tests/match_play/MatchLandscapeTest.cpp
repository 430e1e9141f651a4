// The game screen in a window wider than tall: the copies side by side and as large as the window
// allows, every widget of the screen in view and clear of the pictures, taps and the zoom on the
// right-hand copy, the next pair sliding in from the right, and a resize mid-match in either
// direction that keeps the match as it was.

#include <algorithm>
#include <string>

#include "MatchWorld.h"
#include "engine/scene/Text.h"
#include "match/UIBotScoreElement.h"
#include "match/UICurrentPictureProgress.h"
#include "match/UIDuelPopup.h"
#include "match/UIGameResultPopup.h"
#include "match/UIGameScreen.h"
#include "match/UIGameScreenLandscape.h"
#include "match/UIGameplayStars.h"
#include "match/UIPenaltyPopup.h"
#include "match/UIPictureZoom.h"
#include "match/UIRankManager.h"
#include "match/UIScoreElement.h"
#include "match/UserData.h"
#include "ui/SimpleButton.h"
#include "ui/UIButtonBase.h"

namespace match_play {
namespace {

using engine::Rect;
using engine::Vec2;

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f && inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

// What every shape of the screen shares: where the copies stand and the screen's widgets.
class ShapeChecks {
  protected:
    static engine::Node& Copy(UIPictureHolder& holder, bool withDifferences) {
        return *holder.GetNode().Find(withDifferences ? "WithDifferences" : "WithoutDifferences");
    }
    static UIGameScreen& Screen(GameData& match) { return *dynamic_cast<UIGameScreen*>(match.UIGameScreen); }
    // The screen's widgets outside the picture area, by name.
    static std::vector<std::pair<std::string, engine::Node*>> Widgets(UIGameScreen& screen, GameData& match) {
        const UIGameScreen::Parts& parts = screen.Layout();
        std::vector<std::pair<std::string, engine::Node*>> widgets = {
            {"progress", &parts.currentPictureProgress->GetNode()},
            {"stars", &parts.stars->GetNode()},
            {"hint", &parts.hintButton->GetNode()},
            {"quests", &parts.questButton->GetNode()},
            {"episode", &parts.episodeLabel->GetNode()},
            {"counter", parts.pictureCounterWithoutTimer},
            {"settings", screen.GetNode().Find("Header")->Find("Settings")},
        };
        for (std::size_t i = 0; i < match.Users.size(); ++i)
            if (auto* view = dynamic_cast<engine::Component*>(match.Users[i].View))
                widgets.emplace_back("panel " + std::to_string(i), &view->GetNode());
        return widgets;
    }
    // Every widget shown, inside the window and clear of both copies.
    static void ExpectWidgetsAroundThePictures(UIGameScreen& screen, GameData& match,
                                               UIPictureHolder& holder) {
        const Rect canvas = screen.GetNode().WorldRect();
        const Rect left = Copy(holder, false).WorldRect(), right = Copy(holder, true).WorldRect();
        for (auto& [name, node] : Widgets(screen, match)) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(node);
            EXPECT_TRUE(node->ActiveInHierarchy());
            const Rect r = node->WorldRect();
            EXPECT_TRUE(Within(r, canvas)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
            EXPECT_FALSE(Overlaps(r, left)) << "over the copy without the differences";
            EXPECT_FALSE(Overlaps(r, right)) << "over the copy with the differences";
        }
    }
};

struct Window {
    int width, height;
    std::size_t language;  // 1 English, 2 Russian
};

class GameScreenShapes : public MatchWorld, public ShapeChecks, public testing::WithParamInterface<Window> {
  protected:
    GameScreenShapes() : MatchWorld(WorldWindow{GetParam().width, GetParam().height, true}) {
        locale.Use(GetParam().language);
    }
};

// Mid-match (two finds, a miss) in each window: the copies stand side by side in a landscape window,
// each at least 45 % of the window's width (600 px of 1280), stacked in a portrait one; every
// widget is in view and clear of the pictures.
TEST_P(GameScreenShapes, MidMatchTheCopiesAndEveryWidgetHaveTheirPlace) {
    const Window w = GetParam();
    StartPlaying();
    TapArea(1, false);
    TapArea(2, true);
    Miss();
    StepFor(2);
    UIPictureHolder& holder = *Holder();
    ASSERT_EQ(holder.FoundDifferencesCount(), 2);
    const Rect left = Copy(holder, false).WorldRect(), right = Copy(holder, true).WorldRect();
    const float pixels = input->CurrentViewport().Scale();
    if (w.width > w.height) {
        EXPECT_LE(left.x + left.w, right.x) << "side by side, the copy with the differences on the right";
        EXPECT_NEAR(left.y, right.y, 0.5f);
        EXPECT_GE(right.w * pixels, 0.45f * static_cast<float>(w.width));
        if (w.width == 1280) {
            EXPECT_GE(right.w * pixels, 600);
        }
    } else {
        EXPECT_GE(left.y, right.y + right.h - 0.5f) << "stacked, the copy without the differences above";
    }
    ExpectWidgetsAroundThePictures(Screen(*Match()), *Match(), holder);
    Screenshot("shape_" + std::to_string(w.width) + "x" + std::to_string(w.height) +
               (w.language == 1 ? "_en" : "_ru"));
}

INSTANTIATE_TEST_SUITE_P(Windows, GameScreenShapes,
                         testing::Values(Window{1280, 720, 1}, Window{1280, 720, 2}, Window{1920, 1080, 1},
                                         Window{1920, 1080, 2}, Window{960, 540, 1}, Window{960, 540, 2},
                                         Window{540, 960, 1}, Window{540, 960, 2}),
                         [](const testing::TestParamInfo<Window>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) +
                                    (info.param.language == 1 ? "_en" : "_ru");
                         });

class FullHdWorld : public MatchWorld, public ShapeChecks {
  protected:
    FullHdWorld() : MatchWorld(WorldWindow{1920, 1080, true}) {}
};

// At 1920x1080: a tap on an area of the right-hand copy finds it in both; the wheel over it zooms
// its twin too; the solved pair slides out to the left as the next comes in from the right.
TEST_F(FullHdWorld, TheRightHandCopyFindsAndZoomsAndTheNextPairComesFromTheRight) {
    StartPlaying();
    UIPictureHolder* first = Holder();
    ASSERT_GT(Copy(*first, true).WorldRect().x, Copy(*first, false).WorldRect().x);
    TapArea(3, true);
    EXPECT_EQ(first->FoundDifferencesCount(), 1);
    EXPECT_TRUE(first->PictureWithoutDifferences()->Difference(3)->WasFounded);
    EXPECT_EQ(Match()->TotalMissClicks, 0);

    const Vec2 over = Copy(*first, true).WorldRect().Center();
    input->InjectScroll(input->ReferenceToScreen(over), {0, 2});
    Step();
    EXPECT_GT(first->Zoom()->Zoom(), 1.5f);
    for (bool with : {true, false})
        EXPECT_NEAR(Copy(*first, with).Find("Picture")->LocalScale().x, first->Zoom()->Zoom(), 1e-5f);

    const Rect shown = Copy(*first, true).WorldRect();
    first->Zoom()->Reset();  // every area in view to tap
    SolveCurrentPicture();
    ASSERT_FALSE(first->InProgress());
    StepFor(UIGameScreen::SLIDE_DELAY + UIGameScreen::SLIDE_TIME / 2);
    UIPictureHolder* next = nullptr;
    for (UIPictureHolder* h : Screen(*Match()).Holders())
        if (h != first) next = h;
    ASSERT_TRUE(next);
    const float midway = Copy(*next, true).WorldRect().x;
    EXPECT_GT(midway, shown.x + 1) << "on its way in from the right";
    EXPECT_LT(Copy(*first, true).WorldRect().x, shown.x - 1) << "on its way out to the left";
    StepFor(2);
    ASSERT_EQ(Holder(), next);
    EXPECT_NEAR(Copy(*next, true).WorldRect().x, shown.x, 0.5f);
    EXPECT_NEAR(Copy(*next, true).WorldRect().y, shown.y, 0.5f);
    TapArea(1, true);
    EXPECT_EQ(next->FoundDifferencesCount(), 1);
    Screenshot("shape_1920x1080_second_picture");
}

// The duel, penalty and result popups stand whole and centred in the 1920x1080 window.
TEST_F(FullHdWorld, TheDuelPenaltyAndResultPopupsStandWholeInTheWindow) {
    const Rect canvas = scene->Root().WorldRect();
    auto expectWhole = [&](const engine::Node* body) {
        ASSERT_TRUE(body);
        const Rect r = body->WorldRect();
        EXPECT_TRUE(Within(r, canvas))
            << body->Name() << " " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        EXPECT_NEAR(r.Center().x, canvas.Center().x, 1) << body->Name();
    };
    gameplay->StartMatch();
    StepFor(1);
    auto* duel = OpenPopup<UIDuelPopup>();
    ASSERT_TRUE(duel);
    expectWhole(duel->GetNode().Find("Body"));
    Screenshot("shape_1920x1080_duel_popup");
    StepFor(3.5);
    ASSERT_TRUE(Holder());

    Match()->MissclickWarningsLeft = 0;
    for (int i = 0; i < 4; ++i) Miss();
    Step();
    auto* penalty = OpenPopup<UIPenaltyPopup>();
    ASSERT_TRUE(penalty);
    expectWhole(penalty->GetNode().Find("Body"));
    Screenshot("shape_1920x1080_penalty_popup");
    TapNode(penalty->CancelButton()->GetNode());
    StepFor(4);
    auto* result = OpenPopup<UIGameResultPopup>();
    ASSERT_TRUE(result);
    expectWhole(result->GetNode().Find("Scores"));
    Screenshot("shape_1920x1080_result_popup");
}

class ResizableWorld : public MatchWorld, public ShapeChecks {
  protected:
    ResizableWorld() : MatchWorld(WorldWindow{540, 960, true, true}) {}
};

// A resize mid-match switches the shape at once and keeps the match: its finds and found rings,
// its misses, the picture timer running, the score panels; the areas stay tappable where they are
// drawn now. Back to portrait after the first picture, the second stands where the slide left it.
TEST_F(ResizableWorld, AResizeMidMatchSwitchesTheShapeAndKeepsTheMatch) {
    StartPlaying();
    UIPictureHolder* first = Holder();
    TapArea(1);
    Miss();
    StepFor(2);
    const auto* shape = Screen(*Match()).GetNode().GetComponent<UIGameScreenLandscape>();
    ASSERT_TRUE(shape);
    EXPECT_FALSE(shape->Landscape());
    const float timer = Match()->Users.front().Session->PictureTimer;
    const float ring = first->PictureWithDifferences()->Difference(1)->Frame()->FillAmount();
    ASSERT_GT(ring, 0.5f);
    const engine::Node& progress = Screen(*Match()).Layout().currentPictureProgress->GetNode();
    const Vec2 progressSize = progress.SizeDelta();

    Resize(1280, 720);
    Step();
    EXPECT_TRUE(shape->Landscape());
    EXPECT_EQ(Holder(), first);
    EXPECT_EQ(first->FoundDifferencesCount(), 1);
    EXPECT_EQ(Match()->TotalMissClicks, 1);
    EXPECT_EQ(first->PictureWithDifferences()->Difference(1)->Frame()->FillAmount(), ring);
    EXPECT_EQ(progress.SizeDelta(), progressSize) << "the progress keeps the width its dots gave it";
    EXPECT_LT(Copy(*first, false).WorldRect().x + Copy(*first, false).WorldRect().w,
              Copy(*first, true).WorldRect().x);
    ExpectWidgetsAroundThePictures(Screen(*Match()), *Match(), *first);
    StepFor(1);
    EXPECT_LT(Match()->Users.front().Session->PictureTimer, timer) << "the picture timer runs on";
    TapArea(2, true);
    TapArea(3, false);
    EXPECT_EQ(first->FoundDifferencesCount(), 3);
    EXPECT_EQ(Match()->TotalMissClicks, 1);

    // Solved, and the window made portrait again in the middle of the slide.
    SolveCurrentPicture();
    StepFor(UIGameScreen::SLIDE_DELAY + 0.2);
    Resize(540, 960);
    StepFor(2);
    EXPECT_FALSE(shape->Landscape());
    UIPictureHolder* second = Holder();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->FoundDifferencesCount(), 0);
    const Rect area = Screen(*Match()).GetNode().Find("Pictures")->WorldRect();
    for (bool with : {true, false}) EXPECT_TRUE(Within(Copy(*second, with).WorldRect(), area));
    EXPECT_GE(Copy(*second, false).WorldRect().y, Copy(*second, true).WorldRect().y);
    TapArea(1, false);
    EXPECT_EQ(second->FoundDifferencesCount(), 1);
    EXPECT_EQ(Match()->TotalMissClicks, 1);
}

}  // namespace
}  // namespace match_play
