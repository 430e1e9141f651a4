/*
 * Adds the match's templates, popups and screen controller to the composition, and hands it a
 * service step that registers the picture layouts and gives Entry its gameplay manager, with Entry
 * required and Runtime needed only when a manager has to be built.
 */
#include "match/MatchFeature.h"

#include "core/Entry.h"
#include "data/ResourceManager.h"
#include "engine/runtime/Runtime.h"
#include "match/GameplayManager.h"
#include "match/MatchTemplates.h"
#include "match/PictureLayout.h"
#include "match/ResultTemplates.h"
#include "match/UIGameScreenController.h"
#include "ui/Composition.h"

namespace MatchFeature {

void Register(Composition& composition) {
    MatchTemplates::Register(composition.Templates());
    composition.AddPopup(UIpopupType::PENALTY_POPUP, MatchTemplates::PENALTY_POPUP);
    composition.AddPopup(UIpopupType::GAME_RESULT, ResultTemplates::RESULT_POPUP);
    composition.AddPopup(UIpopupType::DUEL_POPUP, MatchTemplates::DUEL_POPUP);
    composition.AddController<UIGameScreenController>("UIGameScreenController");

    composition.AddService([](Composition& c) {
        if (ResourceManager* resources = c.Find<ResourceManager>()) PictureLayoutBuild::Register(*resources);
        Entry& entry = c.Need<Entry>();
        // A manager already in the composition wins; otherwise one is built and set under both its
        // types.
        if (IGameplayManager* standIn = c.Find<IGameplayManager>()) {
            entry.gameplayManager = standIn;
        } else {
            auto& gameplay = c.Own(std::make_unique<GameplayManager>(c.Need<engine::Runtime>().Routines()));
            c.Set<GameplayManager>(&gameplay);
            c.Set<IGameplayManager>(&gameplay);
            entry.gameplayManager = &gameplay;
        }
        // Entry holds a plain pointer, so it is cleared at teardown rather than left dangling. The
        // lambda refers to Entry, which must still exist then.
        c.OnTeardown([&entry] { entry.gameplayManager = nullptr; });
    });
}

}  // namespace MatchFeature
