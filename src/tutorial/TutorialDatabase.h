#pragma once
// The tutorial definitions, read from the packaged text resource "TutorialDatabase": the tutorials
// with their stages, and where the stages' elements and trigger objects go on the screens.
//
// Reading refuses the whole document, with an error naming the place, when it is not JSON of this
// shape or when its tutorials cannot be played as given: a tutorial or stage id without a name, a
// tutorial type twice, stage orders that are not 0, 1, 2, ... or a completion kind outside
// Step/Action/Trigger. A refused database leaves the game without tutorials (nothing to complete),
// never half of one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tutorial/Tutorial.h"
#include "tutorial/TutorialElementPlacement.h"
#include "tutorial/TutorialTriggerPlacement.h"

struct TutorialDatabase {
    static constexpr const char* RESOURCE_ID = "TutorialDatabase";

    std::vector<std::shared_ptr<Tutorial>> Tutorials;
    std::vector<TutorialElementPlacement> Elements;
    std::vector<TutorialTriggerPlacement> Triggers;

    // The database in `text`, or nothing with `error` set.
    static std::optional<TutorialDatabase> FromJson(std::string_view text, std::string& error);
};
