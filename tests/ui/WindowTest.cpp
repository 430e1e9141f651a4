// Windows and controllers: switching, reuse within the destroy time-out, the back key, the lock and
// the safe area.

#include <any>

#include "UITestFixture.h"
#include "core/InformPopupData.h"
#include "engine/anim/AnimationAsset.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Image.h"
#include "tests/ui/UIArt.h"
#include "ui/UIBaseController.h"
#include "ui/UIBaseWindow.h"
#include "ui/UILoadingScreen.h"
#include "ui/UIPopupManager.h"

namespace {

using namespace ui_test;

class ScreenController;

// Counts calls instead of acting on them. ShowPreviousWindow does not close anything, so a back
// key press leaves the screen open and on the stack.
class Screen : public UIBaseWindow<ScreenController> {
  public:
    int refreshes = 0;
    int backs = 0;
    void Refresh() override { ++refreshes; }
    void ShowPreviousWindow() override { ++backs; }
};

class ScreenController : public UIBaseController {
  public:
    explicit ScreenController(std::string path = "Prefabs/UI/Screens/Screen", bool removeWindow = false)
        : UIBaseController(std::move(path), removeWindow) {}
    int inits = 0;
    int sends = 0;
    std::vector<std::any> lastArgs;
    // Runs for a newly built window and not for a reused one, so inits tells the two apart.
    void InitWindow(engine::Node& window) override {
        ++inits;
        InitWindowAs<Screen>(window, this);
    }
    void SendData(const std::vector<std::any>& args) override {
        ++sends;
        lastArgs = args;
    }
};

// A type of its own because controllers are looked up by type, and a path of its own so that it
// has a separate window.
class OtherController : public ScreenController {
  public:
    OtherController() : ScreenController("Prefabs/UI/Screens/Other") {}
};
// Shares the first controller's template; only the flag differs, so its window is destroyed when
// hidden instead of after the time-out.
class RemovingController : public ScreenController {
  public:
    RemovingController() : ScreenController("Prefabs/UI/Screens/Screen", true) {}
};
// The controller is registered but its path has no template, so the failure comes when the window
// is built.
class BrokenController : public ScreenController {
  public:
    BrokenController() : ScreenController("Prefabs/UI/Screens/Missing") {}
};
// Left out of the composition on purpose. Its inherited path has a template, so a null window can
// only come from the controller lookup.
class UnknownController : public ScreenController {};

class WindowTest : public UIFixture {
  protected:
    // Templates and controllers are registered before Init, which creates the controllers from the
    // composition.
    WindowTest() {
        for (const char* path : {"Prefabs/UI/Screens/Screen", "Prefabs/UI/Screens/Other"})
            templates.Register(path, [](engine::Node& root) {
                root.Stretch();
                root.AddComponent<Screen>();
            });
        composition.AddController<ScreenController>("ScreenController");
        composition.AddController<OtherController>("OtherController");
        composition.AddController<RemovingController>("RemovingController");
        composition.AddController<BrokenController>("BrokenController");
        ui->Init();
    }

    // Gives null both when no window came back and when the window is not a Screen.
    template <class C>
    Screen* ShowScreen(std::vector<std::any> args = {}) {
        IWindow<>* window = ui->GetWindow<C>(args);
        return window ? dynamic_cast<Screen*>(window) : nullptr;
    }
    // Dereferences the lookup, so C must be registered. The reference goes stale when Init runs
    // again.
    template <class C>
    C& Controller() {
        return *ui->Controller<C>();
    }
};

TEST_F(WindowTest, AskingForTheCurrentWindowAgainOnlySendsTheData) {
    Screen* first = ShowScreen<ScreenController>({std::any(1)});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Controller(), &Controller<ScreenController>());
    EXPECT_EQ(first->refreshes, 1);
    EXPECT_EQ(ui->ClosableStack().Count(), 1u);

    // The argument is wrapped as a std::string because any_cast needs the exact type; a bare
    // literal would be stored as a const char pointer and the cast below would throw.
    Screen* again = ShowScreen<ScreenController>({std::any(std::string("instant_game"))});
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->refreshes, 1);
    EXPECT_EQ(Controller<ScreenController>().inits, 1);
    // One send for each request, though the window was initialized and refreshed just once.
    EXPECT_EQ(Controller<ScreenController>().sends, 2);
    ASSERT_EQ(Controller<ScreenController>().lastArgs.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(Controller<ScreenController>().lastArgs[0]), "instant_game");
    EXPECT_EQ(ui->ClosableStack().Count(), 1u);
    EXPECT_TRUE(first->GetNode().ActiveSelf());
}

TEST_F(WindowTest, AHiddenWindowIsReusedWithinTheTimeOutAndRebuiltAfterIt) {
    struct Case {
        double hiddenFor;
        bool sameObject;
    };
    // The two times lie on either side of the time-out: at 14 s the hidden window is still there,
    // at 15.25 s it is gone.
    for (Case c : {Case{14.0, true}, Case{15.25, false}}) {
        SCOPED_TRACE(c.hiddenFor);
        Screen* first = ShowScreen<ScreenController>();
        ASSERT_NE(first, nullptr);
        // The reference turns false when the node is destroyed. The plain pointer first must not
        // be touched after the wait, since in the second case it dangles.
        engine::NodeRef firstObject = first->GetNode().Ref();
        const int inits = Controller<ScreenController>().inits;
        ASSERT_NE(ShowScreen<OtherController>(), nullptr);  // hides the first
        EXPECT_FALSE(first->GetNode().ActiveSelf());
        EXPECT_TRUE(Controller<ScreenController>().DestroyTimerPending());

        StepFor(c.hiddenFor, 0.25);
        EXPECT_EQ(static_cast<bool>(firstObject), c.sameObject);
        Screen* second = ShowScreen<ScreenController>();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetNode().Ref().Get() == firstObject.Get(), c.sameObject);
        EXPECT_EQ(Controller<ScreenController>().inits, c.sameObject ? inits : inits + 1);
        EXPECT_FALSE(Controller<ScreenController>().DestroyTimerPending());
        ui->HideAllWindows();
        // Outlasts the time-out, so the next case starts with no window left to reuse.
        StepFor(16, 1);
    }
}

TEST_F(WindowTest, HidingAHiddenWindowDoesNothingAndARemovingControllerDestroysAtOnce) {
    ShowScreen<ScreenController>();
    ShowScreen<OtherController>();
    ASSERT_EQ(ui->ClosableStack().Count(), 1u);  // the first popped itself when hidden
    StepFor(10, 0.5);
    ui->HideWindow<ScreenController>();  // already hidden: no second pop, the timer keeps running
    EXPECT_EQ(ui->ClosableStack().Count(), 1u);
    // 10 + 5.5 = 15.5 s since the first hide. Had the second hide restarted the timer, only 5.5 s
    // would have passed and the window would still be there.
    StepFor(5.5, 0.5);
    EXPECT_EQ(Controller<ScreenController>().Window(), nullptr);

    Screen* removing = ShowScreen<RemovingController>();
    ASSERT_NE(removing, nullptr);
    engine::NodeRef object = removing->GetNode().Ref();
    ui->HideWindow<RemovingController>();
    // The controller lets go of the window at once; the node itself lasts until the end of the
    // frame stepped next.
    EXPECT_EQ(Controller<RemovingController>().Window(), nullptr);
    Step();
    EXPECT_FALSE(object);
}

TEST_F(WindowTest, UnknownControllersAndMissingWindowTemplatesAreLoggedAndGiveNone) {
    LogCapture log;
    Screen* current = ShowScreen<ScreenController>();
    EXPECT_EQ(ShowScreen<UnknownController>(), nullptr);
    EXPECT_TRUE(log.Contains("UnknownController does not found"));
    // A failed lookup leaves the current window as it was. Compare the missing template below,
    // where the controller becomes current although it has no window.
    EXPECT_EQ(ui->CurrentController(), &Controller<ScreenController>());
    EXPECT_TRUE(current->GetNode().ActiveSelf());
    ui->HideWindow<UnknownController>();

    EXPECT_EQ(ShowScreen<BrokenController>(), nullptr);
    EXPECT_TRUE(log.Contains("Can't create field with reference Prefabs/UI/Screens/Missing"));
    EXPECT_EQ(ui->CurrentController(), &Controller<BrokenController>());
    EXPECT_THROW(Screen().Initialize(nullptr), std::invalid_argument);
}

TEST_F(WindowTest, TheBackKeyClosesTheTopOnlyWhenEveryTutorialIsComplete) {
    struct Case {
        const char* name;
        bool tutorialManager;
        bool complete;
        bool window;
        int backs;
    };
    // A missing tutorial manager blocks the key just as an unfinished tutorial does. The last case
    // has no screen to count on and only shows that an empty stack is harmless.
    const Case cases[] = {
        {"complete", true, true, true, 1},
        {"tutorial unfinished", true, false, true, 0},
        {"no tutorial manager", false, true, true, 0},
        {"empty stack", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->HideAllWindows();
        ui->ClosableStack().Clear();
        tutorial.fullComplete = c.complete;
        entry.tutorial = c.tutorialManager ? &tutorial : nullptr;
        Screen* screen = c.window ? ShowScreen<ScreenController>() : nullptr;
        // The cases run within the time-out, so the same Screen is reused and would carry over the
        // count of the case before.
        if (screen) screen->backs = 0;
        input.InjectKeyDown(engine::Key::Back);
        input.InjectKeyUp(engine::Key::Back);
        Step();
        if (screen) {
            EXPECT_EQ(screen->backs, c.backs);
        }
        Step();  // a key released in an earlier frame does nothing more
        if (screen) {
            EXPECT_EQ(screen->backs, c.backs);
        }
    }
}

TEST_F(WindowTest, HidingAWindowUnderAPopupLeavesThePopupOnTheBackKey) {
    Screen* screen = ShowScreen<ScreenController>();
    ASSERT_NE(screen, nullptr);
    int cancels = 0;
    ASSERT_NE(Popups().ShowPopup(UIpopupType::INFORM, InformPopupData{InformPanel::Choice, "a", "b"}, 1, {},
                                 [&](UIBasePopup*) { ++cancels; }),
              nullptr);
    // The window is below the popup on the stack, so hiding it must take out its own entry and not
    // the top one.
    ui->HideWindow<ScreenController>();
    input.InjectKeyDown(engine::Key::Back);
    input.InjectKeyUp(engine::Key::Back);
    Step();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(screen->backs, 0);
}

TEST_F(WindowTest, TheLockIsOneFlagAndSwallowsTouchesOverEverything) {
    ui->Lock(true);
    ui->Lock(true);
    EXPECT_EQ(scene.Raycast({0, 0}).node, &ui->LockedSprite());
    // One release undoes two locks: the lock is not counted.
    ui->Lock(false);
    EXPECT_FALSE(ui->IsLocked());
    EXPECT_EQ(scene.Raycast({0, 0}).node, nullptr);
}

TEST_F(WindowTest, TheSafeAreaPanelFollowsTheDeviceInTheFrameItChanges) {
    engine::DeviceFacts facts;
    facts.screenWidth = 1080;
    facts.screenHeight = 1920;
    engine::DeviceInfo device(facts);
    entry.device = &device;
    device.SetSafeArea({0, 60, 1080, 1800});
    Step();
    // The area is x, y, width, height in pixels and the anchors are fractions of the screen: 60 /
    // 1920 at the bottom, (60 + 1800) / 1920 at the top.
    EXPECT_FLOAT_EQ(ui->SafeAreaRect().AnchorMin().y, 60.0f / 1920);
    EXPECT_FLOAT_EQ(ui->SafeAreaRect().AnchorMax().y, 1860.0f / 1920);
    EXPECT_FLOAT_EQ(ui->SafeAreaRect().AnchorMax().x, 1.0f);

    device.SetSafeArea({90, 0, 990, 1920});  // rotated cut-out
    Step();
    EXPECT_FLOAT_EQ(ui->SafeAreaRect().AnchorMin().x, 90.0f / 1080);
    EXPECT_FLOAT_EQ(ui->SafeAreaRect().AnchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(ui->SafeAreaRect().AnchorMax().y, 1.0f);
    // The device is a local, while entry lives on in the fixture, so the pointer is cleared before
    // the device goes.
    entry.device = nullptr;
}

TEST_F(WindowTest, InitAgainReplacesTheControllersAndTheirWindows) {
    Screen* screen = ShowScreen<ScreenController>();
    engine::NodeRef object = screen->GetNode().Ref();
    // Kept for its address alone; after Init the old controller is gone.
    ScreenController* before = &Controller<ScreenController>();
    ui->HideAllWindows();
    EXPECT_EQ(ui->CurrentController(), nullptr);
    ui->Init(true);
    Step();
    EXPECT_NE(&Controller<ScreenController>(), before);
    EXPECT_FALSE(object);  // the old controller took its hidden window with it
    EXPECT_NE(ShowScreen<ScreenController>(), nullptr);
}

}  // namespace

namespace {

// Lets the canvas grow to the output's shape; the default fixture keeps it at 1080 by 1920.
class WideWindow : public ui_test::UIFixture {
  protected:
    WideWindow() : UIFixture(true) {}
};

}  // namespace

// The curtain closes over the whole of a window wider than the phone's, and opens clear of it.
TEST_F(WideWindow, TheLoadingCurtainCoversTheWholeCanvas) {
    if (ui_test::CONTENT.empty()) GTEST_SKIP() << "no generated content";
    // Set before the curtain is created and shown, so that it closes over the wide canvas.
    renderer.SetOutput({960, 540});
    ui->Init();
    auto animation =
        engine::AnimationAsset::Load(ui_test::CONTENT / "packaged" / "Animations" / "loading_curtain.json");
    ASSERT_NE(animation, nullptr);
    UILoadingScreen* curtain = UILoadingScreen::Create(ui->LoadingScreenLayer(), templates, animation);
    ASSERT_NE(curtain, nullptr);
    curtain->Show({}, {}, LOADSCREEN_SHOW_MODE::IN);
    StepFor(1.0, 0.05);
    const float half = scene.CanvasSize().x / 2;
    // At a height of 1920, a 960 by 540 output gives a width of about 3413 and a half of about
    // 1707. An unextended canvas would give 540 and prove nothing here.
    ASSERT_GT(half, 1000.0f) << "a landscape canvas";
    engine::Node* left = curtain->GetNode().Find("Graphics/curtain_left");
    engine::Node* right = curtain->GetNode().Find("Graphics/curtain_right");
    ASSERT_TRUE(left && right);
    // The canvas has its origin at the centre, so its sides are at -half and half. Each panel must
    // reach its own side, within one unit, and at least the middle.
    EXPECT_LE(left->WorldRect().x, -half + 1);
    EXPECT_GE(left->WorldRect().Max().x, 0.0f) << "the panels meet in the middle";
    EXPECT_GE(right->WorldRect().Max().x, half - 1);
    EXPECT_LE(right->WorldRect().x, 0.0f);
    EXPECT_GE(left->WorldRect().h, scene.CanvasSize().y);

    curtain->Hide();
    StepFor(1.0, 0.05);
    // Once open, the left panel's right edge is at or beyond the canvas's left side, and the right
    // panel mirrors it.
    EXPECT_LE(left->WorldRect().Max().x, -half + 1) << "open, clear of the window";
    EXPECT_GE(right->WorldRect().x, half - 1);
}
