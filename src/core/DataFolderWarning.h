#pragma once
// The popup that tells the player the game cannot save to its data folder (a full disk, a folder
// it may not write): the game goes on from the network and memory. Drawn above the loading
// screen, since a sign-in or a bundle download behind it can meet the fault. Callers report each
// fault once.

namespace DataFolderWarning {

inline constexpr const char* TITLE_KEY = "warning";
inline constexpr const char* MESSAGE_KEY = "data_folder_not_writable";

// Shows the warning (nothing without a popup layer).
void Show();

}  // namespace DataFolderWarning
