/*
 * Reacts to each interface object built from a template by scanning the whole tutorial database
 * for entries naming that template. Elements are attached first, then trigger activators, each on
 * the node found by its path. The manager's state is checked on every call, so a screen built
 * before the data was loaded gets nothing from that call.
 */
#include "tutorial/UITutorialPlacements.h"

#include "core/Entry.h"
#include "engine/scene/Node.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialNames.h"
#include "tutorial/UITutorialElement.h"
#include "tutorial/UITutorialTriggerActivator.h"

// The callback keeps this pointer, so the object must stay at the same address while the hook is
// subscribed.
UITutorialPlacements::UITutorialPlacements(TutorialManager& manager)
    : _manager(manager),
      _hook(UIInstantiated::Subscribe(
          [this](const std::string& path, engine::Node& object) { Attach(path, object); })) {}

void UITutorialPlacements::Attach(const std::string& templatePath, engine::Node& object) {
    if (!_manager.IsDataLoaded() || _manager.IsTutorialFullComplete()) return;
    const TutorialDatabase& db = _manager.Database();
    auto find = [&](const std::string& path, const std::string& what) -> engine::Node* {
        engine::Node* node = object.Find(path);
        if (!node)
            Entry::Log(LogErrorType::Warning,
                       "Tutorial " + what + ": " + templatePath + " has no node '" + path + "'");
        return node;
    };
    for (const TutorialElementPlacement& p : db.Elements) {
        if (p.Screen != templatePath) continue;
        engine::Node* node = find(p.Path, "element of " + ToString(p.Stage));
        if (!node) continue;
        auto& element = node->AddComponent<UITutorialElement>(_manager);
        element.canvasSortingOrder = p.CanvasSortingOrder;
        element.canvasNextSortingOrder = p.CanvasNextSortingOrder;
        element.triggerButtonType = p.TriggerButtonType;
        element.mainTriggerButton = node->Ref();
        element.handOffset = p.HandOffset;
        if (p.Arrow) element.arrow = UITutorialElement::Arrow{p.ArrowOffset, p.ArrowRotation};
        // Init comes after all the fields are set because it may lift the control at once if the
        // stage is already running.
        element.Init(p.Stage, false);
    }
    for (const TutorialTriggerPlacement& p : db.Triggers) {
        if (p.Screen != templatePath) continue;
        engine::Node* node = find(p.Path, "trigger for " + ToString(p.StageToActivate));
        if (!node) continue;
        // Settings is filled by position, so this order must match the struct's. It goes in
        // through the constructor because a Created trigger acts as soon as it is attached.
        node->AddComponent<UITutorialTriggerActivator>(
            _manager, UITutorialTriggerActivator::Settings{p.StageToActivate, p.Type, p.Delay,
                                                           p.ActivationType, p.ActivateWhenTutorialActive});
    }
}
