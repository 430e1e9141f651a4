#pragma once
// The popup layer. ShowPopup builds a popup of a registered type under the container, keeps every
// open popup in a list ordered by weight (heaviest first, stable: among equal weights the earlier
// one stays in front) and shows only the first; the others stay open but hidden. Answering a popup
// takes it out of the list at once, shows the next one, destroys the answered popup's object
// `removeDelay` seconds of real time later, and only then calls the caller's callback.
//
// A popup answered a second time (or after HideAll) is ignored. Every popup pushes itself onto the
// window manager's back-key stack when opened and pops the top when it leaves.
//
// Failures: an unregistered type logs "Can't find {0} popup" (CriticalError), a type whose template
// cannot be built logs "There is no popup resource for {0}" (NotCriticalError); both return null.
// Data the popup cannot read (of another type than its own, or none where it needs some) is the
// caller's mistake: the InvalidOperationException of UIData.h reaches the caller, and nothing of the
// popup stays behind.

#include <any>
#include <functional>
#include <vector>

#include "core/IUIPopupManager.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Node.h"
#include "ui/UIBasePopup.h"
#include "ui/UIClosableStack.h"
#include "ui/UIPopupInfo.h"

namespace engine {
class TemplateRegistry;
}

class UIPopupManager : public IUIPopupManager {
  public:
    using Callback = UIBasePopup::Callback;

    // `popupsData`, every popup type and the template path of its popup, is the composition's
    // list (ui/Composition.h), read as it stands at each ShowPopup; it outlives the manager.
    UIPopupManager(engine::Node& container, const engine::TemplateRegistry& templates,
                   UIClosableStack& closables, const std::vector<UIPopupInfo>& popupsData);
    ~UIPopupManager();
    UIPopupManager(const UIPopupManager&) = delete;
    UIPopupManager& operator=(const UIPopupManager&) = delete;

    // With `force`, destroys the object of every open popup; always empties the list.
    void Init(bool force = false);
    UIBasePopup* ShowPopup(UIpopupType type, std::any data = {}, int weight = 1,
                           Callback confirmCallback = {}, Callback cancelCallback = {},
                           double removeDelay = 0, int orderInLayer = 0) override;
    // Refreshes every open popup, hidden ones included.
    void Refresh();
    void RemovePopup(UIBasePopup* popup, double delay = 0);
    // Destroys every open popup at once, without answers.
    void HideAll() override;
    int MaxPopupWeight() const;

    // The open popups, heaviest first.
    std::vector<UIBasePopup*> CurrentPopups() const;
    bool IsOpen(const UIBasePopup* popup) const;
    engine::Node& Container() const { return _container; }
    const std::vector<UIPopupInfo>& PopupsData() const { return *_popupsData; }

  private:
    struct Open {
        UIBasePopup* popup;
        engine::NodeRef object;
    };
    void UpdatePopups();
    void Prune();

    engine::Node& _container;
    const engine::TemplateRegistry& _templates;
    UIClosableStack& _closables;
    const std::vector<UIPopupInfo>* _popupsData;
    std::vector<Open> _currentPopups;
    engine::RoutineHost* Host();
    std::unique_ptr<engine::RoutineHost> _host;
};
