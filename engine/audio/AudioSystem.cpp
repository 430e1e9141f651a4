/*
 * Players are held as plain pointers and advanced by index, so that finished callbacks may create
 * or destroy players during the walk.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, const Clock& clock)
    : _backend(std::move(backend)), _clock(clock) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::Update() {
    // A callback that calls Update again is ignored.
    if (_updating) return;
    _updating = true;
    const std::size_t count = _players.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (AudioPlayer* player = _players[i]) player->Update();
    }
    _updating = false;
    std::erase(_players, nullptr);
}

void AudioSystem::Attach(FrameLoop& loop, FramePhase phase) {
    _subscription = loop.On(phase, [this](const FrameContext&) { Update(); });
}

void AudioSystem::Unregister(AudioPlayer* player) {
    auto it = std::find(_players.begin(), _players.end(), player);
    if (it == _players.end()) return;
    // Erasing now would shift later players and make the walk skip one; Update removes the nulls
    // afterwards.
    if (_updating) {
        *it = nullptr;
    } else {
        _players.erase(it);
    }
}

}  // namespace engine
