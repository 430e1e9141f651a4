// The rate-us prompt and the feedback form: when the prompt opens, where each rating leads, what
// reaches the server, and the e-mail check.

#include "ProfileWorld.h"
#include "core/ColorUtil.h"
#include "profile/FeedbackText.h"
#include "profile/RateUs.h"
#include "profile/UIFeedbackPopup.h"
#include "profile/UIInputField.h"
#include "profile/UIRateUsPopup.h"
#include "profile/UIStarItem.h"
#include "ui/SimpleButton.h"

namespace {

using namespace profile_test;

// The popups are driven through their real controls, and what reached the server is counted from
// the log.
class FormsTest : public ProfileWorld {
  protected:
    // Requests fired to `path` so far (the server client traces each one).
    std::size_t Fired(const std::string& path) { return LogCount("Post fire " + path); }
};

TEST(FeedbackWords, OneCharacterWordsDoNotCountAndFilteredWordsAreSeen) {
    EXPECT_EQ(FeedbackText::CollapseSpaces("a  b    c"), "a b c");
    // Words of one character are dropped, so this text counts as having no words at all.
    EXPECT_TRUE(FeedbackText::Words("a b c").empty());
    // Punctuation stays attached to its word, so the comma remains in "game,".
    EXPECT_EQ(FeedbackText::Words("good game, thanks"),
              (std::vector<std::string>{"good", "game,", "thanks"}));
    // The filter ignores case: "HARD" is caught as "hard" would be.
    EXPECT_TRUE(FeedbackText::HasFilteredWord(FeedbackText::Words("too HARD levels")));
    EXPECT_FALSE(FeedbackText::HasFilteredWord(FeedbackText::Words("too easy levels")));
}

TEST_F(FormsTest, RateUsOpensOnceTheLevelReachesTheServersThreshold) {
    SignIn();
    ASSERT_TRUE(content.Profile->AllowWhowRateUs);
    // Both conditions are checked first, so that the refusal below is known to come from the
    // threshold and not from the permission.
    ASSERT_GT(content.Profile->GamesToShowRateUs, content.Profile->CurrentLevel()->Id);
    RateUs trigger;
    entry.rateUs = &trigger;
    EXPECT_FALSE(Entry::RateUsTrigger()->CheckRateUs()) << "the match result's call";
    // Reaching the threshold is enough: with both numbers equal the prompt opens.
    content.Profile->GamesToShowRateUs = content.Profile->CurrentLevel()->Id;
    EXPECT_TRUE(Entry::RateUsTrigger()->CheckRateUs());
    ASSERT_EQ(ui->PopupManager().CurrentPopups().size(), 1u);
    ui->PopupManager().HideAll();
    // The level still meets the threshold, so the refusal that follows comes from the permission
    // alone.
    content.Profile->AllowWhowRateUs = false;
    EXPECT_FALSE(RateUs::Check());
    // Entry holds a plain pointer to a local object, so it is cleared before that object goes out
    // of scope.
    entry.rateUs = nullptr;
}

TEST_F(FormsTest, ThreeStarsAskForFeedbackFourStarsThankAndOpenTheStore) {
    SignIn();
    auto open = [&] {
        auto* popup = dynamic_cast<UIRateUsPopup*>(ui->PopupManager().ShowPopup(UIpopupType::RATE_US));
        // The lambda returns a value, and a fatal assertion cannot be used there; the null check
        // that stops the test is made by the caller.
        EXPECT_NE(popup, nullptr);
        RunFor(0.1);
        return popup;
    };
    UIRateUsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->State(), RateState::rate);
    Shoot("rate_us");
    // Stars are indexed from 0, so index 2 is the third star and gives a rating of 3.
    Tap(popup->GetParts().panels[0].stars[2]->GetNode());
    EXPECT_EQ(popup->State(), RateState::feedback);
    EXPECT_EQ(popup->Rating(), 3);
    // Each panel has its own row of stars, and the rating is shown in all of them: indices 0 to 2
    // lit, the rest dark.
    for (const UIRateUsPanel& panel : popup->GetParts().panels)
        for (std::size_t i = 0; i < panel.stars.size(); ++i) EXPECT_EQ(panel.stars[i]->IsLit(), i <= 2);
    EXPECT_FALSE(popup->GetParts().confirmButton->interactable()) << "nothing written yet";
    popup->GetParts().feedbackInput->Insert("More pictures with animals please");
    EXPECT_TRUE(popup->GetParts().confirmButton->interactable());
    RunFor(0.1);
    Shoot("rate_us_feedback");
    // The same button serves two states: here it sends the feedback and moves on to the thanks,
    // and in that state it closes the popup.
    Tap(popup->GetParts().confirmButton->GetNode());
    EXPECT_EQ(popup->State(), RateState::thx);
    Settle();
    EXPECT_EQ(Fired("/api/send_email/"), 1u);
    EXPECT_FALSE(content.Profile->AllowWhowRateUs) << "feedback sent: the prompt stops";
    Tap(popup->GetParts().confirmButton->GetNode());
    EXPECT_FALSE(ui->PopupManager().IsOpen(popup));

    // Opened directly, since the trigger's own check would now refuse after the feedback was sent.
    popup = open();
    Tap(popup->GetParts().panels[0].stars[3]->GetNode());
    EXPECT_EQ(popup->State(), RateState::thx);
    // Checks at 0.05 s and again at 0.15 s, on either side of the 0.12 s delay.
    RunFor(0.05);
    EXPECT_TRUE(opened.empty()) << "the store page opens 0.12 s later";
    RunFor(0.1);
    EXPECT_EQ(opened, std::vector<std::string>{UIRateUsPopup::STORE_URL});
    // The count is still the one from the first half, so a high rating opens the store without
    // sending a mail.
    EXPECT_EQ(Fired("/api/send_email/"), 1u);
}

TEST_F(FormsTest, FeedbackNeedsAnEmailAndAText) {
    SignIn();
    auto* popup = dynamic_cast<UIFeedbackPopup*>(ui->PopupManager().ShowPopup(UIpopupType::FEEDBACK, {}, 2));
    ASSERT_NE(popup, nullptr);
    RunFor(0.1);
    const auto& parts = popup->GetParts();
    engine::Color grey, white;
    // The popup's colours are stored as hex text and are converted here to compare with the
    // image's real colour.
    ColorUtil::FromHex(grey, UIFeedbackPopup::NOT_READY_COLOR);
    ColorUtil::FromHex(white, UIFeedbackPopup::READY_COLOR);
    EXPECT_EQ(parts.confirmImage->GetColor(), grey);

    parts.feedbackField->Insert("The hint button is hard to find");
    parts.emailField->Insert("player@mail");
    RunFor(0.1);
    Shoot("feedback");
    EXPECT_EQ(parts.confirmImage->GetColor(), grey) << "no dot group: not an address";
    // The grey button still reacts to a tap: it keeps the form open and marks the field that is
    // wrong, leaving the valid one unmarked.
    Tap(parts.confirmButton->GetNode());
    EXPECT_TRUE(parts.emailField->IsMarked());
    EXPECT_FALSE(parts.feedbackField->IsMarked());
    EXPECT_TRUE(parts.inputPanel->ActiveSelf());

    parts.emailField->Insert(".com");
    EXPECT_FALSE(parts.emailField->IsMarked()) << "editing clears the mark";
    EXPECT_EQ(parts.confirmImage->GetColor(), white);
    // "hard" is a filtered word: thanked, not sent.
    Tap(parts.confirmButton->GetNode());
    EXPECT_TRUE(parts.thanksPanel->ActiveSelf());
    // The player sees the same thanks either way, so Sent is what tells a withheld text from a
    // sent one.
    EXPECT_FALSE(popup->Sent());
    ui->PopupManager().HideAll();

    popup = dynamic_cast<UIFeedbackPopup*>(ui->PopupManager().ShowPopup(UIpopupType::FEEDBACK, {}, 2));
    popup->GetParts().feedbackField->Insert("Lovely pictures, more please");
    // An address with two dot groups after the mail name is accepted as well.
    popup->GetParts().emailField->Insert("player@mail.co.uk");
    Tap(popup->GetParts().confirmButton->GetNode());
    EXPECT_TRUE(popup->Sent());
    Settle();
    // One request in all: the filtered text from the first half never reached the server.
    EXPECT_EQ(Fired("/api/send_email/"), 1u);
    RunFor(0.1);
    Shoot("feedback_thanks");
}

TEST_F(FormsTest, FeedbackOfThreeOneCharacterWordsIsNotSent) {
    SignIn();
    auto* popup = dynamic_cast<UIFeedbackPopup*>(ui->PopupManager().ShowPopup(UIpopupType::FEEDBACK, {}, 2));
    ASSERT_NE(popup, nullptr);
    popup->GetParts().feedbackField->Insert("a b c");
    // The address is valid, so the text alone decides that nothing is sent.
    popup->GetParts().emailField->Insert("a@b.cd");
    // Calls Confirm directly, without a tap on the button, and still gets the thanks without a
    // request.
    popup->Confirm();
    EXPECT_TRUE(popup->GetParts().thanksPanel->ActiveSelf());
    EXPECT_FALSE(popup->Sent());
}

}  // namespace
