#pragma once
// The switches of the settings (LEAVE_GAME belongs to the game screen's settings).

#include <cstdint>

enum class SettingsButtonType : std::int32_t {
    SOUNDS = 0,
    MUSIC = 1,
    LEAVE_GAME = 2,
    NOTIFICATIONS = 3,
};
