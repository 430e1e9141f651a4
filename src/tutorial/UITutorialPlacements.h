#pragma once
// Puts the tutorial's elements and trigger objects on other features' windows and popups: when the
// interface builds a window or popup from a template the database names (UIInstantiated), every
// element and trigger placed on it is attached to its node and set up. Nothing is attached before
// the database is loaded or once the whole chain is complete. A node the data names but the
// screen does not have is a warning line; the rest of the screen's placements still go on.

#include <string>

#include "ui/UIInstantiated.h"

namespace engine {
class Node;
}
class TutorialManager;

class UITutorialPlacements {
  public:
    explicit UITutorialPlacements(TutorialManager& manager);

    // What the hook runs; public for screens built without the interface's managers.
    void Attach(const std::string& templatePath, engine::Node& object);

  private:
    TutorialManager& _manager;
    UIInstantiated::Subscription _hook;
};
