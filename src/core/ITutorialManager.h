#pragma once
// The tutorial manager's contract, as the profile parser and the windows use it. Only the
// operations used so far are declared.

#include "core/TutorialType.h"

class ITutorialManager {
  public:
    virtual ~ITutorialManager() = default;

    // Marks the tutorial of `type` complete (or not). A forced completion (`isForce`) never raises
    // the full-completion event.
    virtual void CompleteTutorial(TutorialType type, bool complete, bool isForce) = 0;
    // True when every tutorial is complete (the back key works only then).
    virtual bool IsTutorialFullComplete() const = 0;
};
