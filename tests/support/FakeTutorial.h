/*
 * Answers each query from a public field and treats the commands as no-ops, two of which count
 * their calls. Commands therefore never change what the queries report: a test moves the tutorial
 * state by writing the fields. The events are members handed out by reference, and nothing here
 * raises them, so a test that needs a notification must raise it itself.
 */
#pragma once
// A tutorial manager for tests that only read it: every tutorial complete unless told otherwise,
// no tutorial running. Tests set the fields they need and override what they record.

#include "core/ITutorialManager.h"

namespace test {

struct FakeTutorial : ITutorialManager {
    bool fullComplete = true;
    bool beforeLeagueUncompleted = false;
    bool active = false;
    bool firstMatch = false;
    TutorialStageType stage = TutorialStageType::None;
    TutorialType current = TutorialType::None;
    // Counts calls only; stage and current stay as the test set them.
    int nextStageCalls = 0;
    int loadUncompletedCalls = 0;

    void Init() override {}
    void CompleteTutorial(TutorialType, bool, bool) override {}
    bool IsTutorialFullComplete() override { return fullComplete; }
    bool HaveUncompletedTutorialBeforeLeague() override { return beforeLeagueUncompleted; }
    // The type is ignored, so one flag answers for each tutorial as well as for the whole set.
    bool IsTutorialComplete(TutorialType) const override { return fullComplete; }
    // Both fields must be set: with current chosen but active left false, the answer is still
    // false.
    bool IsTutorialTypeActive(TutorialType type) const override { return active && current == type; }
    void LoadCurrentUncompletedTutorial() override { ++loadUncompletedCalls; }
    void LoadTutorial(TutorialType) override {}
    void StartTutorial(TutorialType) override {}
    void NextTutorialStage() override { ++nextStageCalls; }
    void EndTutorial() override {}
    void StartNextTriggeredTutorialStage(TutorialStageType) override {}
    void StartNextTriggeredTutorialStage() override {}
    bool IsTutorialActive() const override { return active; }
    bool IsFirstMatch() const override { return firstMatch; }
    TutorialStageType CurrentStageType() const override { return stage; }
    TutorialType CurrentTutorialType() const override { return current; }
    engine::Event<TutorialStageType>& OnTutorialStageStarted() override { return stageStarted; }
    engine::Event<TutorialStageType>& OnTutorialStageEnded() override { return stageEnded; }
    engine::Event<TutorialType>& OnTutorialStarted() override { return started; }
    engine::Event<TutorialType>& OnTutorialEnded() override { return ended; }
    engine::Event<>& OnTutorialFullComplete() override { return fullCompleteEvent; }

    engine::Event<TutorialStageType> stageStarted, stageEnded;
    engine::Event<TutorialType> started, ended;
    engine::Event<> fullCompleteEvent;
};

}  // namespace test
