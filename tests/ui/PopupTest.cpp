// The popup layer: weight order, answers and their callbacks, remove delays, draw orders, and the
// framework's three popups.

#include <any>

#include "UITestFixture.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/UIBasePopup.h"
#include "ui/UIInformPopup.h"
#include "ui/UINoConnectionPopup.h"
#include "ui/UIWaitPopup.h"

namespace {

using namespace ui_test;

// Opens popups through the popup manager and checks what is left on screen, in the open list and
// on the closable stack after each answer. The fixture registers three recording popups and lists
// them in the composition, and the tests tell them apart by weight, callbacks and refresh count.
// An answer takes the popup off the list at once, brings the next one forward and then runs the
// callback, while the object itself leaves in a later frame. The last tests work on the
// framework's own inform, wait and connection popups and reach some of their parts by node path.
class RecordingPopup : public UIBasePopup {
  public:
    int refreshes = 0;
    void Refresh() override { ++refreshes; }
    bool Visible() const { return GetNode().ActiveSelf(); }
};

class PopupTest : public UIFixture {
  protected:
    PopupTest() {
        // Stand-ins for popups of other screens, on the registry's paths.
        const std::pair<UIpopupType, const char*> popups[] = {{UIpopupType::QUESTS, "QuestsPopup"},
                                                              {UIpopupType::SHOP, "ShopPopup"},
                                                              {UIpopupType::PROFILE_POPUP, "ProfilePopup"}};
        for (const auto& [type, name] : popups) {
            const std::string path = std::string("Prefabs/Popups/") + name;
            // Runs when the template is instantiated; the component it puts on the root is what
            // the cast in Open finds.
            templates.Register(path, [](engine::Node& root) {
                root.Stretch();
                root.AddComponent<RecordingPopup>();
            });
            // A type opens when it is listed here and a template is registered under the same
            // path. With either half missing ShowPopup logs and returns null.
            composition.AddPopup(type, path);
        }
    }
    // Gives null both when ShowPopup fails and when the popup is of another class. A weight
    // decides who is in front; the defaults mean no callbacks, no remove delay and no draw order
    // of its own.
    RecordingPopup* Open(UIpopupType type, int weight, UIBasePopup::Callback confirm = {},
                         UIBasePopup::Callback cancel = {}, double removeDelay = 0, int order = 0) {
        return dynamic_cast<RecordingPopup*>(
            Popups().ShowPopup(type, {}, weight, std::move(confirm), std::move(cancel), removeDelay, order));
    }
    // The title and message are locale keys, which the popup looks up itself; an empty string
    // keeps the template's own caption.
    UIInformPopup* Inform(InformPanel panel, std::string title = "quit_label",
                          std::string message = "quit_description", UIBasePopup::Callback confirm = {},
                          UIBasePopup::Callback cancel = {}) {
        return dynamic_cast<UIInformPopup*>(Popups().ShowPopup(
            UIpopupType::INFORM, InformPopupData{panel, std::move(title), std::move(message)}, 1,
            std::move(confirm), std::move(cancel)));
    }
};

TEST_F(PopupTest, TheHeaviestPopupIsOnScreenAndEqualWeightsKeepTheirOrder) {
    struct Case {
        const char* name;
        int firstWeight, secondWeight;
        bool secondInFront;
    };
    // Weights 1 then 3 bring the second popup forward, 3 then 1 leave the first in front, and so
    // does 1 then 1, as a tie goes to the popup opened earlier. Each pass answers both popups, so
    // the next starts from an empty layer.
    for (Case c : {Case{"heavier second", 1, 3, true}, Case{"equal weights", 1, 1, false},
                   Case{"lighter second", 3, 1, false}}) {
        SCOPED_TRACE(c.name);
        RecordingPopup* first = Open(UIpopupType::QUESTS, c.firstWeight);
        RecordingPopup* second = Open(UIpopupType::SHOP, c.secondWeight);
        ASSERT_TRUE(first && second);
        RecordingPopup* front = c.secondInFront ? second : first;
        RecordingPopup* back = c.secondInFront ? first : second;
        EXPECT_TRUE(front->Visible());
        EXPECT_FALSE(back->Visible());
        EXPECT_EQ(Popups().MaxPopupWeight(), std::max(c.firstWeight, c.secondWeight));

        // The back popup may have been on screen before the other covered it, so the count is
        // compared with this baseline and not with zero.
        const int refreshes = back->refreshes;
        front->OnConfirm();
        EXPECT_TRUE(back->Visible());
        EXPECT_EQ(back->refreshes, refreshes + 1);
        EXPECT_EQ(Popups().CurrentPopups(), std::vector<UIBasePopup*>{back});
        back->OnCancel();
        // With nothing open the weight falls back to 0 and the container is switched off, so the
        // next ShowPopup has to switch it on again.
        EXPECT_EQ(Popups().MaxPopupWeight(), 0);
        EXPECT_FALSE(Popups().Container().ActiveSelf());
        EXPECT_TRUE(ui->ClosableStack().Empty());
    }
}

TEST_F(PopupTest, TheCallbackRunsAfterTheNextPopupIsOnScreenAndTheObjectGoesAfterTheDelay) {
    RecordingPopup* back = Open(UIpopupType::QUESTS, 1);
    bool checked = false;
    RecordingPopup* front = Open(
        UIpopupType::SHOP, 3,
        [&](UIBasePopup* answered) {
            // The manager settles its own state before it calls out: the answered popup has left
            // the open list and its successor is visible by the time this runs.
            EXPECT_TRUE(back->Visible());
            EXPECT_FALSE(Popups().IsOpen(answered));
            checked = true;
        },
        {}, 2);
    // A NodeRef turns false once its node is destroyed, which a plain pointer could not tell, so
    // it is taken before the answer.
    engine::NodeRef frontObject = front->GetNode().Ref();
    front->OnConfirm();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(front->Visible());
    front->OnConfirm();  // a second answer is ignored
    // Only the back popup is left, in the list and on the stack. A second answer that was acted on
    // could have removed that one as well.
    EXPECT_EQ(Popups().CurrentPopups().size(), 1u);
    EXPECT_EQ(ui->ClosableStack().Count(), 1u);

    // The remove delay is 2 seconds: at 1.875 the object must still exist, and a further 0.25
    // makes 2.125, past the delay.
    StepFor(1.875);
    EXPECT_TRUE(frontObject);
    StepFor(0.25);
    EXPECT_FALSE(frontObject);
}

TEST_F(PopupTest, DrawOrderRefreshHideAllAndTheBackKey) {
    // A draw order other than the default 0 gives the popup's node a Canvas that carries the
    // number.
    RecordingPopup* duel = Open(UIpopupType::QUESTS, 3, {}, {}, 0, 11000);
    ASSERT_NE(duel->GetNode().GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(duel->GetNode().GetComponent<engine::Canvas>()->SortingOrder(), 11000);
    EXPECT_GT(11000, UIManager::LOADSCREEN_SORTING_ORDER);

    int cancels = 0;
    // Weight 1 opens behind the duel's 3, so this popup starts hidden. The single refresh expected
    // below therefore comes from the manager's Refresh and not from opening.
    RecordingPopup* hidden = Open(UIpopupType::SHOP, 1, {}, [&](UIBasePopup*) { ++cancels; });
    ui->Refresh();  // hidden popups are refreshed too
    EXPECT_EQ(hidden->refreshes, 1);

    // The back key closes the popup pushed last, even though it is not the one on screen.
    input.InjectKeyDown(engine::Key::Back);
    input.InjectKeyUp(engine::Key::Back);
    Step();
    // The back key takes the cancel path, so the callback has run once although the popup was
    // hidden, and the heavier one stays where it was.
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(duel->Visible());

    // With this one there are two popups open again, one visible and one hidden behind it, for
    // HideAll to clear together.
    Open(UIpopupType::PROFILE_POPUP, 2);
    engine::NodeRef duelObject = duel->GetNode().Ref();
    Popups().HideAll();
    EXPECT_EQ(Popups().MaxPopupWeight(), 0);
    EXPECT_TRUE(ui->ClosableStack().Empty());
    EXPECT_FALSE(Popups().Container().ActiveSelf());
    // HideAll empties the list and the stack at once, but the objects are destroyed in the frame
    // that follows.
    Step();
    EXPECT_FALSE(duelObject);
}

TEST_F(PopupTest, AnsweringAPopupUnderAnotherLeavesTheBackKeyOnTheOneAbove) {
    int shopCancels = 0;
    RecordingPopup* quests = Open(UIpopupType::QUESTS, 1);
    Open(UIpopupType::SHOP, 3, {}, [&](UIBasePopup*) { ++shopCancels; });
    // The quests popup was pushed first, so its entry lies below the shop's. The answer has to
    // remove that very entry; taking the top one off would leave Back pointing at a popup already
    // answered.
    quests->OnConfirm();  // answered while the shop is on top
    Step();
    EXPECT_EQ(ui->ClosableStack().Count(), 1u);

    input.InjectKeyDown(engine::Key::Back);
    input.InjectKeyUp(engine::Key::Back);
    Step();
    EXPECT_EQ(shopCancels, 1);
    EXPECT_TRUE(ui->ClosableStack().Empty());
    EXPECT_TRUE(Popups().CurrentPopups().empty());
}

TEST_F(PopupTest, UnknownTypesAndMissingTemplatesAreLoggedAndGiveNone) {
    // The capture spans all three failures, and each check looks for a different text, so an
    // earlier message can't satisfy a later check.
    LogCapture log;
    // A number outside the enum has no name, so the log shows the number itself, where a known
    // type is logged by name.
    EXPECT_EQ(Popups().ShowPopup(static_cast<UIpopupType>(99)), nullptr);
    EXPECT_TRUE(log.Contains("Can't find 99 popup"));
    EXPECT_EQ(Popups().ShowPopup(UIpopupType::ADS), nullptr);
    EXPECT_TRUE(log.Contains("Can't find ADS popup")) << "a type no feature added";
    composition.AddPopup(UIpopupType::ADS, "Prefabs/Popups/AdsPopup");  // listed, never registered
    EXPECT_EQ(Popups().ShowPopup(UIpopupType::ADS), nullptr);
    EXPECT_TRUE(log.Contains("There is no popup resource for ADS"));
    // A failed ShowPopup must leave no trace: the container stays off and the back key has nothing
    // to close.
    EXPECT_FALSE(Popups().Container().ActiveSelf());
    EXPECT_TRUE(ui->ClosableStack().Empty());
}

TEST_F(PopupTest, DataOfTheWrongTypeIsAnErrorNamingThePopupAndLeavesNothingOpen) {
    struct Case {
        UIpopupType type;
        std::any data;
        const char* message;  // empty: the popup opens
    };
    // The wait popup refuses missing data as well as data of another type, whereas the inform
    // popup opens without any, as the last row shows.
    const Case cases[] = {
        {UIpopupType::WAIT_POPUP, 7, "UIWaitPopup was given int where it reads UIWaitPopupData"},
        {UIpopupType::WAIT_POPUP, {}, "UIWaitPopup was given nothing where it reads UIWaitPopupData"},
        {UIpopupType::WAIT_POPUP, InformPopupData{},
         "UIWaitPopup was given InformPopupData where it reads UIWaitPopupData"},
        {UIpopupType::INFORM, UIWaitPopupData{50, 3},
         "UIInformPopup was given UIWaitPopupData where it reads InformPopupData"},
        {UIpopupType::INFORM, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (*c.message) {
            try {
                Popups().ShowPopup(c.type, c.data, 3);
                // Reached only if ShowPopup returned without throwing.
                ADD_FAILURE() << "no error";
            } catch (const InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
            // The exception leaves ShowPopup midway, so the popup must be off the list and the
            // stack by then, or Back would reach a half-built one.
            EXPECT_TRUE(Popups().CurrentPopups().empty());
            EXPECT_TRUE(ui->ClosableStack().Empty());
            Step();  // destroyed objects leave at the end of the frame
            EXPECT_EQ(Popups().Container().ChildCount(), 0u);
        } else {
            EXPECT_NE(Popups().ShowPopup(c.type, c.data, 3), nullptr);
            Popups().HideAll();
        }
    }
}

TEST_F(PopupTest, TheMessagePopupShowsOnePanelAndTheButtonsOfItsType) {
    locale.texts = {{"quit_label", "Quit"}, {"quit_description", "Leave the match?"}};
    struct Case {
        InformPanel type;
        const char* panel;
        bool cancel;
    };
    // Choice and Inform share the panel named Inform and differ only in the cancel button; Warning
    // has a panel of its own.
    for (Case c : {Case{InformPanel::Warning, "Warning", false}, Case{InformPanel::Choice, "Inform", true},
                   Case{InformPanel::Inform, "Inform", false}}) {
        SCOPED_TRACE(c.panel);
        UIInformPopup* popup = Inform(c.type);
        ASSERT_NE(popup, nullptr);
        for (const InformPopupPanel& panel : popup->Panels()) {
            EXPECT_EQ(panel.panel->ActiveSelf(), panel.panel->Name() == c.panel);
            EXPECT_EQ(panel.title->GetText(), "Quit");  // every panel, the inactive ones too
            EXPECT_EQ(panel.description->GetText(), "Leave the match?");
        }
        EXPECT_TRUE(popup->ConfirmButton()->GetNode().ActiveSelf());
        EXPECT_EQ(popup->CancelButton()->GetNode().ActiveSelf(), c.cancel);
        // Answering closes the popup, so the next type opens on an empty layer.
        popup->OnConfirm();
    }
    UIInformPopup* keepsTemplateTexts = Inform(InformPanel::Warning, "", "");
    const std::string templateTitle = keepsTemplateTexts->Panels()[0].title->GetText();
    EXPECT_NE(templateTitle, "Quit");
}

TEST_F(PopupTest, TappingTheShadowCancelsAndTheButtonsAnswerWithAClick) {
    int confirms = 0, cancels = 0;
    auto confirm = [&](UIBasePopup*) { ++confirms; };
    auto cancel = [&](UIBasePopup*) { ++cancels; };
    Inform(InformPanel::Choice, "", "", confirm, cancel);
    Step();
    // This tap goes through the injected input and is handled in the next Step, while the button
    // clicks below call OnPointerClick directly and take effect at once.
    input.InjectTap({20, 20});  // outside the body: the shadow
    Step();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(sound.Count("tap_click"), 1);

    UIInformPopup* popup = Inform(InformPanel::Choice, "", "", confirm, cancel);
    popup->ConfirmButton()->OnPointerClick({});
    EXPECT_EQ(confirms, 1);
    popup = Inform(InformPanel::Choice, "", "", confirm, cancel);
    popup->CancelButton()->OnPointerClick({});
    EXPECT_EQ(cancels, 2);
    // One click each for the shadow, the confirm button and the cancel button makes three.
    EXPECT_EQ(sound.Count("tap_click"), 3);
}

TEST_F(PopupTest, TheWaitPopupCountsDownOnScreenOnceASecond) {
    locale.texts = {{"continue_for_label", "Continue for"}};
    auto* popup = dynamic_cast<UIWaitPopup*>(
        Popups().ShowPopup(UIpopupType::WAIT_POPUP, UIWaitPopupData{50, 3.5}, 3, {}, {}));
    ASSERT_NE(popup, nullptr);
    auto* timer = popup->GetNode().FindComponent<engine::Text>("Body/TimerRow/Timer");
    EXPECT_EQ(popup->GetNode().FindComponent<engine::Text>("Body/Buy/Label")->GetText(), "Continue for 50");
    // The fraction is dropped, not rounded: 3.5 seconds read 00:03.
    EXPECT_EQ(timer->GetText(), "00:03");

    std::vector<std::pair<double, std::string>> shown;
    double stoppedAt = -1;
    int ticks = 0;
    // 48 frames of 0.125 seconds make 6 seconds, enough for the 3.5 second countdown to run out
    // and for the stop to be seen.
    for (int frame = 0; frame < 48; ++frame) {
        Step(0.125);
        // The ticking sound marks a change of the timer, so the caption is read in the same frame
        // as each new tick.
        if (sound.Count("ticking") != ticks) {
            ticks = sound.Count("ticking");
            shown.emplace_back(Now(), timer->GetText());
        }
        if (stoppedAt < 0 && !popup->IsCountingDown()) stoppedAt = Now();
    }
    ASSERT_EQ(shown.size(), 4u);
    const char* expected[] = {"00:03", "00:02", "00:01", "00:00"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].second, expected[i]);
        if (i > 0) {
            // Ticks are noticed at frame ends, so a gap may be off by one frame of 0.125; 0.13
            // allows just that.
            EXPECT_NEAR(shown[i].first - shown[i - 1].first, 1.0, 0.13);
        }
    }
    // The countdown does not stop on showing 00:00 but about a second later, after the last figure
    // has had its full second.
    EXPECT_NEAR(stoppedAt - shown.back().first, 1.0, 0.13);
    EXPECT_TRUE(Popups().IsOpen(popup));  // reaching zero does not answer
}

TEST_F(PopupTest, TheWaitPopupsButtonsAnswerAndStopTheCountdown) {
    int confirms = 0, cancels = 0;
    // Each answer closes the popup, so every button is tried on a fresh one; the counters carry on
    // across them.
    auto open = [&] {
        return dynamic_cast<UIWaitPopup*>(Popups().ShowPopup(
            UIpopupType::WAIT_POPUP, UIWaitPopupData{50, 90}, 3, [&](UIBasePopup*) { ++confirms; },
            [&](UIBasePopup*) { ++cancels; }));
    };
    UIWaitPopup* popup = open();
    EXPECT_EQ(popup->GetNode().FindComponent<engine::Text>("Body/TimerRow/Timer")->GetText(), "01:30");
    popup->GetNode().FindComponent<SimpleButton>("Body/Buy")->OnPointerClick({});
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(sound.Count("coin_use"), 1);
    EXPECT_FALSE(popup->IsCountingDown());
    popup = open();
    popup->GetNode().FindComponent<SimpleButton>("Body/Close")->OnPointerClick({});
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(popup->IsCountingDown());

    auto* connection =
        Popups().ShowPopup(UIpopupType::CONNECTION_LOST, {}, 1, [&](UIBasePopup*) { ++confirms; });
    ASSERT_NE(dynamic_cast<UINoConnectionPopup*>(connection), nullptr);
    connection->GetNode().FindComponent<SimpleButton>("Body/Confirm")->OnPointerClick({});
    // The counter is shared with the wait popup: one confirm from its buy button and one from here
    // make two.
    EXPECT_EQ(confirms, 2);
}

}  // namespace
