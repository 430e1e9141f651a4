// The simulated player in a running tutorial: the back key tried once per stage, and a tutorial
// that offers nothing for too long reported as stuck, while one that moves on never is.

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "tests/ui/UITestFixture.h"

namespace {

using namespace ui_test;

class AutoplayInTutorial : public UIFixture {
  protected:
    AutoplayInTutorial() {
        ui->Init();
        tutorial.fullComplete = false;
        tutorial.active = true;
        tutorial.current = TutorialType::Vanity;
        tutorial.stage = TutorialStageType::Vanity_1;
    }
    void Show(TutorialStageType stage) {
        tutorial.stage = stage;
        tutorial.stageStarted.Invoke(stage);
    }
    Autoplay autoplay{rt, input, 0.5, 0, 7};
    LogCapture log;
};

TEST_F(AutoplayInTutorial, ATutorialOfferingNothingIsReportedStuckOnceNamingItsStage) {
    StepFor(Autoplay::STUCK_AFTER - 1);
    EXPECT_FALSE(autoplay.Stuck());
    StepFor(2);
    EXPECT_TRUE(autoplay.Stuck());
    EXPECT_TRUE(log.Contains(
        "Autoplay is stuck: tutorial Vanity (110) at stage Vanity_1 (1100) has offered nothing to do"));
    StepFor(Autoplay::STUCK_AFTER * 2);
    EXPECT_EQ(log.Count("Autoplay is stuck"), 1);
}

TEST_F(AutoplayInTutorial, ATutorialThatMovesOnOrEndsIsNeverStuck) {
    for (TutorialStageType stage : {TutorialStageType::Vanity_2, TutorialStageType::Vanity_3}) {
        StepFor(Autoplay::STUCK_AFTER * 0.75);
        Show(stage);
    }
    StepFor(Autoplay::STUCK_AFTER * 0.75);
    tutorial.active = false;  // the chain paused: the player plays freely for as long as they like
    StepFor(Autoplay::STUCK_AFTER * 3);
    EXPECT_FALSE(autoplay.Stuck());
}

TEST_F(AutoplayInTutorial, TheBackKeyIsTriedOnceOnEveryStageThatAppears) {
    StepFor(3);
    EXPECT_EQ(log.Count("presses the back key"), 0) << "no stage has appeared yet";
    Show(TutorialStageType::Vanity_2);
    StepFor(5);
    Show(TutorialStageType::Vanity_3);
    StepFor(5);
    EXPECT_EQ(log.Count("Autoplay presses the back key at tutorial stage Vanity_2 (1101)"), 1);
    EXPECT_EQ(log.Count("Autoplay presses the back key at tutorial stage Vanity_3 (1102)"), 1);
}

}  // namespace
