#pragma once
// Paths and arguments by which the windows of one feature are reached from below it.
//
// The main screen belongs to the estate; what stands below it reaches its window by path
// (IUIManager::GetWindowAt(MAIN_SCREEN_WINDOW, args)).

namespace UIControllers {

inline constexpr const char* MAIN_SCREEN_WINDOW = "Prefabs/UI/Screens/UIMainScreen";
// The league screen, a window of the progression feature that the main screen opens by its path.
inline constexpr const char* LEAGUE_SCREEN_WINDOW = "Prefabs/UI/Screens/UILeagueScreen";
// The argument of a main screen request that starts the next match at once.
inline constexpr const char* INSTANT_GAME = "instant_game";

}  // namespace UIControllers
