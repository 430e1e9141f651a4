#pragma once
// The window manager: one instance, a component on the interface's top node. It holds the
// controllers (instantiated from the composition's controllers template), switches the current window, keeps
// the stack of closables that the back key acts on, owns the full-screen input lock and the popup manager,
// forwards the loading curtain's show and hide, and fits the safe-area panel into the device's safe area.
//
// Layers under its node, back to front: the safe-area panel (windows), the popup container
// (POPUPS_SORTING_ORDER), the loading-screen layer (LOADSCREEN_SORTING_ORDER), the lock
// (LOCK_SORTING_ORDER). Popups with their own draw order (11000) and tooltips
// (TOOLTIPS_SORTING_ORDER) lie above all of them.
//
// Every frame (the loop's Update phase, once the manager is attached under a root): the back key
// (released this frame, stack not empty, every tutorial complete) closes the top of the stack; a
// changed safe area is applied. The root follows the live data's change event with Refresh:
//   dynamicData.SetRefreshHook([&ui] { ui.Refresh(); });

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/device/DeviceInfo.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "ui/IUIManager.h"
#include "ui/LOADSCREEN_SHOW_MODE.h"

namespace engine {
class InputSystem;
struct Camera;
}  // namespace engine

class Composition;
class ILoadingScreen;
class UIPopupManager;

class UIManager : public engine::Component, public IUIManager {
  public:
    static constexpr int POPUPS_SORTING_ORDER = 100;
    static constexpr int LOADSCREEN_SORTING_ORDER = 10000;
    static constexpr int LOCK_SORTING_ORDER = 10500;
    static constexpr int TOOLTIPS_SORTING_ORDER = 12000;

    // The templates, the popup list and the controllers template are the composition's, which
    // outlives the manager.
    explicit UIManager(const Composition& composition);
    ~UIManager() override;

    // --- IUIManager
    engine::Node& transform() override { return GetNode(); }
    UIClosableStack& ClosableStack() override { return _closableStack; }
    IWindow<>* GetWindow(std::type_index type, const std::vector<std::any>& args) override;
    IWindow<>* GetWindowAt(std::string_view windowPath, const std::vector<std::any>& args = {}) override;
    void RefreshWindow(std::type_index type, const std::vector<std::any>& args) override;
    void HideWindow(std::type_index type) override;
    void Lock(bool isLocked = true) override;
    void Refresh() override;
    void HideAllWindows() override;
    const engine::TemplateRegistry& Templates() const override { return _templates; }
    UIBaseController* Controller(std::type_index type) const override;
    using IUIManager::Controller;
    using IUIManager::GetWindow;
    using IUIManager::HideWindow;
    using IUIManager::RefreshWindow;

    // --- the manager's own
    void Init(bool force = false);
    void ShowLoadscreen(std::function<void()> onComplete = {}, const std::string& label = {},
                        LOADSCREEN_SHOW_MODE mode = LOADSCREEN_SHOW_MODE::IN);
    void HideLoadscreen();
    engine::Camera* MainCamera() const { return _mainCamera; }
    void SetMainCamera(engine::Camera* camera) { _mainCamera = camera; }

    UIPopupManager& PopupManager() { return *_popupManager; }
    void SetLoadingScreen(ILoadingScreen* loadingScreen) { _loadingScreen = loadingScreen; }
    ILoadingScreen* LoadingScreen() const { return _loadingScreen; }
    // The back key comes from this input system (none: the back key is never seen).
    void SetInput(const engine::InputSystem* input) { _input = input; }

    engine::Node& SafeAreaRect() const { return *_safeAreaRect; }
    engine::Node& LockedSprite() const { return *_lockedSprite; }
    engine::Node& PopupContainer() const { return *_popupContainer; }
    engine::Node& LoadingScreenLayer() const { return *_loadingScreenLayer; }
    bool IsLocked() const { return _lockedSprite->ActiveSelf(); }
    bool IsInitialized() const { return _initialized; }
    UIBaseController* CurrentController() const { return _currentController; }
    const engine::ScreenRect& LastSafeArea() const { return _lastSafeArea; }

    // One frame's work: the back key, then the safe area. Runs in the Update phase by itself.
    void Update();

  protected:
    void OnAttach() override;
    void OnEnable() override;

  private:
    void ApplySafeAreaIfChanged();
    void ApplySafeArea(const engine::ScreenRect& area);
    void HandleBackKey();
    void SubscribeToFrames();

    const Composition& _composition;
    const engine::TemplateRegistry& _templates;
    UIClosableStack _closableStack;
    std::unique_ptr<UIPopupManager> _popupManager;
    ILoadingScreen* _loadingScreen = nullptr;
    const engine::InputSystem* _input = nullptr;
    engine::Camera* _mainCamera = nullptr;

    engine::Node* _safeAreaRect = nullptr;
    engine::Node* _popupContainer = nullptr;
    engine::Node* _loadingScreenLayer = nullptr;
    engine::Node* _lockedSprite = nullptr;
    engine::ScreenRect _lastSafeArea{};

    std::vector<std::pair<std::type_index, UIBaseController*>> _controllers;
    UIBaseController* _currentController = nullptr;
    engine::NodeRef _controllersObject;
    bool _initialized = false;
    bool _enabledOnce = false;
    engine::FrameSubscription _frame;
};
