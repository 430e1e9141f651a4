#pragma once
// The device-local switches, stored in the device's key-value settings as 1 (on) or 0 (off). Reading
// a missing key gives off; setting a switch writes its key at once. Without device settings
// (Entry::Prefs() unset) every switch reads off and setting one does nothing.

#include <string_view>

class PlayerSettings {
  public:
    static constexpr std::string_view SOUNDS_KEY = "sounds_state";
    static constexpr std::string_view MUSIC_KEY = "music_state";
    static constexpr std::string_view NOTIFICATIONS_KEY = "notifications_state";

    bool IsSoundsEnabled() const;
    void SetIsSoundsEnabled(bool enabled);
    bool IsMusicEnabled() const;
    void SetIsMusicEnabled(bool enabled);
    bool IsNotificationsEnabled() const;
    void SetIsNotificationsEnabled(bool enabled);
};
