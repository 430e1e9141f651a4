/*
 * Forwards each switch to one of two shared helpers that look up the device settings anew on every
 * call, so the class holds no state of its own.
 */
#include "data/PlayerSettings.h"

#include "core/Entry.h"
#include "engine/settings/KeyValueSettings.h"

namespace {
// Just a stored 1 counts as on: a missing key reads as the default 0, and another number, such as
// 2, is off as well.
bool Get(std::string_view key) {
    const auto* prefs = Entry::Prefs();
    return prefs && prefs->GetInt(key, 0) == 1;
}

void Set(std::string_view key, bool enabled) {
    auto* prefs = Entry::Prefs();
    if (!prefs) return;
    prefs->SetInt(key, enabled ? 1 : 0);
    prefs->Save();
}
}  // namespace

bool PlayerSettings::IsSoundsEnabled() const {
    return Get(SOUNDS_KEY);
}
void PlayerSettings::SetIsSoundsEnabled(bool enabled) {
    Set(SOUNDS_KEY, enabled);
}
bool PlayerSettings::IsMusicEnabled() const {
    return Get(MUSIC_KEY);
}
void PlayerSettings::SetIsMusicEnabled(bool enabled) {
    Set(MUSIC_KEY, enabled);
}
bool PlayerSettings::IsNotificationsEnabled() const {
    return Get(NOTIFICATIONS_KEY);
}
void PlayerSettings::SetIsNotificationsEnabled(bool enabled) {
    Set(NOTIFICATIONS_KEY, enabled);
}
