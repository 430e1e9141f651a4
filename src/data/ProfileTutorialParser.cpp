/*
 * Copies the completed steps into the profile before reporting them one by one, so the manager's
 * first call already finds the full list there.
 */
#include "data/ProfileTutorialParser.h"

#include "core/Entry.h"
#include "core/ITutorialManager.h"
#include "data/Content.h"

bool ProfileTutorialParser::Parse(const ServerProfile& data, std::string&) {
    if (!data.tutor_steps) return true;
    Data.Profile->TutorialSteps = std::make_shared<std::vector<std::int32_t>>(*data.tutor_steps);
    auto* tutorial = Entry::Tutorial();
    if (!tutorial) return true;
    for (const std::int32_t step : *data.tutor_steps)
        tutorial->CompleteTutorial(static_cast<TutorialType>(step), true, true);
    return true;
}
