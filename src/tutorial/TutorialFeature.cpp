/*
 * Registers the tutorial's templates and adds a service that points Entry at a tutorial manager,
 * either one already set on the composition or a TutorialManager built here and owned by the
 * composition, until teardown clears the pointer.
 */
#include "tutorial/TutorialFeature.h"

#include "core/Entry.h"
#include "engine/runtime/Runtime.h"
#include "platform/AttributionService.h"
#include "platform/CloudAnalytics.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialTemplates.h"
#include "ui/Composition.h"
#include "ui/UIManager.h"

namespace TutorialFeature {

void Register(Composition& composition) {
    TutorialTemplates::Register(composition.Templates());

    composition.AddService([](Composition& c) {
        Entry& entry = c.Need<Entry>();
        if (ITutorialManager* standIn = c.Find<ITutorialManager>()) {
            entry.tutorial = standIn;
        } else {
            // The layer stays null when there is no UIManager; the manager then runs its stages
            // without step views.
            engine::Node* layer = nullptr;
            if (UIManager* ui = c.Find<UIManager>()) {
                layer = &ui->GetNode().CreateChild("Tutorial");
                layer->Stretch();
            }
            auto& tutorial = c.Own(std::make_unique<TutorialManager>(
                c.Need<engine::Runtime>().Routines(), c.Templates(), layer,
                TutorialManager::Platform{c.Find<AttributionService>(), c.Find<CloudAnalytics>(), {}}));
            // Set under both types, so lookups by the class and by the interface find the same
            // object.
            c.Set<TutorialManager>(&tutorial);
            c.Set<ITutorialManager>(&tutorial);
            entry.tutorial = &tutorial;
        }
        c.OnTeardown([&entry] { entry.tutorial = nullptr; });
    });
}

}  // namespace TutorialFeature
