// Controls: buttons, progress bars, the page container, the typing text and the pop-in.

#include "UITestFixture.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "ui/FitToTransformButton.h"
#include "ui/SimpleButton.h"
#include "ui/UIAnimation.h"
#include "ui/UIPageContainer.h"
#include "ui/UIProgressBar.h"
#include "ui/UITextPrinter.h"

namespace {

using namespace ui_test;

class ControlsTest : public UIFixture {
  protected:
    // The image goes on before the button, which the tests reach through image(). Its green is 1,
    // so a press that tints it shows as 0.9.
    SimpleButton& Button(engine::Vec2 size = {300, 100}) {
        engine::Node& node = scene.Root().CreateChild("Button");
        node.SetSizeDelta(size);
        node.AddComponent<engine::Image>().SetColor({0.5f, 1, 0.5f, 1});
        return node.AddComponent<SimpleButton>();
    }
};

TEST_F(ControlsTest, ANonInteractableButtonIgnoresTapsAndLooksDisabled) {
    SimpleButton& button = Button();
    std::vector<std::string> calls;
    // One list records both ways of hearing a click, so it shows their order as well: the callback
    // runs before the event's subscriber.
    button.Initialize([&] { calls.push_back("callback"); });
    auto heard = button.OnClickEvent.Subscribe([&] { calls.push_back("event"); });
    // Being disabled shows in the image's alpha, which returns to 1 when the button is enabled
    // again. The click in between must reach neither listener.
    button.interactable(false);
    button.OnPointerClick({});
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(button.image()->Alpha(), SimpleButton::DISABLED_ALPHA);
    button.interactable(true);
    EXPECT_FLOAT_EQ(button.image()->Alpha(), 1.0f);
    button.OnPointerClick({});
    EXPECT_EQ(calls, (std::vector<std::string>{"callback", "event"}));
}

TEST_F(ControlsTest, PressingShrinksAndTintsOnlyWithAnimations) {
    // Each pass uses a new button and reads its colour before the press. With animations the width
    // goes from 300 to 300 times PRESS_SCALE and green from 1 to 0.9; without them both stay. Half
    // a second is enough for either change to land on its end value.
    for (bool animations : {true, false}) {
        SCOPED_TRACE(animations);
        SimpleButton& button = Button();
        button.EnableAnimations(animations);
        const engine::Color color = button.image()->GetColor();
        button.OnPointerDown({});
        StepFor(0.5);
        const float pressedWidth = button.GetNode().Size().x;
        const float pressedGreen = button.image()->GetColor().g;
        EXPECT_FLOAT_EQ(pressedWidth, animations ? 300 * SimpleButton::PRESS_SCALE : 300);
        EXPECT_FLOAT_EQ(pressedGreen, animations ? color.g * 0.9f : color.g);
        button.OnPointerUp({});
        StepFor(0.5);
        EXPECT_FLOAT_EQ(button.GetNode().Size().x, 300);
        EXPECT_FLOAT_EQ(button.image()->GetColor().g, color.g);
    }
}

TEST_F(ControlsTest, AFitToTransformButtonTakesItsLabelsWidth) {
    engine::Node& node = scene.Root().CreateChild("Fit");
    node.SetSizeDelta({100, 120});
    node.AddComponent<engine::Image>();
    engine::Node& label = node.CreateChild("Label");
    label.AddComponent<engine::Text>("Continue for 50").SetWrap(false);
    auto& button = node.AddComponent<FitToTransformButton>();
    button.Setup(&label, 40);
    Step();
    Step();
    ASSERT_TRUE(button.Fitted());
    const float labelWidth = label.GetComponent<engine::Text>()->PreferredWidth();
    // The label has to be wider than the button's starting 100 units, so that the fit must widen
    // it. A label of 200 units would give 200 * 1.1 + 40 = 260; the height keeps its 120.
    EXPECT_GT(labelWidth, 100);
    EXPECT_FLOAT_EQ(node.Size().x, labelWidth * 1.1f + 40);
    EXPECT_FLOAT_EQ(node.Size().y, 120);
}

TEST_F(ControlsTest, ProgressBarsScaleOrFill) {
    engine::Node& scaled = scene.Root().CreateChild("Scaled");
    auto& scaleImage = scaled.AddComponent<engine::Image>();
    auto& scaleBar = scaled.AddComponent<UIProgressBar>();
    scaleBar.Setup(&scaleImage, nullptr, ProgressBarType::SCALE_IMAGE);
    // Progress above 1 is clamped, and in this mode the scale changes at once, with no frame
    // stepped in between.
    scaleBar.SetProgress(1.4f);
    EXPECT_FLOAT_EQ(scaled.LocalScale().x, 1.0f);
    scaleBar.SetProgress(0.25f);
    EXPECT_FLOAT_EQ(scaled.LocalScale().x, 0.25f);

    // A centred fill over its track grows from the track's left edge, not outward from the middle.
    engine::Node& track = scene.Root().CreateChild("Track");
    track.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 56});
    engine::Node& fill = track.CreateChild("Fill");
    fill.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 56});
    auto& trackBar = track.AddComponent<UIProgressBar>();
    trackBar.Setup(&fill.AddComponent<engine::Image>(), nullptr, ProgressBarType::SCALE_IMAGE);
    EXPECT_FLOAT_EQ(fill.WorldRect().x, track.WorldRect().x) << "Setup moved the fill";
    // The track's left edge lies 400 units left of its centre. At half progress the fill is 400
    // wide and, if it shrank about its middle, would start only 200 units left of it.
    trackBar.SetProgress(0.5f);
    EXPECT_FLOAT_EQ(fill.WorldRect().x, track.WorldRect().x);
    EXPECT_FLOAT_EQ(fill.WorldRect().w, 400);

    engine::Node& filled = scene.Root().CreateChild("Filled");
    auto& fillImage = filled.AddComponent<engine::Image>();
    auto& fillBar = filled.AddComponent<UIProgressBar>();
    fillBar.Setup(&fillImage, nullptr, ProgressBarType::FILL_IMAGE);
    EXPECT_EQ(fillImage.Type(), engine::ImageType::Filled);
    EXPECT_FLOAT_EQ(fillImage.FillAmount(), 0);
    fillBar.SetProgress(0.5f);
    // Here the change is animated: a quarter of a second in, the amount is still on its way, and
    // after half a second it equals the target.
    StepFor(0.25);
    EXPECT_GT(fillImage.FillAmount(), 0.0f);
    EXPECT_LT(fillImage.FillAmount(), 0.5f);
    StepFor(0.25);
    EXPECT_FLOAT_EQ(fillImage.FillAmount(), 0.5f);
}

TEST_F(ControlsTest, ThePageContainerShowsOnePageAndOnlyTheUsefulArrows) {
    engine::Node& root = scene.Root().CreateChild("Pages");
    std::vector<engine::Node*> pages;
    for (int i = 0; i < 3; ++i) pages.push_back(&root.CreateChild("Page" + std::to_string(i)));
    auto& previous = root.CreateChild("Previous").AddComponent<SimpleButton>();
    auto& next = root.CreateChild("Next").AddComponent<SimpleButton>();
    auto& container = root.AddComponent<UIPageContainer>();
    container.Setup(pages, &previous, &next);
    container.Init();
    struct Expect {
        int page;
        bool previousShown, nextShown;
    };
    auto check = [&](Expect e) {
        EXPECT_EQ(container.CurrentPage(), e.page);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[static_cast<std::size_t>(i)]->ActiveSelf(), i == e.page);
        EXPECT_EQ(previous.GetNode().ActiveSelf(), e.previousShown);
        EXPECT_EQ(next.GetNode().ActiveSelf(), e.nextShown);
    };
    check({0, false, true});
    // The arrows are pressed through their buttons, so this also shows that the container answers
    // their clicks.
    next.OnPointerClick({});
    check({1, true, true});
    next.OnPointerClick({});
    check({2, true, false});
    container.ShowNext();  // clamped
    check({2, true, false});
    previous.OnPointerClick({});
    check({1, true, true});
}

TEST_F(ControlsTest, TheTextPrinterTypesWholeCharactersAndCanBeCompleted) {
    engine::Node& node = scene.Root().CreateChild("Printer");
    auto& text = node.AddComponent<engine::Text>("old");
    auto& printer = node.AddComponent<UITextPrinter>();
    printer.Setup(&text);
    int completions = 0;
    auto completed = printer.OnComplete.Subscribe([&] { ++completions; });

    printer.StartPrinting({"Привет", "Second"});
    EXPECT_EQ(text.GetText(), "");
    StepFor(0.1, 0.02);  // about three characters
    // The word is 12 bytes long, so a prefix of at least 4 bytes with an even size is two or more
    // whole letters.
    const std::string partial = text.GetText();
    EXPECT_TRUE(std::string("Привет").starts_with(partial));
    EXPECT_GE(partial.size(), 4u);
    EXPECT_EQ(partial.size() % 2, 0u);  // Cyrillic letters are two bytes: never half a letter
    StepFor(0.2, 0.02);
    EXPECT_EQ(text.GetText(), "Привет");
    // At about 0.03 seconds a letter the word is done after some 0.2 seconds. This step ends
    // TEXT_PAUSE + 0.1 seconds after the start, still inside the pause.
    StepFor(UITextPrinter::TEXT_PAUSE - 0.2, 0.02);
    EXPECT_EQ(text.GetText(), "Привет");  // the second text follows after a pause
    EXPECT_EQ(completions, 0);
    // Goes frame by frame to stop at the first letter of the second text, passing over the
    // finished word and a possible empty state. The limit of 30 frames ends the loop if printing
    // never goes on.
    for (int frame = 0; frame < 30 && (text.GetText() == "Привет" || text.GetText().empty()); ++frame)
        Step(0.02);
    EXPECT_EQ(text.GetText(), "S");
    // Completing writes the rest of the text at once and raises the event once; the frames stepped
    // afterwards must not type over it.
    printer.ForceComplete();
    EXPECT_EQ(text.GetText(), "Second");
    EXPECT_EQ(completions, 1);
    StepFor(0.5, 0.02);
    EXPECT_EQ(text.GetText(), "Second");
}

TEST_F(ControlsTest, TheShowingAnimationPopsTheBodyIn) {
    engine::Node& body = scene.Root().CreateChild("Body");
    auto& animation = body.AddComponent<UIAnimation>();
    animation.Initialize();
    // Closing leaves the scale at 1, whereas Showing puts it to 0 before the first frame, so the
    // body is not seen at full size first.
    animation.PlayAnimation(UIAnimationType::Closing);
    EXPECT_FLOAT_EQ(body.LocalScale().x, 1.0f);
    animation.PlayAnimation(UIAnimationType::Showing);
    EXPECT_FLOAT_EQ(body.LocalScale().x, 0.0f);
    // The steps add up: 0.8 after 0.15 seconds, an overshoot to 1.05 after 0.3 and the final 1
    // after 0.45, each in three frames of 0.05.
    const std::pair<double, float> marks[] = {{0.15, 0.8f}, {0.15, 1.05f}, {0.15, 1.0f}};
    for (auto [step, scale] : marks) {
        StepFor(step, 0.05);
        EXPECT_NEAR(body.LocalScale().x, scale, 1e-3);
    }
    EXPECT_FALSE(animation.IsPlaying());
}

}  // namespace
