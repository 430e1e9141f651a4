/*
 * Drives one window from creation through showing and hiding to destruction. ShowWindow builds or
 * reuses the object, puts a closable window on the manager's stack, then activates and refreshes
 * it. HideWindow takes it off the stack and either destroys it or starts a timer that will.
 * _window is a plain pointer, valid only while _windowObject still refers to a live node, which is
 * what Window() checks.
 */
#include "ui/UIBaseController.h"

#include "core/Entry.h"
#include "engine/scene/Templates.h"
#include "ui/IUIManager.h"
#include "ui/UIInstantiated.h"
#include "ui/UIServices.h"

UIBaseController::UIBaseController(std::string windowResourcePath, bool removeWindow)
    : _windowResourcePath(std::move(windowResourcePath)), _removeWindow(removeWindow) {}

UIBaseController::~UIBaseController() {
    _host.reset();
    if (engine::Node* window = _windowObject.Get()) window->Destroy();
}

engine::RoutineHost* UIBaseController::Host() {
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    return _host.get();
}

void UIBaseController::Refresh() {
    if (IWindow<>* window = Window()) window->Refresh();
}

void UIBaseController::BeforeShowWindow() {
    auto* closable = dynamic_cast<IClosable*>(_window);
    if (_manager && closable && _windowObject)
        _manager->ClosableStack().Push(*closable, *_windowObject.Get());
}

void UIBaseController::OnHideWindow() {
    if (auto* closable = dynamic_cast<IClosable*>(Window()); _manager && closable)
        _manager->ClosableStack().Remove(*closable);
}

bool UIBaseController::IsShow() const {
    engine::Node* window = _windowObject.Get();
    return window && window->ActiveInHierarchy() && !window->PendingDestroy();
}

IWindow<>* UIBaseController::ShowWindow() {
    bool isNew = false;
    if (!Window()) {
        engine::Node* object = nullptr;
        if (_manager && _parent) object = _manager->Templates().Instantiate(_windowResourcePath, *_parent);
        IWindow<>* window = object ? object->GetComponent<IWindow<>>() : nullptr;
        if (!window) {
            // An object without a window component is destroyed here, so a failed attempt leaves
            // no stray node under the parent.
            if (object) object->Destroy();
            Entry::Log(LogErrorType::NotCriticalError,
                       "Can't create field with reference " + _windowResourcePath);
            return nullptr;
        }
        _window = window;
        _windowObject = object->Ref();
        isNew = true;
    }
    engine::Node& object = *_windowObject.Get();
    BeforeShowWindow();
    // A new window gets its controller before it is activated and refreshed; a reused one was
    // initialised when it was built.
    if (isNew) {
        InitWindow(object);
        UIInstantiated::Raise(_windowResourcePath, object);
    }
    object.SetActive(true);
    AfterWindowShowen();
    Refresh();
    // The window was shown again within its 15 seconds, so the pending timer must not destroy it
    // while it is in use.
    if (_destroyTimer.IsAlive()) {
        _destroyTimer.Kill();
        _destroyTimer = {};
    }
    return Window();
}

void UIBaseController::HideWindow() {
    // A live timer means the window is already hidden, and returning keeps a second call from
    // restarting the 15 seconds.
    if (!Window() || _destroyTimer.IsAlive()) return;
    OnHideWindow();
    // Without a scheduler Host() is null, and the window is destroyed at once as if _removeWindow
    // were set.
    engine::RoutineHost* host = _removeWindow ? nullptr : Host();
    if (host) {
        _windowObject.Get()->SetActive(false);
        _destroyTimer = host->Delay(
            DESTROY_TIMEOUT,
            [this] {
                _destroyTimer = {};
                DestroyWindow();
            },
            engine::TimeStream::Real);
    } else {
        DestroyWindow();
    }
}

void UIBaseController::DestroyWindow() {
    OnDestroyWindow();
    if (engine::Node* window = _windowObject.Get()) window->Destroy();
    _windowObject = {};
    _window = nullptr;
}
