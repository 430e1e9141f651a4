/*
 * Builds popups from templates and keeps the open ones in a list sorted by weight, where the front
 * entry is shown and the others wait hidden. Opening and removing both end in UpdatePopups, which
 * drops dead entries and decides again which popup is visible. Each entry pairs a raw popup
 * pointer with a reference to its node, and that reference tells whether the pointer may still be
 * used.
 */
#include "ui/UIPopupManager.h"

#include <algorithm>

#include "core/Entry.h"
#include "engine/scene/Templates.h"
#include "ui/UIInstantiated.h"
#include "ui/UIServices.h"

// The popup list is kept by address, so it must outlive the manager. The container stays inactive
// while nothing is open.
UIPopupManager::UIPopupManager(engine::Node& container, const engine::TemplateRegistry& templates,
                               UIClosableStack& closables, const std::vector<UIPopupInfo>& popupsData)
    : _container(container), _templates(templates), _closables(closables), _popupsData(&popupsData) {
    _container.SetActive(false);
}

UIPopupManager::~UIPopupManager() = default;

// Created on first use; while there is no scheduler it returns null, and the next call tries
// again.
engine::RoutineHost* UIPopupManager::Host() {
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    return _host.get();
}

// Only a forced Init destroys the popup nodes; otherwise the entries are just forgotten.
void UIPopupManager::Init(bool force) {
    if (force)
        for (Open& open : _currentPopups)
            if (engine::Node* object = open.object.Get()) object->Destroy();
    _currentPopups.clear();
}

// Returns null when the type has no registry entry, its template is not registered, or the built
// node carries no UIBasePopup. Callers have to check for it.
UIBasePopup* UIPopupManager::ShowPopup(UIpopupType type, std::any data, int weight, Callback confirmCallback,
                                       Callback cancelCallback, double removeDelay, int orderInLayer) {
    auto info = std::find_if(_popupsData->begin(), _popupsData->end(),
                             [type](const UIPopupInfo& i) { return i.Type == type; });
    if (info == _popupsData->end()) {
        Entry::Log(LogErrorType::CriticalError, UIServices::Format("Can't find {0} popup", {ToString(type)}));
        return nullptr;
    }
    const std::string templatePath = info->templatePath;
    if (!_templates.Contains(templatePath)) {
        Entry::Log(LogErrorType::NotCriticalError,
                   UIServices::Format("There is no popup resource for {0}", {ToString(type)}));
        return nullptr;
    }
    // Switched on before building; if the build fails, UpdatePopups switches it off again when no
    // other popup is open.
    _container.SetActive(true);
    engine::Node* object = _templates.Instantiate(templatePath, _container);
    UIBasePopup* popup = object ? object->GetComponent<UIBasePopup>() : nullptr;
    if (!popup) {
        if (object) object->Destroy();
        Entry::Log(LogErrorType::NotCriticalError,
                   UIServices::Format("There is no popup resource for {0}", {ToString(type)}));
        UpdatePopups();
        return nullptr;
    }
    // Listed before Init, so IsOpen already holds if the popup answers from inside Init.
    _currentPopups.push_back({popup, object->Ref()});

    // Confirm and cancel share this guard. The first answer takes the popup off the list, so a
    // second tap, or a cancel after a confirm, fails IsOpen and is ignored. The caller's callback
    // runs after the removal, when the next popup in line has already been shown.
    auto wrap = [this, removeDelay](Callback callback) {
        return [this, removeDelay, callback = std::move(callback)](UIBasePopup* answered) {
            if (!IsOpen(answered)) return;
            RemovePopup(answered, removeDelay);
            if (callback) callback(answered);
        };
    };
    try {
        popup->Init(weight, std::move(data), wrap(std::move(confirmCallback)),
                    wrap(std::move(cancelCallback)), orderInLayer);
    } catch (...) {
        // Data the popup cannot read (see UIData.h): the half-built popup goes, the error goes on to
        // the caller.
        _currentPopups.pop_back();
        object->Destroy();
        UpdatePopups();
        throw;
    }
    UIInstantiated::Raise(templatePath, *object);
    // Pushed only after Init has succeeded, so a popup that threw leaves nothing on the stack.
    _closables.Push(*popup, *object);
    // Heaviest first, with equal weights in opening order: with 5 and 5 open, a new 10 goes to the
    // front, while a new 5 queues behind both.
    std::stable_sort(_currentPopups.begin(), _currentPopups.end(),
                     [](const Open& a, const Open& b) { return a.popup->Weight() > b.popup->Weight(); });
    UpdatePopups();
    return popup;
}

// A popup's node can be destroyed from elsewhere, leaving a dangling popup pointer, so such
// entries go before anything dereferences them.
void UIPopupManager::Prune() {
    std::erase_if(_currentPopups, [](const Open& open) { return !open.object; });
}

void UIPopupManager::UpdatePopups() {
    Prune();
    if (_currentPopups.empty()) {
        _container.SetActive(false);
        return;
    }
    _container.SetActive(true);
    for (std::size_t i = 0; i < _currentPopups.size(); ++i) {
        UIBasePopup* popup = _currentPopups[i].popup;
        if (i == 0) {
            // Refreshed before it is shown, so a popup that waited hidden appears with current
            // data.
            popup->Refresh();
            popup->Show();
        } else {
            popup->Hide();
        }
    }
}

void UIPopupManager::Refresh() {
    Prune();
    const auto open = _currentPopups;  // a refresh may open or answer popups
    for (const Open& o : open)
        if (o.object) o.popup->Refresh();
}

// Takes the popup out of the stack and the list at once, and only its final Remove waits for the
// delay. Meanwhile IsOpen is already false and the next popup can show.
void UIPopupManager::RemovePopup(UIBasePopup* popup, double delay) {
    if (!popup) return;
    _closables.Remove(*popup);
    engine::NodeRef object = popup->GetNode().Ref();
    engine::RoutineHost* host = Host();
    if (host)
        host->Delay(
            delay,
            [object, popup] {
                // The node may be destroyed during the delay, so the captured reference is tested
                // before the raw pointer is used.
                if (object) popup->Remove();
            },
            engine::TimeStream::Real);
    // Hidden here because UpdatePopups no longer reaches it once it is erased.
    popup->Hide();
    std::erase_if(_currentPopups, [popup](const Open& o) { return o.popup == popup; });
    UpdatePopups();
    // Without a scheduler nothing can wait, so the delay is skipped and the popup is removed right
    // away.
    if (!host && object) popup->Remove();
}

// Destroys the nodes immediately, with no delay and without calling the answer callbacks.
void UIPopupManager::HideAll() {
    for (Open& open : _currentPopups) {
        _closables.Remove(*open.popup);
        if (engine::Node* object = open.object.Get()) object->Destroy();
    }
    _currentPopups.clear();
    _container.SetActive(false);
}

// The flag lets the first live popup set the result even when its weight is negative: -5 and -3
// give -3, not 0. With nothing open the result is 0.
int UIPopupManager::MaxPopupWeight() const {
    int weight = 0;
    bool any = false;
    for (const Open& o : _currentPopups)
        if (o.object && (!any || o.popup->Weight() > weight)) {
            weight = o.popup->Weight();
            any = true;
        }
    return weight;
}

std::vector<UIBasePopup*> UIPopupManager::CurrentPopups() const {
    std::vector<UIBasePopup*> popups;
    for (const Open& o : _currentPopups)
        if (o.object) popups.push_back(o.popup);
    return popups;
}

// Compares the pointer without dereferencing it, so a popup that is already gone can be asked
// about.
bool UIPopupManager::IsOpen(const UIBasePopup* popup) const {
    return std::any_of(_currentPopups.begin(), _currentPopups.end(),
                       [popup](const Open& o) { return o.popup == popup && o.object; });
}
