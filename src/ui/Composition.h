#pragma once
// The client's composition: what each feature adds, once, in its own registration
// (`XxxFeature::Register(Composition&)`), and what the game, the tests and the benches build from
// it. A feature adds
// - its templates, into Templates();
// - its popups: AddPopup(type, path) names the template a popup type is built from (the template
//   itself is registered under that path, by the feature). The popup manager's list is exactly
//   these, in the order added; a type added again takes the later path (logged).
// - its window controllers: AddController<T>(name) puts a T on the one controllers object the
//   window manager instantiates (CONTROLLERS_TEMPLATE), in the order added, and makes the
//   template require it;
// - its services: AddService(step) keeps a step that Build runs, in the order added. A step
//   creates what it needs (Own), hands it out (usually into Entry) and says how to take it back
//   (OnTeardown).
//
// Teardown (or the composition's destruction) destroys what was owned and runs the undo actions in
// reverse order of creation, one list for both; it runs once, and Build after it does nothing.
//
// Objects the steps share, and stand-ins: Set<T>(object) makes `object` what Find<T>() gives. The
// builder of the composition sets the world's parts before Build (the runtime, Entry, the
// interface's node...); a test sets a stand-in (a fake tutorial, say) and the feature's step, which
// finds it there, uses it instead of creating its own. Find gives null for what nobody set.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/UIpopupType.h"
#include "engine/scene/Templates.h"
#include "ui/UIPopupInfo.h"

class Composition {
  public:
    using Step = std::function<void(Composition&)>;
    // The template of the window controllers, one object carrying every feature's controllers.
    static constexpr const char* CONTROLLERS_TEMPLATE = "Prefabs/UI/Controllers";

    explicit Composition(engine::TemplateRegistry& templates);
    ~Composition();
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    engine::TemplateRegistry& Templates() { return _templates; }
    const engine::TemplateRegistry& Templates() const { return _templates; }

    // --- popups
    void AddPopup(UIpopupType type, std::string templatePath);
    const std::vector<UIPopupInfo>& Popups() const { return _popups; }
    const UIPopupInfo* FindPopup(UIpopupType type) const;

    // --- window controllers
    template <class T>
    void AddController(std::string name) {
        _controllers.push_back([](engine::Node& root) { root.AddComponent<T>(); });
        _controllersTemplate.Requires<T>("", std::move(name));
    }
    std::size_t ControllerCount() const { return _controllers.size(); }

    // --- services
    void AddService(Step step) { _steps.push_back(std::move(step)); }
    // Runs every step once, in the order added.
    void Build();
    bool Built() const { return _built; }
    template <class T>
    T& Own(std::unique_ptr<T> object) {
        T& ref = *object;
        _undo.push_back([held = std::shared_ptr<T>(std::move(object))]() mutable { held.reset(); });
        return ref;
    }
    void OnTeardown(std::function<void()> undo) { _undo.push_back(std::move(undo)); }
    void Teardown();

    // --- shared objects and stand-ins
    template <class T>
    void Set(T* object) {
        _objects[std::type_index(typeid(T))] = object;
    }
    template <class T>
    T* Find() const {
        auto it = _objects.find(std::type_index(typeid(T)));
        return it == _objects.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Find, for what the builder must have set: a missing one is an InvalidOperationException.
    template <class T>
    T& Need() const {
        T* object = Find<T>();
        if (!object) Missing(typeid(T).name());
        return *object;
    }

  private:
    [[noreturn]] static void Missing(const char* what);

    engine::TemplateRegistry& _templates;
    std::vector<UIPopupInfo> _popups;
    std::vector<std::function<void(engine::Node&)>> _controllers;
    engine::TemplateRegistry::Registration _controllersTemplate;
    std::vector<Step> _steps;
    std::vector<std::function<void()>> _undo;
    std::unordered_map<std::type_index, void*> _objects;
    bool _built = false;
    bool _tornDown = false;
};
