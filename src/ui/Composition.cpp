/*
 * Collects what features register and turns it into a running set of services, then undoes it.
 * Popups and controllers are only recorded here; the recorded steps do their work when Build runs
 * them. Two flags make Build and Teardown one-way, and the destructor goes through the same
 * Teardown.
 */
#include "ui/Composition.h"

#include <algorithm>

#include "core/InvalidOperationException.h"
#include "engine/log/PlatformLog.h"

// The lambda reads _controllers when the template is built, so controllers added after
// construction are included. It captures this, which ties the registration to this object's
// address.
Composition::Composition(engine::TemplateRegistry& templates)
    : _templates(templates),
      _controllersTemplate(_templates.Register(CONTROLLERS_TEMPLATE, [this](engine::Node& root) {
          for (const auto& add : _controllers) add(root);
      })) {}

Composition::~Composition() {
    Teardown();
}

// The name is what follows the last slash: "Prefabs/UI/Shop" gives "Shop", and a path without a
// slash is its own name.
void Composition::AddPopup(UIpopupType type, std::string templatePath) {
    const auto slash = templatePath.find_last_of('/');
    std::string name = slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
    auto it =
        std::find_if(_popups.begin(), _popups.end(), [type](const UIPopupInfo& i) { return i.Type == type; });
    if (it != _popups.end()) {
        engine::PlatformLog::Warning("Popup " + ToString(type) + " added again, now built from " +
                                     templatePath);
        *it = UIPopupInfo{std::move(name), type, std::move(templatePath)};
        return;
    }
    _popups.push_back(UIPopupInfo{std::move(name), type, std::move(templatePath)});
}

const UIPopupInfo* Composition::FindPopup(UIpopupType type) const {
    auto it =
        std::find_if(_popups.begin(), _popups.end(), [type](const UIPopupInfo& i) { return i.Type == type; });
    return it == _popups.end() ? nullptr : &*it;
}

void Composition::Build() {
    if (_built || _tornDown) return;
    // Set before the steps run, so a step that calls Build again returns at once.
    _built = true;
    for (std::size_t i = 0; i < _steps.size(); ++i) _steps[i](*this);
}

void Composition::Teardown() {
    if (_tornDown) return;
    _tornDown = true;
    // An undo action may add none of its own: the list is taken whole, newest first.
    auto undo = std::move(_undo);
    _undo.clear();
    for (auto it = undo.rbegin(); it != undo.rend(); ++it)
        if (*it) (*it)();
    // Cleared last, so undo actions can still Find shared objects.
    _objects.clear();
}

void Composition::Missing(const char* what) {
    throw InvalidOperationException(std::string("The composition has no ") + what);
}
