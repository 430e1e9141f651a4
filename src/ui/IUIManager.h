#pragma once
// The window manager's contract: windows by controller class, the back-key stack, the input lock
// and the refresh of everything open.
//
//   Entry::UI()->GetWindow<UIMainScreenController>({std::any(true)});
//   Entry::UI()->HideWindow<UIGameScreenController>();

#include <any>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "ui/IWindow.h"
#include "ui/UIClosableStack.h"

namespace engine {
class Node;
class TemplateRegistry;
}  // namespace engine

class UIBaseController;

class IUIManager {
  public:
    virtual ~IUIManager() = default;

    virtual engine::Node& transform() = 0;
    virtual UIClosableStack& ClosableStack() = 0;

    // Makes the window of controller `type` current and returns it (null on failure).
    virtual IWindow<>* GetWindow(std::type_index type, const std::vector<std::any>& args) = 0;
    // The same for the controller whose window is built from `windowPath` (for a window of a
    // floor above the caller's).
    virtual IWindow<>* GetWindowAt(std::string_view windowPath, const std::vector<std::any>& args = {}) = 0;
    // Passes non-empty `args` to the controller, then refreshes it. The controller must exist.
    virtual void RefreshWindow(std::type_index type, const std::vector<std::any>& args) = 0;
    virtual void HideWindow(std::type_index type) = 0;
    virtual void Lock(bool isLocked = true) = 0;
    virtual void Refresh() = 0;
    virtual void HideAllWindows() = 0;

    // The templates that windows are built from.
    virtual const engine::TemplateRegistry& Templates() const = 0;
    // The controller of class `type`, or null.
    virtual UIBaseController* Controller(std::type_index type) const = 0;

    template <class T>
    IWindow<>* GetWindow(const std::vector<std::any>& args = {}) {
        return GetWindow(std::type_index(typeid(T)), args);
    }
    template <class T>
    void RefreshWindow(const std::vector<std::any>& args = {}) {
        RefreshWindow(std::type_index(typeid(T)), args);
    }
    template <class T>
    void HideWindow() {
        HideWindow(std::type_index(typeid(T)));
    }
    template <class T>
    T* Controller() const {
        return dynamic_cast<T*>(Controller(std::type_index(typeid(T))));
    }

    // A readable name of a class (for log lines).
    static std::string TypeName(std::type_index type);
};
