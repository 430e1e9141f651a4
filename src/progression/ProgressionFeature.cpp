/*
 * Adds the quest and league templates, two popups and the league controller to a Composition. A
 * service callback then gives Entry its quest manager and arranges for the pointer to be cleared
 * on teardown.
 */
#include "progression/ProgressionFeature.h"

#include "core/Entry.h"
#include "progression/ProgressionTemplates.h"
#include "progression/QuestManager.h"
#include "progression/UILeagueScreenController.h"
#include "ui/Composition.h"

namespace ProgressionFeature {

void Register(Composition& composition) {
    ProgressionTemplates::Register(composition.Templates());
    composition.AddPopup(UIpopupType::QUESTS, ProgressionTemplates::QUESTS_POPUP);
    composition.AddPopup(UIpopupType::CHANGE_LEAGUE, ProgressionTemplates::LEAGUE_CHANGE_POPUP);
    composition.AddController<UILeagueScreenController>("UILeagueScreenController");

    composition.AddService([](Composition& c) {
        Entry& entry = c.Need<Entry>();
        // An IQuestManager already in the composition is used as it is, and no second one is made.
        if (IQuestManager* standIn = c.Find<IQuestManager>()) {
            entry.questManager = standIn;
        } else {
            QuestManager& quests = c.Own(std::make_unique<QuestManager>());
            c.Set<IQuestManager>(&quests);
            entry.questManager = &quests;
        }
        c.OnTeardown([&entry] { entry.questManager = nullptr; });
    });
}

}  // namespace ProgressionFeature
