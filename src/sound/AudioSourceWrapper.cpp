/*
 * Silences a player by the stored music switch, read just once, when the component is attached.
 */
#include "sound/AudioSourceWrapper.h"

#include "core/Entry.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/settings/KeyValueSettings.h"
#include "sound/SoundManager.h"

void AudioSourceWrapper::OnAttach() {
    if (!_player) return;
    engine::KeyValueSettings* prefs = Entry::Prefs();
    // Missing settings count as on.
    const bool musicOn = !prefs || prefs->GetInt(SoundManager::MUSIC_STATE_KEY, 1) != 0;
    if (!musicOn) _player->SetVolume(0);
}
