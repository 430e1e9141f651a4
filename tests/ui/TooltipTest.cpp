// Tooltips: the queue's order and overlap, dropped duplicates and negative incomes, the floating
// text's line breaking and the bubble's size and place on screen.

#include "UITestFixture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/TooltipManager.h"
#include "ui/UICashIncomeTooltip.h"
#include "ui/UIFloatingTooltip.h"
#include "ui/UITemplates.h"
#include "ui/UITooltip.h"
#include "ui/UITooltipButton.h"

namespace {

using namespace ui_test;

// Runs a TooltipManager under the UIManager's node in hand-stepped frames and reads the results
// back from that node's children. Floating texts and income badges wait for a Step to bring them
// up, while bubbles are built within the call that asks for them. Sounds and log lines are
// recorded, so a test can tell a dropped request from one that is merely waiting. The constructor
// publishes the manager in entry. The button test hands its button no manager and still expects
// the bubble under the same parent.
class TooltipTest : public UIFixture {
  protected:
    TooltipTest() { entry.tooltips = &tooltips; }

    // Looks at direct children only and includes tooltips still waiting their turn. The pointers
    // die with their tooltips, so collect them again after stepping.
    std::vector<UIFloatingTooltip*> Floating() const {
        std::vector<UIFloatingTooltip*> out;
        for (std::size_t i = 0; i < parent().ChildCount(); ++i)
            if (auto* t = parent().Child(i)->GetComponent<UIFloatingTooltip>()) out.push_back(t);
        return out;
    }
    UIFloatingTooltip* FloatingNamed(const std::string& name) const {
        for (UIFloatingTooltip* t : Floating())
            if (t->GetNode().Name() == name) return t;
        return nullptr;
    }
    engine::Node& parent() const { return ui->transform(); }
    static engine::SpritePtr Icon(const std::string& name) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        return sprite;
    }

    // Built after the base fixture's constructor has set ui, which this initializer dereferences.
    TooltipManager tooltips{ui->transform(), templates};
};

// With 3 s each and an overlap of 1.5 s, a new text starts every 1.5 s: 0.25, 1.75, 3.25. Steps of
// 0.25 add up exactly in binary, so the times can be compared exactly.
TEST_F(TooltipTest, QueuedTooltipsAppearLastFirstOverlappingByOneAndAHalfSeconds) {
    for (const char* text : {"first", "second", "third"}) tooltips.ShowFloatingTooltip(text, 3);
    std::map<std::string, double> appeared;
    for (int frame = 0; frame < 24; ++frame) {
        Step(0.25);
        // A waiting tooltip already has its node, so IsShown is what marks its appearance. The
        // node is named after its text, so the texts must differ here.
        for (UIFloatingTooltip* t : Floating())
            if (t->IsShown() && !appeared.count(t->GetNode().Name())) appeared[t->GetNode().Name()] = Now();
    }
    ASSERT_EQ(appeared.size(), 3u);
    EXPECT_DOUBLE_EQ(appeared["third"], 0.25);  // at once: nothing was showing
    EXPECT_DOUBLE_EQ(appeared["second"], 1.75);
    EXPECT_DOUBLE_EQ(appeared["first"], 3.25);
    StepFor(3);
    EXPECT_TRUE(Floating().empty());  // each faded out and destroyed itself
}

TEST_F(TooltipTest, AnIdenticalWaitingTextIsDroppedButShownAgainOnceTheFirstAppeared) {
    tooltips.ShowFloatingTooltip("vanity_locked", 3);
    tooltips.ShowFloatingTooltip("vanity_locked", 3);
    EXPECT_EQ(Floating().size(), 1u);
    // The dropped duplicate makes no sound either.
    EXPECT_EQ(sound.Count("cloud_information_open"), 1);
    Step(0.25);
    tooltips.ShowFloatingTooltip("vanity_locked", 3);
    // The first text is on screen and no longer waiting, so the same text is accepted again.
    EXPECT_EQ(Floating().size(), 2u);
}

TEST_F(TooltipTest, NegativeIncomeIsFilteredForCurrencyIconsAndMissingIcons) {
    struct Case {
        const char* value;
        const char* icon;  // null: no sprite
        bool shown;
    };
    const Case cases[] = {{"-5", "icon_soft", false},
                          {"-5", "icon_hard_big", false},
                          {"-5", nullptr, false},
                          {"-5", "medal", true},
                          {"+5", "icon_soft", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + (c.icon ? c.icon : "none"));
        LogCapture log;
        // Nothing is stepped inside the loop, so the queue only grows and each case is measured
        // against its own start.
        const std::size_t before = tooltips.QueuedCount();
        tooltips.ShowIncomeTooltip(c.value, c.icon ? Icon(c.icon) : nullptr, 2);
        EXPECT_EQ(tooltips.QueuedCount(), before + (c.shown ? 1 : 0));
        EXPECT_EQ(log.Contains("Negative tooltip is filtered"), !c.shown);
    }
    Step(0.25);
    auto* badge = parent().GetComponentInChildren<UICashIncomeTooltip>();
    ASSERT_NE(badge, nullptr);
    // The 2 passed above does not set the hold. The frame that brought the badge up has already
    // taken its 0.25 s, leaving 2.75.
    EXPECT_EQ(tooltips.CurrentDuration(), 3.0f - 0.25f);  // badges hold the queue for 3 s
}

TEST_F(TooltipTest, TheFloatingTextBreaksIntoLinesOfWords) {
    struct Case {
        const char* text;
        float width;
        const char* expected;
    };
    // The limit is 0.8 of the screen, 864 of 1080. A width of 2000 is about 2.3 times that and
    // gives n = 3 lines; nine words over three lines give k = 3. The last line takes the words
    // left over, and the spaces around each break stay.
    const Case cases[] = {
        {"a b c d e f g h i", 2000, "a b c \n d e \n f g h i"},  // n = 3, k = 3
        {"a b c d e", 1000, "a b \n c d e"},                     // n = 2, k = 2
        {"a b c", 800, "a b c"},                                 // fits
        {"longword", 2000, "longword"},                          // fewer words than lines
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIFloatingTooltip::BreakIntoLines(c.text, c.width, 1080), c.expected);
}

TEST_F(TooltipTest, AFloatingTextWiderThanTheScreenIsBrokenAndResizedBeforeItRises) {
    const std::string text =
        "The video is not ready yet, please come back a little later and try to watch it once more";
    tooltips.ShowFloatingTooltip(text, 5);
    StepFor(0.5);
    UIFloatingTooltip* tooltip = Floating().at(0);
    EXPECT_NE(tooltip->MainText()->GetText().find('\n'), std::string::npos);
    EXPECT_LE(tooltip->Background()->GetNode().Size().x, 0.8f * 1080);
    // Read after the resize, so the later comparison sees only the rise. At 1.5 s the tooltip,
    // shown for 5 s, is still alive.
    const float y0 = tooltip->Background()->GetNode().AnchoredPosition().y;
    StepFor(1);
    EXPECT_GT(tooltip->Background()->GetNode().AnchoredPosition().y, y0);
}

TEST_F(TooltipTest, TheBubbleFitsShortTextsWrapsLongOnesAndStaysOnScreen) {
    engine::Node& left = scene.Root().CreateChild("left");
    engine::Node& edge = scene.Root().CreateChild("edge");
    // The canvas is 1080 wide around its centre, so its right edge is at 540 and a bubble at 500
    // has to shift left.
    edge.SetLocalPosition(engine::Vec2{500, 0});
    int closed = 0;
    tooltips.ShowTooltip("Short", left, [&] { ++closed; });
    tooltips.ShowTooltip("A much longer text that certainly needs more than one line", edge, {});
    EXPECT_EQ(sound.Count("cloud_information_open"), 2);
    StepFor(0.75);
    std::vector<UITooltip*> bubbles = parent().GetComponentsInChildren<UITooltip>();
    ASSERT_EQ(bubbles.size(), 2u);
    UITooltip& shortOne = *bubbles[0];
    UITooltip& longOne = *bubbles[1];
    ASSERT_TRUE(shortOne.IsLaidOut() && longOne.IsLaidOut());
    const UILook& look = UILook::Default();
    EXPECT_LT(shortOne.TargetSize().x, look.bubbleTextWidth);
    EXPECT_FLOAT_EQ(longOne.TargetSize().x, look.bubbleTextWidth + look.bubbleOffsetX);
    EXPECT_GT(longOne.GetParts().mainText->Lines().size(), 1u);

    EXPECT_EQ(shortOne.ScreenCorrection(), engine::Vec2{});
    EXPECT_LT(longOne.ScreenCorrection().x, 0);
    // Half a unit of tolerance over the edge at 540.
    EXPECT_LE(longOne.GetParts().background->GetNode().WorldRect().Max().x, 540.5f);

    shortOne.GetParts().closeButton->OnPointerClick({});
    EXPECT_EQ(closed, 1);
    // The callback has run within the click, but the node goes at the end of a frame. Do not use
    // shortOne after this step.
    Step();
    EXPECT_EQ(parent().GetComponentsInChildren<UITooltip>().size(), 1u);
}

TEST_F(TooltipTest, TheTooltipButtonShowsItsLocalizedTextOrLogsAnEmptyId) {
    locale.texts = {{"coins_tooltip", "You have {0} coins"}};
    engine::Node& node = scene.Root().CreateChild("info");
    auto& button = node.AddComponent<SimpleButton>();
    auto& tooltipButton = node.AddComponent<UITooltipButton>();
    tooltipButton.Setup(&button);

    LogCapture log;
    button.OnPointerClick({});
    EXPECT_TRUE(log.Contains("Tooltip id is null or empty"));
    EXPECT_EQ(parent().GetComponentInChildren<UITooltip>(), nullptr);

    // Setup ran before the id was set, so the button has to read its id at the click.
    tooltipButton.SetTooltipId("coins_tooltip", {"12"});
    button.OnPointerClick({});
    auto* bubble = parent().GetComponentInChildren<UITooltip>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetParts().mainText->GetText(), "You have 12 coins");
    // The click without an id made its sound too.
    EXPECT_EQ(sound.Count("tap_click"), 2);
}

}  // namespace
