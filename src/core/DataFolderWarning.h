#pragma once
// The popup that tells the player the game cannot save to its data folder (a full disk, a folder
// it may not write): the game goes on from the network and memory. Callers report each fault
// once.
//
// Shown at once when the game is loaded. A fault met while loading (a sign-in, a bundle download
// behind the curtain) is shown once the game is loaded: the end of the loading closes every popup,
// and the player would never read one shown before it. Several reports while loading give one
// popup.

namespace DataFolderWarning {

inline constexpr const char* TITLE_KEY = "warning";
inline constexpr const char* MESSAGE_KEY = "data_folder_not_writable";

// Shows the warning, now or once the game is loaded (nothing without a popup layer).
void Show();

}  // namespace DataFolderWarning
