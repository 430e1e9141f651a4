#pragma once
// What a settings button of the game screen switches.

enum class SettingsButtonType { SOUNDS = 0, MUSIC = 1, LEAVE_GAME = 2, NOTIFICATIONS = 3 };
