#pragma once
// The owner of one full-screen window. The window is built from the controller's template on first
// show, kept inactive for DESTROY_TIMEOUT seconds of real time after it is hidden (or destroyed at
// once when the controller removes windows), and reused when it is shown again within that time.
//
// Controllers are components of the controllers object that the window manager instantiates; the
// manager gives each its parent (the safe-area panel) and itself before OnInit. A controller that
// dies takes its window with it.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "ui/IWindow.h"

class IUIManager;

class UIBaseController : public engine::Component {
  public:
    static constexpr double DESTROY_TIMEOUT = 15;
    static constexpr const char* DEFAULT_WINDOW_RESOURCE_PATH = "Prefabs/UI/Screens/";

    explicit UIBaseController(std::string windowResourcePath = DEFAULT_WINDOW_RESOURCE_PATH,
                              bool removeWindow = false);
    ~UIBaseController() override;

    virtual void Refresh();
    virtual void OnInit() {}
    // Finds the window component on the new object and initialises it with this controller.
    virtual void InitWindow(engine::Node& window) = 0;
    virtual void BeforeShowWindow();
    virtual void AfterWindowShowen() {}
    virtual void OnHideWindow();
    virtual void OnDestroyWindow() {}
    virtual bool IsShow() const;
    virtual void SendData(const std::vector<std::any>& args) { (void)args; }

    // Shows the window, creating it when needed; null (logged) when it cannot be created.
    IWindow<>* ShowWindow();
    void HideWindow();

    IWindow<>* Window() const { return _windowObject ? _window : nullptr; }
    const std::string& WindowResourcePath() const { return _windowResourcePath; }
    bool RemoveWindow() const { return _removeWindow; }
    bool DestroyTimerPending() const { return _destroyTimer.IsAlive(); }

    // Set by the window manager before OnInit.
    void SetParent(engine::Node* parent) { _parent = parent; }
    void SetManager(IUIManager* manager) { _manager = manager; }
    IUIManager* Manager() const { return _manager; }

  protected:
    // Helper for InitWindow: the window component W on `window`, initialised with `self`.
    template <class W, class C>
    static void InitWindowAs(engine::Node& window, C* self) {
        if (W* w = window.GetComponent<W>()) w->Initialize(self);
    }

  private:
    void DestroyWindow();
    engine::RoutineHost* Host();

    std::string _windowResourcePath;
    bool _removeWindow;
    engine::Node* _parent = nullptr;
    IUIManager* _manager = nullptr;
    IWindow<>* _window = nullptr;
    engine::NodeRef _windowObject;
    engine::TimerHandle _destroyTimer;
    std::unique_ptr<engine::RoutineHost> _host;
};
