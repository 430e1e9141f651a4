// What the stages put on screen: the step view, the tutorial elements on the controls (lifted over
// the overlay so that a tap reaches them and nothing else), the trigger objects, the bouncing arrow
// and the hand's animation, on the hand-stepped clock.

#include <cmath>

#include "engine/anim/AnimationAsset.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/HandBehvaiour.h"
#include "tutorial/UITutorialArrowTweener.h"
#include "tutorial/UITutorialElement.h"
#include "tutorial/UITutorialPlacements.h"
#include "tutorial/UITutorialTriggerActivator.h"
#include "ui/IHighlightable.h"
#include "ui/SimpleButton.h"
#include "ui/UIInstantiated.h"

namespace tutorial_test {
namespace {

using T = TutorialType;
using S = TutorialStageType;

// A vanity object of the map as the tutorial sees it: a button that can be lifted.
struct LiftableButton : SimpleButton, IHighlightable {
    // The flag and the order of each Highlight call, in the order the calls came.
    std::vector<std::pair<bool, int>> calls;
    void Highlight(bool isHighlight, int order, bool withShadow) override {
        calls.emplace_back(isHighlight, order);
        EXPECT_FALSE(withShadow);
    }
};

class TutorialVisualsTest : public TutorialFixture {
  protected:
    explicit TutorialVisualsTest(bool extendToOutput = false) : TutorialFixture(extendToOutput) {
        Load();
        screen = &ui->transform().CreateChild("Screen");
        screen->Stretch();
    }

    // A 200 x 120 button at `position` on the test screen.
    engine::Node& Control(const char* name, engine::Vec2 position) {
        engine::Node& node = screen->CreateChild(name);
        // Anchors and pivot are all in the middle, so the position is the control's centre
        // measured from the centre of the screen, and the same numbers can be given to Tap.
        node.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {200, 120});
        node.AddComponent<engine::Image>();
        return node;
    }
    // Fills in the fields before Init, because Init may lift the control at once if its stage is
    // already running. Tests recognise the values given here: 1010 as the order of a lifted
    // control and 30 as the x of its hand.
    UITutorialElement& Element(engine::Node& node, S stage, TutorialTriggerButtonType kind) {
        auto& element = node.AddComponent<UITutorialElement>(*manager);
        element.triggerButtonType = kind;
        element.mainTriggerButton = node.Ref();
        element.canvasSortingOrder = 1010;
        element.handOffset = {30, -20};
        element.Init(stage, false);
        return element;
    }
    // Starts FirstMatch and runs until the stage of `id` (of the chain's first three) is on screen.
    void RunTo(S id) {
        manager->StartTutorial(T::FirstMatch);
        // Stages that come before the wanted one are ended as soon as they run. This cannot reach
        // FirstMatch_3: once the Trigger stage before it has ended it waits for a trigger, and the
        // 200 frames (10 s) run out.
        for (int i = 0; i < 200; ++i) {
            if (manager->IsCurrentStageRunning() && manager->CurrentStage()->Id == id) return;
            if (manager->IsCurrentStageRunning()) manager->NextTutorialStage();
            Step(0.05);
        }
        FAIL() << "stage " << static_cast<int>(id) << " never appeared";
    }
    void Tap(engine::Vec2 reference) {
        input.InjectTap(input.ReferenceToScreen(reference));
        // The tap is only injected above; the frame lets the input be handled.
        Step(0.05);
    }
    // Gives -1 both for a node without a canvas and for one whose canvas does not override the
    // sorting.
    static int Order(engine::Node& node) {
        auto* canvas = node.CanvasComponent();
        return canvas && canvas->OverrideSorting() ? canvas->SortingOrder() : -1;
    }

    engine::Node* screen = nullptr;
};

TEST_F(TutorialVisualsTest, ALiftedControlTakesTheTapThroughTheOverlayAndEndsItsStage) {
    engine::Node& play = Control("Play", {0, -300});
    engine::Node& other = Control("Other", {0, 300});
    auto& button = play.AddComponent<SimpleButton>();
    int plays = 0, others = 0;
    button.Initialize([&] { ++plays; });
    other.AddComponent<SimpleButton>().Initialize([&] { ++others; });
    // Set up before the tutorial starts, so the element has to wait for the event of its stage.
    UITutorialElement& element = Element(play, S::FirstMatch_1, TutorialTriggerButtonType::SimpleButton);
    EXPECT_FALSE(element.IsLifted());
    EXPECT_EQ(Order(play), -1);

    RunTo(S::FirstMatch_1);  // shows the overlay, and the hand (IsHandNeeded)
    EXPECT_TRUE(element.IsLifted());
    EXPECT_EQ(Order(play), 1010);
    ASSERT_NE(element.Hand(), nullptr);
    EXPECT_FLOAT_EQ(element.Hand()->LocalPosition().x, 30);
    EXPECT_FLOAT_EQ(element.Hand()->LocalScale().x, 1);

    Tap({0, 300});  // under the overlay: swallowed
    EXPECT_EQ(others, 0);
    EXPECT_EQ(manager->CurrentStageType(), S::FirstMatch_1);
    Tap({0, -300});
    // The button's own action runs as well; the element listens beside it and does not replace it.
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(manager->CurrentStageType(), S::FirstMatch_2);  // the Action stage ended
    EXPECT_EQ(element.Hand(), nullptr);
    EXPECT_EQ(Order(play), -1);  // the layer it was given is gone
    // The element has let go of the click, so a further tap on this button cannot end a later
    // stage.
    EXPECT_EQ(button.OnClickEvent.Count(), 0u);
}

TEST_F(TutorialVisualsTest, AStepWithoutAButtonWaitsWhileItsControlsScreenIsHidden) {
    engine::Node& play = Control("Play", {0, -300});
    play.AddComponent<SimpleButton>();
    // This element ties the stage to a control on the test screen, which is what makes the view
    // follow that screen. The next stage, FirstMatch_2, has no element.
    Element(play, S::FirstMatch_1, TutorialTriggerButtonType::SimpleButton);
    RunTo(S::FirstMatch_1);
    ASSERT_EQ(Steps().size(), 1u);
    UITutorialStep* step = Steps()[0];
    EXPECT_TRUE(step->IsShown());
    screen->SetActive(false);  // another window took over
    // The view is hidden some time after the screen, not within the SetActive call, so time has to
    // pass before the check.
    Step(0.15);
    EXPECT_FALSE(step->IsShown());
    screen->SetActive(true);
    Step(0.15);
    EXPECT_TRUE(step->IsShown());
    // A stage about no control keeps its view up whatever is on screen.
    manager->NextTutorialStage();
    Step(0.05);
    ASSERT_EQ(Steps().size(), 1u);
    screen->SetActive(false);
    Step(0.15);
    EXPECT_TRUE(Steps()[0]->IsShown());
}

TEST_F(TutorialVisualsTest, AnElementCreatedWhileItsStageRunsLiftsItselfAtOnce) {
    // The event of this stage has already been raised, so an element made now has to ask the
    // manager for the state during Init.
    RunTo(S::FirstMatch_1);
    engine::Node& late = Control("Late", {0, 0});
    late.AddComponent<SimpleButton>();
    UITutorialElement& element = Element(late, S::FirstMatch_1, TutorialTriggerButtonType::SimpleButton);
    EXPECT_TRUE(element.IsLifted());
    EXPECT_EQ(Order(late), 1010);
    EXPECT_NE(element.Hand(), nullptr);
    // One of a stage that has ended is not lifted, though the stage is still named current.
    manager->NextTutorialStage();
    // FirstMatch_2 has an offset of 0, so one frame is enough to have it running before it is
    // ended.
    Step(0.05);
    manager->NextTutorialStage();  // the Trigger stage FirstMatch_2 ends: it stays "current"
    engine::Node& after = Control("After", {0, 200});
    UITutorialElement& ended = Element(after, S::FirstMatch_2, TutorialTriggerButtonType::UIStateButton);
    // The current stage type matches the element's stage, so comparing the types is not enough to
    // decide on lifting: the stage must also be running.
    EXPECT_EQ(manager->CurrentStageType(), S::FirstMatch_2);
    EXPECT_FALSE(ended.IsLifted());
}

TEST_F(TutorialVisualsTest, AnOwnLayerReturnsToItsOldOrderUnlessANextOrderAboveZeroIsGiven) {
    struct Case {
        int oldOrder;  // -1: no layer of its own
        int nextOrder;
        int after;  // -1: no layer
    };
    // Neither -1 nor 0 counts as a next order, so 5 comes back; 300 replaces it. In the last row
    // the canvas was added for the lifting alone and is removed again, so there is nothing the 300
    // could apply to.
    const Case cases[] = {{5, -1, 5}, {5, 0, 5}, {5, 300, 300}, {-1, 300, -1}};
    std::vector<engine::Node*> nodes;
    for (const Case& c : cases) {
        engine::Node& node = Control("Lifted", {0, 0});
        if (c.oldOrder >= 0) node.AddComponent<engine::Canvas>().SetSortingOrder(c.oldOrder);
        UITutorialElement& element =
            Element(node, S::FirstMatch_0_1, TutorialTriggerButtonType::UIStateButton);
        // Set after Init, which is early enough because the value is applied when the stage ends.
        element.canvasNextSortingOrder = c.nextOrder;
        // The order to return to is noted before the control is lifted, with -1 for no layer.
        EXPECT_EQ(element.OldSortingOrder(), c.oldOrder);
        nodes.push_back(&node);
    }
    RunTo(S::FirstMatch_0_1);
    // The four elements belong to the same stage, so they are lifted together, whatever layer they
    // had.
    for (engine::Node* node : nodes) EXPECT_EQ(Order(*node), 1010);
    manager->NextTutorialStage();
    // No frame is stepped after the stage's end, so the layers must be back within that call.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(Order(*nodes[i]), cases[i].after) << i;
        // Tells a removed canvas from one that merely stopped overriding, which Order reports as
        // -1 alike.
        EXPECT_EQ(nodes[i]->CanvasComponent() != nullptr, cases[i].after != -1) << i;
    }
}

TEST_F(TutorialVisualsTest, AVanityIsHighlightedByTheOrderLoweredOnTheTapAndItsHandShrunkInTheWorld) {
    struct Case {
        bool inWorld;
        // In the world the hand is scaled to 0.01, in the interface it keeps its full size.
        float handScale;
    };
    for (const Case c : {Case{true, 0.01f}, Case{false, 1.0f}}) {
        // The row before leaves the chain at FirstMatch_2; loading stops it so that RunTo can
        // start from the beginning.
        Load();
        engine::Node& parent = c.inWorld ? scene.WorldRoot() : *screen;
        engine::Node& node = parent.CreateChild("Vanity_House");
        auto& house = node.AddComponent<LiftableButton>();
        UITutorialElement& element = Element(node, S::FirstMatch_1, TutorialTriggerButtonType::Vanity);
        RunTo(S::FirstMatch_1);
        // Exactly one call, so the stage's start must not highlight the vanity twice.
        EXPECT_EQ(house.calls, (std::vector<std::pair<bool, int>>{{true, 1010}}));
        EXPECT_EQ(node.CanvasComponent(), nullptr);  // the vanity lifts itself
        ASSERT_NE(element.Hand(), nullptr);
        EXPECT_FLOAT_EQ(element.Hand()->LocalScale().x, c.handScale);
        house.OnPointerClick({});
        // Lowering passes order 0, not the order the vanity was lifted to.
        EXPECT_EQ(house.calls.back(), std::make_pair(false, 0));
        EXPECT_EQ(element.Hand(), nullptr);
        EXPECT_EQ(manager->CurrentStageType(), S::FirstMatch_2);
        // Removed so that this element does not answer when the next row runs the same stage.
        node.Destroy();
    }
}

TEST_F(TutorialVisualsTest, AfterTheWholeChainIsCompleteNoElementReacts) {
    engine::Node& node = Control("Control", {0, 0});
    UITutorialElement& element = Element(node, S::TutorFinish, TutorialTriggerButtonType::UIStateButton);
    EXPECT_TRUE(element.IsListening());
    // Leaves a single tutorial to play, so that its end completes the whole chain.
    CompleteAllBut({T::FinishTutorial});
    manager->StartTutorial(T::FinishTutorial);
    // Neither a delay nor an offset is given for this tutorial, so half a second is ample.
    StepFor(0.5, 0.05);
    EXPECT_TRUE(element.IsLifted());
    manager->NextTutorialStage();  // the last tutorial ends: the chain is complete
    EXPECT_FALSE(element.IsListening());
    // The event is raised by hand, because an element that still listened would lift itself on it.
    manager->OnTutorialStageStarted().Invoke(S::TutorFinish);
    EXPECT_FALSE(element.IsLifted());
    // And one set up afterwards never listens.
    engine::Node& late = Control("Late", {0, 0});
    EXPECT_FALSE(Element(late, S::TutorFinish, TutorialTriggerButtonType::UIStateButton).IsInitialised());
}

TEST_F(TutorialVisualsTest, AStepViewShowsItsTextAndItsButtonEndsAStepStage) {
    // The text must be known before the view is made, since the view looks up its key in this
    // table.
    locale.texts["tutorial_first"] = "Welcome!";
    RunTo(S::FirstMatch_0_1);
    ASSERT_EQ(Steps().size(), 1u);
    UITutorialStep* step = Steps()[0];
    ASSERT_NE(step->Text(), nullptr);
    EXPECT_EQ(step->Text()->GetText(), "Welcome!");
    ASSERT_NE(step->Button(), nullptr);
    step->Button()->OnPointerClick({});
    EXPECT_EQ(sound.Count("tap_click"), 1);
    // The next stage is requested within the click, while its view takes another 0.25 s to appear.
    EXPECT_EQ(manager->CurrentStageType(), S::FirstMatch_1);
    // True without a frame in between, because Steps leaves out nodes that are waiting to be
    // destroyed.
    EXPECT_TRUE(Steps().empty());
    // The stage's own end (here by game code) takes its view away too.
    StepFor(0.5, 0.05);
    ASSERT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Steps()[0]->Stage(), S::FirstMatch_1);
    manager->NextTutorialStage();
    EXPECT_TRUE(Steps().empty());  // FirstMatch_2's view (offset 0) comes with the next frame
    Step(0.05);
    ASSERT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Steps()[0]->Stage(), S::FirstMatch_2);
}

// The interface grown to the window's shape, as in the client's window.
class WindowShapedTutorialTest : public TutorialVisualsTest {
  protected:
    WindowShapedTutorialTest() : TutorialVisualsTest(true) {}
    // The vertical anchor of the panel of the step on screen for `id`, once it is there.
    float PanelYOf(S id) {
        for (int i = 0; i < 200; ++i) {
            const auto steps = Steps();
            if (manager->IsCurrentStageRunning() && manager->CurrentStage()->Id == id && !steps.empty() &&
                steps[0]->Stage() == id)
                return steps[0]->GetNode().Find("Panel")->AnchorMin().y;
            if (manager->IsCurrentStageRunning() && manager->CurrentStage()->Id != id)
                manager->NextTutorialStage();
            Step(0.05);
        }
        ADD_FAILURE() << "stage " << static_cast<int>(id) << " never showed its step";
        return -1;
    }
};

// In a window wider than tall the steps the player reads while finding stand low, in the strip
// below the side-by-side pictures; the introduction's steps, and every step in a portrait window,
// stand where their stage puts them.
TEST_F(WindowShapedTutorialTest, TheStepsReadWhileFindingStandBelowThePicturesInAWideWindow) {
    renderer.SetOutput({1920, 1080});
    Step(0.05);
    manager->StartTutorial(T::FirstMatch);
    EXPECT_FLOAT_EQ(PanelYOf(S::FirstMatch_0_1), 0.5f) << "the introduction";
    EXPECT_FLOAT_EQ(PanelYOf(S::FirstMatch_1), UITutorialStep::LANDSCAPE_FINDING_PANEL_Y);
    renderer.SetOutput({540, 960});
    Step(0.05);
    EXPECT_FLOAT_EQ(PanelYOf(S::FirstMatch_2), 0.5f) << "portrait";
}

TEST_F(TutorialVisualsTest, TriggerObjectsLockWhileTheyWaitAndActOnlyOnWhatTheyName) {
    struct Case {
        const char* name;
        // In order: the stage to activate, what sets the trigger off, the delay in seconds, what
        // it does, and the tutorial it is meant for.
        UITutorialTriggerActivator::Settings settings;
        bool locks;
        S stageAfter;  // the stage requested after the wait
    };
    using A = ActivationType;
    using K = ActivationTriggerType;
    // None as the stage accepts whichever stage is waiting. The trigger that names another stage
    // still locks during its delay and then changes nothing, so the lock does not depend on a
    // match. The last kind neither locks nor starts anything.
    const Case cases[] = {
        {"any waiting stage", {S::None, K::Created, 0.5f, A::Trigger, T::None}, true, S::FirstMatch_3},
        {"the waiting stage",
         {S::FirstMatch_3, K::Created, 0.5f, A::Trigger, T::None},
         true,
         S::FirstMatch_3},
        {"another stage", {S::Vanity_1, K::Created, 0.5f, A::Trigger, T::None}, true, S::FirstMatch_2},
        {"does nothing", {S::None, K::Created, 0.5f, A::TutorialStage, T::None}, false, S::FirstMatch_2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        RunTo(S::FirstMatch_2);
        // The chain now stands still with FirstMatch_2 as the current stage, so a change of
        // CurrentStageType below can come only from the trigger.
        manager->NextTutorialStage();  // FirstMatch_3 waits for its trigger
        engine::Node& node = screen->CreateChild("Trigger");
        node.AddComponent<UITutorialTriggerActivator>(*manager, c.settings);
        // The node is active when the component is added, so the wait and the lock begin before
        // any frame.
        EXPECT_EQ(ui->IsLocked(), c.locks);
        Step(0.25);
        EXPECT_EQ(ui->IsLocked(), c.locks);
        // The second quarter second completes the delay of 0.5 s.
        Step(0.25);
        EXPECT_EQ(manager->CurrentStageType(), c.stageAfter);
        Step(0.05);  // a started stage (offset 0) unlocks as it appears
        EXPECT_FALSE(ui->IsLocked());
        node.Destroy();
    }
}

TEST_F(TutorialVisualsTest, AnEnabledTriggerActsEachTimeItIsEnabledAndDestroyingItGivesTheInterfaceBack) {
    RunTo(S::FirstMatch_2);
    manager->NextTutorialStage();
    engine::Node& node = screen->CreateChild("Trigger");
    // Switched off before the component is added, so that adding it does not already count as
    // enabling.
    node.SetActive(false);
    auto& trigger = node.AddComponent<UITutorialTriggerActivator>(
        *manager, UITutorialTriggerActivator::Settings{S::FirstMatch_3, ActivationTriggerType::Enabled, 1.0f,
                                                       ActivationType::Trigger, T::None});
    Step(0.5);
    EXPECT_FALSE(trigger.IsWaiting());
    node.SetActive(true);
    EXPECT_TRUE(trigger.IsWaiting());
    EXPECT_TRUE(ui->IsLocked());
    // Destroyed in the middle of its 1 s wait, while it holds the lock.
    node.Destroy();
    // Longer than the whole delay, so a wait that survived its node would have started the stage
    // by now.
    Step(2);
    EXPECT_FALSE(ui->IsLocked());
    EXPECT_NE(manager->NextTriggeredStage(), nullptr);  // the stage still waits
}

TEST_F(TutorialVisualsTest, ANextStageTriggerEndsOnlyTheStageAndTutorialItNames) {
    RunTo(S::FirstMatch_1);
    // Accepts any stage, but names a tutorial that is not running.
    engine::Node& wrongTutorial = screen->CreateChild("Wrong");
    wrongTutorial.AddComponent<UITutorialTriggerActivator>(
        *manager, UITutorialTriggerActivator::Settings{S::None, ActivationTriggerType::Created, 0,
                                                       ActivationType::NextStage, T::Vanity});
    // Names the right tutorial, but a stage that is not the current one.
    engine::Node& wrongStage = screen->CreateChild("WrongStage");
    wrongStage.AddComponent<UITutorialTriggerActivator>(
        *manager, UITutorialTriggerActivator::Settings{S::FirstMatch_3, ActivationTriggerType::Created, 0,
                                                       ActivationType::NextStage, T::FirstMatch});
    // With a delay of 0 both triggers have acted after this frame, so the unchanged stage shows
    // that they were turned down.
    Step(0.05);
    EXPECT_EQ(manager->CurrentStageType(), S::FirstMatch_1);
    engine::Node& right = screen->CreateChild("Right");
    right.AddComponent<UITutorialTriggerActivator>(
        *manager, UITutorialTriggerActivator::Settings{S::FirstMatch_1, ActivationTriggerType::Created, 0,
                                                       ActivationType::NextStage, T::FirstMatch});
    Step(0.05);
    // One step forward and not two: the trigger names FirstMatch_1, so it does not go on to end
    // the stage it has just brought in.
    EXPECT_EQ(manager->CurrentStageType(), S::FirstMatch_2);
}

TEST_F(TutorialVisualsTest, TheDatabasePutsElementsAndTriggersOnTheScreensItNames) {
    // Cuts the chain's text at its last closing brace and adds the two lists and a new brace, so
    // the result is one JSON object with the same tutorials.
    const std::string placed = std::string(CHAIN).substr(0, std::string(CHAIN).rfind('}')) + R"(,
      "Elements": [{"Stage": 1000, "Screen": "Prefabs/Test", "Path": "Body/Go", "TriggerButtonType": 1,
                    "CanvasSortingOrder": 1010, "Arrow": true, "ArrowOffset": {"x": 0, "y": 90}},
                   {"Stage": 1001, "Screen": "Prefabs/Test", "Path": "Body/Missing"}],
      "Triggers": [{"Screen": "Prefabs/Test", "Path": "", "StageToActivate": 1002, "Type": 1, "Delay": 0.2}]})";
    Load(placed);
    engine::Node& popup = screen->CreateChild("Popup");
    engine::Node& go = popup.CreateChild("Body").CreateChild("Go");
    go.AddComponent<SimpleButton>();
    test::LogCapture capture;
    // The same nodes under another screen name get nothing: placement goes by the name that is
    // raised, not by the nodes found.
    UIInstantiated::Raise("Prefabs/Other", popup);
    EXPECT_EQ(go.GetComponent<UITutorialElement>(), nullptr);
    UIInstantiated::Raise("Prefabs/Test", popup);
    auto* element = go.GetComponent<UITutorialElement>();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->stageType, S::FirstMatch_1);
    EXPECT_EQ(element->triggerButtonType, TutorialTriggerButtonType::SimpleButton);
    // A path that leads nowhere is logged with the screen's name, and the other entries for that
    // screen are still placed.
    EXPECT_TRUE(capture.Contains("Prefabs/Test has no node 'Body/Missing'"));
    // An empty path means the root of the screen.
    ASSERT_NE(popup.GetComponent<UITutorialTriggerActivator>(), nullptr);
    EXPECT_EQ(popup.GetComponent<UITutorialTriggerActivator>()->GetSettings().stageToActivate,
              S::FirstMatch_3);
    RunTo(S::FirstMatch_1);
    ASSERT_NE(element->ArrowObject(), nullptr);
    // The y of ArrowOffset in the database.
    EXPECT_FLOAT_EQ(element->ArrowObject()->LocalPosition().y, 90);
    // Nothing more is placed once the chain is complete.
    CompleteAllBut({});
    engine::Node& again = screen->CreateChild("Again");
    again.CreateChild("Body").CreateChild("Go");
    UIInstantiated::Raise("Prefabs/Test", again);
    EXPECT_EQ(again.Find("Body/Go")->GetComponent<UITutorialElement>(), nullptr);
}

TEST_F(TutorialVisualsTest, TheArrowFadesInAndJumpsUpAndDownEveryTimeOffset) {
    engine::Node& node = screen->CreateChild("Arrow");
    node.SetLocalPosition(engine::Vec2{0, 100});
    auto& image = node.AddComponent<engine::Image>();
    // Starts transparent, so the alpha seen below comes from the fade alone.
    image.SetAlpha(0);
    // The interval is 1 s and the jump 40 units high, so y moves between 100 and 140.
    auto& arrow = node.AddComponent<UITutorialArrowTweener>(&image, 1.0f, 40.0f);
    // Frames of 0.125 s, the tweens' default ease (out-quad): the fade takes 1 s; the first jump
    // starts with the frame at 1 s (a tween made before the tween step moves in that frame), is at
    // the top 0.5 s after its start and back 0.5 s after that, when the next one starts.
    struct Moment {
        double time;
        float y;
        float alpha;
        int jumps;
    };
    // Out-quad is 1 - (1 - t)^2. The fade at 0.125 s gives 1 - 0.875^2 = 0.234375. At 1.0 s the
    // jump has moved for one frame of its 0.5 s rise: t = 0.25 gives 0.4375, and 40 times that is
    // 17.5. At 1.625 s it is halfway down in time, so it has dropped 0.75 of 40 from 140 to 110.
    const Moment moments[] = {{0.125, 100, 0.234375f, 0}, {0.5, 100, 0.75f, 0}, {0.875, 100, 0.984375f, 0},
                              {1.0, 117.5f, 1, 1},        {1.375, 140, 1, 1},   {1.625, 110, 1, 1},
                              {1.875, 100, 1, 1},         {2.0, 117.5f, 1, 2},  {3.0, 117.5f, 1, 3}};
    double now = 0;
    for (const Moment& m : moments) {
        while (now < m.time - 1e-9) Step(0.125), now += 0.125;
        SCOPED_TRACE(m.time);
        EXPECT_NEAR(node.LocalPosition().y, m.y, 1e-3);
        EXPECT_NEAR(image.GetColor().a, m.alpha, 1e-3);
        EXPECT_EQ(arrow.Jumps(), m.jumps);
    }
    EXPECT_TRUE(arrow.IsRepeating());
    // Destroyed just after the third jump began; the frame that follows checks that no tween still
    // moves the node that is gone.
    node.Destroy();
    Step(0.1);
}

TEST_F(TutorialVisualsTest, TheHandTapsIdlesTwiceAndStartsAgainJustAfter3Point28Seconds) {
    const auto asset = engine::AnimationAsset::Parse(R"({"clips": {
        "tap":  {"duration": 0.5, "parts": {"Pointer": {"position": [{"time": 0, "value": [0, 0]}]}}},
        "idle": {"duration": 1.0, "parts": {"Pointer": {"position": [{"time": 0, "value": [10, 0]}]}}}}})",
                                                     "hand");
    ASSERT_NE(asset, nullptr);
    engine::Node& node = screen->CreateChild("Hand");
    // Kept inactive until the asset is set, since switching the node on is what starts the
    // animation.
    node.SetActive(false);
    node.CreateChild("Pointer");
    auto& hand = node.AddComponent<HandBehvaiour>();
    hand.SetAsset(asset);
    node.SetActive(true);
    ASSERT_NE(hand.State(), nullptr);
    // Gives an empty name when nothing plays on layer 0, so a stopped animation fails the
    // comparison instead of crashing.
    auto clip = [&] { return hand.State()->Current(0) ? hand.State()->Current(0)->Name() : std::string(); };
    EXPECT_EQ(clip(), "tap");
    EXPECT_EQ(HandBehvaiour::REPEAT_TIME, 3.2800002f);
    // As a float the repeat time lies slightly above 3.28, so a frame ending at exactly 3.28 s
    // does not start the hand again, while one ending at 3.2801 s does.
    EXPECT_GT(static_cast<double>(HandBehvaiour::REPEAT_TIME), 3.28);
    // tap until 0.5 s, then idle until 1.5 s, idle again until 2.5 s, held until the repeat.
    struct Moment {
        double time;
        const char* clip;
        int plays;
    };
    // At 3.28 s the second idle is long over but still the current clip, and plays is still 1. The
    // same holds at 6.56 s in the second round, before the third tap at 6.5603 s.
    const Moment moments[] = {{0.25, "tap", 1},   {0.75, "idle", 1}, {2.0, "idle", 1},  {3.28, "idle", 1},
                              {3.2801, "tap", 2}, {6.56, "idle", 2}, {6.5603, "tap", 3}};
    double now = 0;
    for (const Moment& m : moments) {
        // One frame for each row, however long. The one to 6.56 s lasts 3.2799 s and crosses the
        // whole tap, so the change to idle must also work when a clip ends inside a frame.
        Step(m.time - now);
        now = m.time;
        SCOPED_TRACE(m.time);
        EXPECT_EQ(clip(), m.clip);
        EXPECT_EQ(hand.Plays(), m.plays);
    }
}

}  // namespace
}  // namespace tutorial_test
