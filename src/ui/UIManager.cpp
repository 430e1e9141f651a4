/*
 * Keeps one window current, draws the interface in four stacked layers and polls the back key and
 * the safe area each frame. Attaching builds the layers and the popup manager, so it has to come
 * before Init, which fills the controller list from a single template. Window requests find a
 * controller in that list, hand it their arguments and let it show or hide its own window. The
 * closable stack is shared with the popup manager, which is how the back key reaches an open
 * popup.
 */
#include "ui/UIManager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "core/Entry.h"
#include "core/ITutorialManager.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "ui/Composition.h"
#include "ui/ILoadingScreen.h"
#include "ui/UIBaseController.h"
#include "ui/UIPopupManager.h"
#include "ui/UIServices.h"

// With a null buffer __cxa_demangle allocates its result with malloc, so it is copied into the
// string and then released with free. If demangling fails the raw name is returned, and freeing a
// null pointer does nothing.
std::string IUIManager::TypeName(std::type_index type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

namespace {
// An order of 0 adds no Canvas, so the safe-area panel has no sorting order of its own.
engine::Node& Layer(engine::Node& parent, const char* name, int sortingOrder) {
    engine::Node& layer = parent.CreateChild(name);
    layer.Stretch();
    if (sortingOrder > 0) layer.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
    return layer;
}
}  // namespace

// Only binds references; the layer pointers and the popup manager stay null until OnAttach.
UIManager::UIManager(const Composition& composition)
    : _composition(composition), _templates(composition.Templates()) {}

// Defined here because the header only forward-declares UIPopupManager, and destroying the
// unique_ptr needs the complete type.
UIManager::~UIManager() = default;

void UIManager::OnAttach() {
    engine::Node& node = GetNode();
    _safeAreaRect = &Layer(node, "SafeArea", 0);
    _popupContainer = &Layer(node, "Popups", POPUPS_SORTING_ORDER);
    _loadingScreenLayer = &Layer(node, "LoadingScreen", LOADSCREEN_SORTING_ORDER);
    _lockedSprite = &Layer(node, "Lock", LOCK_SORTING_ORDER);
    // Invisible but a touch target over everything: it swallows every touch while active.
    _lockedSprite->AddComponent<engine::Image>().SetColor(engine::Color::Clear());
    _lockedSprite->SetActive(false);
    // Made after the layers because it takes the popup container by reference.
    _popupManager =
        std::make_unique<UIPopupManager>(*_popupContainer, _templates, _closableStack, _composition.Popups());
    SubscribeToFrames();
}

// May be called repeatedly: an active subscription returns early, so Update is not registered
// twice.
void UIManager::SubscribeToFrames() {
    // Built before the root is up, the manager joins the frame loop at its Init.
    if (_frame.Active()) return;
    if (engine::Runtime* rt = UIServices::Runtime())
        _frame = rt->Loop().On(engine::FramePhase::Update, [this](const engine::FrameContext&) { Update(); });
}

// Only the first enabling applies the area here; later changes are picked up by Update. If there
// is no device yet, the stored area keeps its default, and Update applies the real one once a
// device reports something different.
void UIManager::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    if (engine::DeviceInfo* device = Entry::Device()) {
        _lastSafeArea = device->SafeArea();
        ApplySafeArea(_lastSafeArea);
    }
}

// A repeated call without force does no more than retry the frame subscription. With force, the
// popups and all controllers are rebuilt.
void UIManager::Init(bool force) {
    SubscribeToFrames();
    if (_initialized && !force) return;
    _popupManager->Init(force);
    // The raw controller pointers are dropped before the object that owns those components is
    // destroyed, so none is left dangling.
    _controllers.clear();
    _currentController = nullptr;
    if (engine::Node* old = _controllersObject.Get()) old->Destroy();
    _controllersObject = {};
    if (engine::Node* object = _templates.Instantiate(Composition::CONTROLLERS_TEMPLATE, *_safeAreaRect)) {
        _controllersObject = object->Ref();
        // Every feature's controllers, side by side on the one object.
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            auto* controller = dynamic_cast<UIBaseController*>(object->ComponentAt(i));
            if (!controller) continue;
            // Parent and manager are set before OnInit so that it can use them. The controller
            // joins the list only afterwards, so a lookup made inside its OnInit does not find it
            // yet.
            controller->SetParent(_safeAreaRect);
            controller->SetManager(this);
            controller->OnInit();
            // typeid of the dereferenced pointer gives the most derived class, so Controller
            // matches exact types: asking for a base class finds nothing.
            _controllers.emplace_back(std::type_index(typeid(*controller)), controller);
        }
    }
    // A camera already given through SetMainCamera is kept, also across a forced Init.
    if (!_mainCamera)
        if (engine::Scene* scene = GetNode().GetScene()) _mainCamera = &scene->GetCamera();
    _initialized = true;
}

// A linear search; if two controllers share a type, the first one in component order wins.
UIBaseController* UIManager::Controller(std::type_index type) const {
    for (const auto& [t, controller] : _controllers)
        if (t == type) return controller;
    return nullptr;
}

IWindow<>* UIManager::GetWindow(std::type_index type, const std::vector<std::any>& args) {
    UIBaseController* controller = Controller(type);
    if (!controller) {
        Entry::Log(LogErrorType::CriticalError,
                   UIServices::Format("Controller {0} does not found", {TypeName(type)}));
        return nullptr;
    }
    // The data goes in before ShowWindow, so the window opens with the new arguments. A controller
    // that is already current receives them too, without a hide and show.
    controller->SendData(args);
    if (controller == _currentController) return controller->Window();
    if (_currentController) _currentController->HideWindow();
    // Set before ShowWindow, so a Refresh or CurrentController call made during the show already
    // meets the new controller.
    _currentController = controller;
    return controller->ShowWindow();
}

// Translates the template path into the controller's type and leaves the switching to GetWindow.
IWindow<>* UIManager::GetWindowAt(std::string_view windowPath, const std::vector<std::any>& args) {
    for (const auto& [type, controller] : _controllers)
        if (controller->WindowResourcePath() == windowPath) return GetWindow(type, args);
    Entry::Log(LogErrorType::CriticalError,
               UIServices::Format("Controller of {0} does not found", {std::string(windowPath)}));
    return nullptr;
}

void UIManager::RefreshWindow(std::type_index type, const std::vector<std::any>& args) {
    UIBaseController* controller = Controller(type);
    if (!controller) {
        Entry::Log(LogErrorType::CriticalError,
                   UIServices::Format("Controller {0} does not found", {TypeName(type)}));
        return;
    }
    // Empty arguments leave the controller's earlier data in place, unlike GetWindow, which sends
    // even an empty list.
    if (!args.empty()) controller->SendData(args);
    controller->Refresh();
}

void UIManager::HideWindow(std::type_index type) {
    UIBaseController* controller = Controller(type);
    if (!controller) {
        Entry::Log(LogErrorType::CriticalError,
                   UIServices::Format("Controller {0} does not found", {TypeName(type)}));
        return;
    }
    controller->HideWindow();
}

// A plain switch, not a counter: one Lock(false) undoes any number of Lock(true) calls.
void UIManager::Lock(bool isLocked) {
    _lockedSprite->SetActive(isLocked);
}

void UIManager::Refresh() {
    if (_currentController) _currentController->Refresh();
    _popupManager->Refresh();
}

void UIManager::HideAllWindows() {
    for (const auto& [type, controller] : _controllers)
        if (controller->IsShow()) controller->HideWindow();
    if (_currentController) _currentController->HideWindow();
    // With no current controller, the next GetWindow goes through ShowWindow even for the window
    // that was just hidden.
    _currentController = nullptr;
}

void UIManager::ShowLoadscreen(std::function<void()> onComplete, const std::string& label,
                               LOADSCREEN_SHOW_MODE mode) {
    if (_loadingScreen) {
        _loadingScreen->Show(std::move(onComplete), label, mode);
        return;
    }
    // Without a curtain the callback still runs, at once, so a caller that continues its work in
    // onComplete is not left waiting.
    Entry::Log(LogErrorType::NotCriticalError, "There is no loading screen to show");
    if (onComplete) onComplete();
}

void UIManager::HideLoadscreen() {
    if (_loadingScreen) _loadingScreen->Hide();
}

void UIManager::Update() {
    HandleBackKey();
    ApplySafeAreaIfChanged();
}

// One press closes at most one closable, the top one. A missing tutorial manager blocks the key
// just as an unfinished tutorial does.
void UIManager::HandleBackKey() {
    if (!_input || !_input->BackReleasedThisFrame() || _closableStack.Empty()) return;
    ITutorialManager* tutorial = Entry::Tutorial();
    if (!tutorial || !tutorial->IsTutorialFullComplete()) return;
    if (IClosable* top = _closableStack.Peek()) top->Close();
}

void UIManager::ApplySafeAreaIfChanged() {
    engine::DeviceInfo* device = Entry::Device();
    if (!device || device->SafeArea() == _lastSafeArea) return;
    _lastSafeArea = device->SafeArea();
    ApplySafeArea(_lastSafeArea);
}

// Turns the area into anchors as fractions of the screen. On a 1080 x 1920 screen, an area at (0,
// 60) of 1080 x 1800 gives anchors from (0, 0.03125) to (1, 0.96875).
void UIManager::ApplySafeArea(const engine::ScreenRect& area) {
    engine::DeviceInfo* device = Entry::Device();
    // Zero screen sizes would divide by zero, and an empty area would collapse the panel; in both
    // cases the previous anchors stay.
    if (!device || device->ScreenWidth() <= 0 || device->ScreenHeight() <= 0) return;
    if (area.width <= 0 || area.height <= 0) return;
    const float w = static_cast<float>(device->ScreenWidth());
    const float h = static_cast<float>(device->ScreenHeight());
    _safeAreaRect->SetAnchors({area.x / w, area.y / h},
                              {(area.x + area.width) / w, (area.y + area.height) / h});
}
