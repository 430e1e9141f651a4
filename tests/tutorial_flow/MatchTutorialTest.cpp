// The match as the tutorial's first match sees it: the hidden buttons and the ignored ways out, the
// free hint of the hint stage, the first picture's hint routine ending its stage, and the result
// popup's buttons by how far the player is in the tutorials.

#include <gtest/gtest.h>

#include <string>

#include "core/TutorialStageType.h"
#include "core/TutorialType.h"
#include "engine/scene/Text.h"
#include "match/UIDuelPopup.h"
#include "match/UIGameResultPopup.h"
#include "match/UIGameScreen.h"
#include "tests/match_play/MatchWorld.h"
#include "ui/SimpleButton.h"
#include "ui/UIInformPopup.h"

namespace match_play {
namespace {

// The fake with the first-match tutorial's completion apart from the others'.
struct StagedTutorial : test::FakeTutorial {
    // True by default, so a test that leaves it alone has the first match behind it. Paired with
    // fullComplete it gives the state in between: true here and false there means the first match
    // is done while later tutorials are left.
    bool firstMatchComplete = true;
    bool IsTutorialComplete(TutorialType type) const override {
        return type == TutorialType::FirstMatch ? firstMatchComplete : fullComplete;
    }
};

// The tests set the fields of staged before StartPlaying, and some change them again in mid-match;
// the entry points at this same object, so a change shows without any further call.
class TutorialMatch : public MatchWorld {
  protected:
    TutorialMatch() { entry.tutorial = &staged; }

    // Null when there is no match or its screen is of another type. The tests use the result
    // unchecked, so call it only after StartPlaying.
    UIGameScreen* Screen() const {
        return Match() ? dynamic_cast<UIGameScreen*>(Match()->UIGameScreen) : nullptr;
    }
    // Looks at the whole chain of parents: a button that is itself active but sits under a hidden
    // node counts as not shown, and so does a null component.
    static bool Shown(const engine::Component* c) { return c && c->GetNode().ActiveInHierarchy(); }
    // Counts on the picture of the present holder only, so hints given on an earlier picture are
    // not in the number. Each flag adds 0 or 1.
    int Hinted() const {
        int n = 0;
        for (UIDifference* d : Holder()->PictureWithDifferences()->Differences()) n += d->WasfoundedAsHint;
        return n;
    }
    // Plays until the match is complete by finding everything.
    void PlayToTheEnd() {
        // The bound turns a match that never completes into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 900 && !Match()->GameCompleted; ++i) {
            UIPictureHolder* holder = Holder();
            // Between pictures the holder can be null, hidden or not in progress. Time has to pass
            // then, so the loop steps instead of solving.
            if (holder && holder->InProgress() && holder->GetNode().ActiveInHierarchy())
                SolveCurrentPicture();
            else
                Step();
        }
        ASSERT_TRUE(Match()->GameCompleted);
    }

    StagedTutorial staged;
};

// --- the first match's screen --------------------------------------------------------------------

struct ScreenCase {
    const char* name;
    bool firstMatch, fullComplete;
    // The buttons depend on firstMatch alone. The back key asks only when it is not the first
    // match and no tutorial is left, which is why the two columns differ for LaterTutorialLeft.
    bool buttonsShown, backAsks;
};
// Lets the test framework print a failing case by its name instead of by its raw bytes.
std::ostream& operator<<(std::ostream& out, const ScreenCase& c) {
    return out << c.name;
}

class FirstMatchScreen : public TutorialMatch, public testing::WithParamInterface<ScreenCase> {};

TEST_P(FirstMatchScreen, HidesQuestsAndHintAndIgnoresTheWaysOut) {
    const ScreenCase& c = GetParam();
    staged.firstMatch = c.firstMatch;
    staged.fullComplete = c.fullComplete;
    StartPlaying();
    const auto& parts = Screen()->Layout();
    EXPECT_EQ(Shown(parts.questButton), c.buttonsShown);
    EXPECT_EQ(Shown(parts.hintButton), c.buttonsShown);

    input->InjectKeyDown(engine::Key::Back);
    input->InjectKeyUp(engine::Key::Back);
    StepFor(0.5);
    EXPECT_EQ(OpenPopup<UIInformPopup>() != nullptr, c.backAsks) << "the back key";
    // Clears the question the back key may have opened. Left open, it would be taken below for the
    // leave button's.
    ui->PopupManager().HideAll();

    Screen()->ShowPreviousWindow();  // the settings menu's leave button goes this way too
    Step();
    // Here only firstMatch counts: with a later tutorial left the leave button still asks,
    // although the back key did nothing.
    EXPECT_EQ(OpenPopup<UIInformPopup>() != nullptr, !c.firstMatch) << "the leave button";
    // Both ways out at most ask, so with no answer given the match goes on.
    EXPECT_FALSE(Match()->GameCompleted);
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, FirstMatchScreen,
    testing::Values(ScreenCase{"TheFirstMatch", true, false, false, false},
                    // the screen's own guard, apart from the back key's
                    ScreenCase{"FirstMatchFlagAlone", true, true, false, false},
                    // a later tutorial runs: the buttons are there, the back key does nothing
                    ScreenCase{"LaterTutorialLeft", false, false, true, false},
                    ScreenCase{"NoTutorialLeft", false, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the free hint -------------------------------------------------------------------------------

struct HintCase {
    const char* name;
    bool active;
    TutorialStageType stage;
    // True only when the tutorial is active and its stage is FirstMatch_2; each of the other cases
    // breaks one of these two conditions.
    bool free;
};
std::ostream& operator<<(std::ostream& out, const HintCase& c) {
    return out << c.name;
}

class FreeHint : public TutorialMatch, public testing::WithParamInterface<HintCase> {};

TEST_P(FreeHint, OnlyWhileTheHintStageOfARunningTutorialIsCurrent) {
    const HintCase& c = GetParam();
    content.Profile->Coins = 0;  // a paid hint cannot be bought
    staged.firstMatch = true;
    staged.active = c.active;
    staged.stage = c.stage;
    StartPlaying();
    // Sounds played while the match was starting are taken off, so that only the one from OpenHint
    // is counted.
    const int hintSounds = sound.Count("hint");
    gameplay->OpenHint();
    Step();
    // With no coins, a hint that is not free changes nothing: the count of used hints, the marked
    // differences and the sound all stay at 0.
    EXPECT_EQ(Match()->User().HintsUsed, c.free ? 1 : 0);
    EXPECT_EQ(Hinted(), c.free ? 1 : 0);
    EXPECT_EQ(sound.Count("hint") - hintSounds, c.free ? 1 : 0);
    EXPECT_FALSE(gameplay->IsProcessingHint()) << "a free hint waits for no answer";
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, FreeHint,
    testing::Values(HintCase{"HintStage", true, TutorialStageType::FirstMatch_2, true},
                    // the tutorial is no longer running, the id of its last stage remains
                    HintCase{"HintStageOfAnEndedTutorial", false, TutorialStageType::FirstMatch_2, false},
                    HintCase{"StageBefore", true, TutorialStageType::FirstMatch_1, false},
                    HintCase{"StageAfter", true, TutorialStageType::FirstMatch_3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialMatch, TheHintButtonOffersTheHintStagesHintForFree) {
    staged.firstMatch = true;
    staged.active = true;
    staged.current = TutorialType::FirstMatch;
    staged.stage = TutorialStageType::FirstMatch_1;
    StartPlaying();
    const auto& parts = Screen()->Layout();
    engine::Node* coin = parts.hintButton->GetNode().Find("Coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(parts.hintCostLabel->GetText(), "40");
    // The first match's first picture hides the hint button, so the label can be seen in use only
    // from the second picture on.
    SolveCurrentPicture();
    StepFor(3);  // the slide to the second picture, which shows the hint button
    ASSERT_TRUE(Shown(parts.hintButton));

    // The field changes before the event goes out, so a listener that asks for the current stage
    // already finds the new one.
    staged.stage = TutorialStageType::FirstMatch_2;
    staged.stageStarted.Invoke(TutorialStageType::FirstMatch_2);
    Step();
    EXPECT_EQ(parts.hintCostLabel->GetText(), locale.Get("free_label"));
    EXPECT_FALSE(coin->ActiveSelf());
    Screenshot("hint_button_free");
    // A longer caption shrinks to the room of the price and the coin.
    const float fontSize = parts.hintCostLabel->FontSize();
    // The text is swapped under the same key and the stage announced again, so that the label is
    // filled anew. The font size taken above, with the shorter caption, is the measure for the
    // shrinking.
    locale.texts["free_label"] = "Бесплатно";
    staged.stageStarted.Invoke(TutorialStageType::FirstMatch_2);
    Step();
    EXPECT_LT(parts.hintCostLabel->FontSize(), fontSize);
    // Half a unit is allowed for rounding in the text measurement.
    EXPECT_LE(parts.hintCostLabel->PreferredWidth(), parts.hintCostLabel->GetNode().Size().x + 0.5f);
    Screenshot("hint_button_free_ru");

    // The end is announced while the stage is still FirstMatch_2; then the field moves on and the
    // next start follows. After that the price and the coin must both be back.
    staged.stageEnded.Invoke(TutorialStageType::FirstMatch_2);
    staged.stage = TutorialStageType::FirstMatch_3;
    staged.stageStarted.Invoke(TutorialStageType::FirstMatch_3);
    Step();
    EXPECT_EQ(parts.hintCostLabel->GetText(), "40") << "the next hints are paid for";
    EXPECT_TRUE(coin->ActiveSelf());
    Screenshot("hint_button_price");
}

// --- the first picture's hint routine ------------------------------------------------------------

struct RoutineCase {
    const char* name;
    bool firstMatch;
    // Only 1 replaces the content; 2 keeps what the fixture has set up.
    int pictures;
    bool completeAtOnce;  // the match ends in the frame of the last find
    int stageEnds;
};
std::ostream& operator<<(std::ostream& out, const RoutineCase& c) {
    return out << c.name;
}

class FirstPictureHints : public TutorialMatch, public testing::WithParamInterface<RoutineCase> {};

TEST_P(FirstPictureHints, HintAfterIdleSecondsAndEndTheStageOnceThePictureIsDone) {
    const RoutineCase& c = GetParam();
    staged.firstMatch = c.firstMatch;
    if (c.pictures == 1) FillContent(1, {PictureWith(5)});
    StartPlaying();
    // With the five idle seconds named below this is 6.5 seconds: past one idle span but short of
    // two, so exactly one hint is due.
    StepFor(UIPictureHolder::FIRST_MATCH_HINT_IDLE + 1.5);
    EXPECT_EQ(Hinted(), c.firstMatch ? 1 : 0) << "a tutorial hint after five idle seconds";
    EXPECT_EQ(staged.nextStageCalls, 0) << "the picture is still being played";
    SolveCurrentPicture();
    // No step comes between the last find and the end of the match, so the routine gets no turn
    // while the match is still running.
    if (c.completeAtOnce) gameplay->CompleteGame(0);
    StepFor(1.5);
    EXPECT_EQ(staged.nextStageCalls, c.stageEnds);
    // CompleteGame or a single solved picture may have ended the match already; otherwise the
    // remaining pictures are played.
    if (!Match()->GameCompleted) PlayToTheEnd();
    StepFor(2);
    // The total over the whole match: with two pictures it stays at 1, so solving the second one
    // ends no stage.
    EXPECT_EQ(staged.nextStageCalls, c.stageEnds) << "nothing else ends a stage";
}

INSTANTIATE_TEST_SUITE_P(Tutorial, FirstPictureHints,
                         testing::Values(RoutineCase{"FirstMatch", true, 2, false, 1},
                                         RoutineCase{"FirstMatchOfOnePicture", true, 1, false, 1},
                                         // before the routine's next look: the stage still ends
                                         RoutineCase{"FirstMatchEndingWithItsFind", true, 1, true, 1},
                                         RoutineCase{"LaterMatch", false, 2, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialMatch, NoIdleTimeCountsWhileTheIntroductionCoversThePicture) {
    staged.firstMatch = true;
    staged.active = true;
    staged.current = TutorialType::FirstMatch;
    staged.stage = TutorialStageType::FirstMatch_0_5;
    StartPlaying();
    // Three idle spans would be time enough for several hints if the introduction's time counted.
    StepFor(3 * UIPictureHolder::FIRST_MATCH_HINT_IDLE);
    EXPECT_EQ(Hinted(), 0) << "behind the step views";
    // Only the field is set and no event is sent, so the hint routine has to notice the stage by
    // reading it.
    staged.stage = TutorialStageType::FirstMatch_1;  // the stage that asks the player to find
    // Half a second short of one idle span, counted from the new stage. Time carried over from the
    // introduction would bring the hint by now; the two seconds after it take the count past the
    // span.
    StepFor(UIPictureHolder::FIRST_MATCH_HINT_IDLE - 0.5);
    EXPECT_EQ(Hinted(), 0) << "the idle time counts from this stage";
    StepFor(2);
    EXPECT_EQ(Hinted(), 1);
}

// --- the result popup ----------------------------------------------------------------------------

struct ResultCase {
    const char* name;
    bool firstMatchDone, allDone;
    // The close button is there at once only while the first match is not done, and continuing
    // leads straight to the next duel only when all tutorials are done. In the middle case neither
    // holds.
    bool closeAtOnce, nextMatchAtOnce;
};
std::ostream& operator<<(std::ostream& out, const ResultCase& c) {
    return out << c.name;
}

class ResultButtons : public TutorialMatch, public testing::WithParamInterface<ResultCase> {};

TEST_P(ResultButtons, FollowTheTutorialsCompletionAfterAWin) {
    const ResultCase& c = GetParam();
    staged.firstMatchComplete = c.firstMatchDone;
    staged.fullComplete = c.allDone;
    StartPlaying();
    PlayToTheEnd();
    auto* popup = OpenPopup<UIGameResultPopup>();
    ASSERT_TRUE(popup);
    // The popup plays itself out first; the buttons are judged only after it reports that it has
    // finished.
    for (int i = 0; i < 300 && !popup->IsFinished(); ++i) Step();
    ASSERT_TRUE(popup->IsFinished());
    StepFor(0.5);
    const auto& parts = popup->Layout();
    EXPECT_TRUE(Shown(parts.continueButton));
    EXPECT_EQ(Shown(parts.closeButton), c.closeAtOnce);
    // Whatever the tutorials' state, the close button is there once the delay has passed, so a
    // late one is held back but not left out.
    StepFor(UIGameResultPopup::CLOSE_DELAY);
    EXPECT_TRUE(Shown(parts.closeButton));

    TapNode(parts.continueButton->GetNode());
    bool duel = false;
    // Stops at the first sight of the duel popup. Where none is expected all 300 steps run, so one
    // that came late would still be caught.
    for (int i = 0; i < 300 && !duel; ++i) {
        Step();
        duel = OpenPopup<UIDuelPopup>() != nullptr;
    }
    EXPECT_EQ(duel, c.nextMatchAtOnce);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, ResultButtons,
                         testing::Values(ResultCase{"FirstMatch", false, false, true, false},
                                         ResultCase{"LaterTutorialsLeft", true, false, false, false},
                                         ResultCase{"EveryTutorialDone", true, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match_play
