#pragma once
// The tutorial manager. Only the operations used so far are declared.

#include "tutorial/TutorialType.h"

class TutorialManager {
  public:
    virtual ~TutorialManager() = default;

    // Marks the tutorial of `type` complete (or not). A forced completion (`isForce`) never raises
    // the full-completion event.
    virtual void CompleteTutorial(TutorialType type, bool complete, bool isForce) = 0;
    // True when every tutorial is complete (the back key works only then).
    virtual bool IsTutorialFullComplete() const = 0;
};
