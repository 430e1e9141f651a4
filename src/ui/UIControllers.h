#pragma once
// The window layer's templates in one call: the controllers template that the window manager
// instantiates (UIManager::CONTROLLERS_TEMPLATE, carrying one controller per window: the splash
// screen's, then the main screen's when the estate has registered MAIN_SCREEN_CONTROLLERS) and
// the templates of their windows.
//
// The main screen belongs to the estate; what stands below it reaches its window by path
// (IUIManager::GetWindowAt(MAIN_SCREEN_WINDOW, args)), and a controllers template of a higher floor
// takes its controller by instantiating MAIN_SCREEN_CONTROLLERS as a child (the window manager
// collects the controllers of the template's object and of its direct children).

namespace engine {
class Node;
class TemplateRegistry;
}  // namespace engine

namespace UIControllers {

inline constexpr const char* MAIN_SCREEN_WINDOW = "Prefabs/UI/Screens/UIMainScreen";
inline constexpr const char* MAIN_SCREEN_CONTROLLERS = "Prefabs/UI/Controllers/MainScreen";
// The league screen, a window of the progression feature that the main screen opens by its path.
inline constexpr const char* LEAGUE_SCREEN_WINDOW = "Prefabs/UI/Screens/UILeagueScreen";
// The argument of a main screen request that starts the next match at once.
inline constexpr const char* INSTANT_GAME = "instant_game";

void Register(engine::TemplateRegistry& registry);
// Adds the main screen's controller under `root` when its template is registered.
void AddMainScreenController(const engine::TemplateRegistry& registry, engine::Node& root);

}  // namespace UIControllers
