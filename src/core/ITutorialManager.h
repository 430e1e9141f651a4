#pragma once
// The tutorial manager's contract, as the boot, the profile parser, the windows and the features
// use it (`Entry::Tutorial()`). The tutorial feature implements it; nobody else includes it.
//
// The chain: FirstMatch → Vanity → PreLeague → League → LeagueRating → FinishTutorial, each a
// list of stages. At most one tutorial runs at a time; requests made while one runs are queued.
// Completion flags come from the profile's list at every start and are set as tutorials end; the
// server is told of every tutorial that ends in play.

#include "core/TutorialStageType.h"
#include "core/TutorialType.h"
#include "engine/event/Event.h"

class ITutorialManager {
  public:
    virtual ~ITutorialManager() = default;

    // Loads the tutorial database and resets the run-time state; the boot calls it once the server
    // is connected, before the profile is parsed.
    virtual void Init() = 0;

    // Marks the tutorial of `type` complete (or not). A forced completion (`isForce`, the profile
    // parser's) never raises the full-completion event.
    virtual void CompleteTutorial(TutorialType type, bool complete, bool isForce) = 0;
    // True when every tutorial is complete (the back key works only then).
    virtual bool IsTutorialFullComplete() = 0;
    // True when a tutorial other than League and LeagueRating is not complete (the reward check
    // waits while it is).
    virtual bool HaveUncompletedTutorialBeforeLeague() = 0;
    virtual bool IsTutorialComplete(TutorialType type) const = 0;
    // True when a current tutorial exists and has this type.
    virtual bool IsTutorialTypeActive(TutorialType type) const = 0;

    // The main screen calls this when its window is created while the chain is not complete.
    virtual void LoadCurrentUncompletedTutorial() = 0;
    virtual void LoadTutorial(TutorialType type) = 0;
    virtual void StartTutorial(TutorialType type) = 0;
    // Ends the current stage (game code ends Action and Trigger stages with it).
    virtual void NextTutorialStage() = 0;
    virtual void EndTutorial() = 0;
    // Starts the stage waiting for its trigger if its id is `type` (any id without an argument).
    virtual void StartNextTriggeredTutorialStage(TutorialStageType type) = 0;
    virtual void StartNextTriggeredTutorialStage() = 0;

    virtual bool IsTutorialActive() const = 0;
    // True from loading the FirstMatch tutorial until it ends.
    virtual bool IsFirstMatch() const = 0;
    // The id of the stage requested last (set when it is requested, before it appears).
    virtual TutorialStageType CurrentStageType() const = 0;
    // The tutorial running now (None without one).
    virtual TutorialType CurrentTutorialType() const = 0;

    // The events, with the stage's id or the tutorial's type.
    virtual engine::Event<TutorialStageType>& OnTutorialStageStarted() = 0;
    virtual engine::Event<TutorialStageType>& OnTutorialStageEnded() = 0;
    virtual engine::Event<TutorialType>& OnTutorialStarted() = 0;
    virtual engine::Event<TutorialType>& OnTutorialEnded() = 0;
    virtual engine::Event<>& OnTutorialFullComplete() = 0;
};
