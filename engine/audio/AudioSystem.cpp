/*
 * Holds plain pointers to the players, which add and remove themselves, and advances them once per
 * frame. While an update runs, a leaving player's slot is set to null and swept out afterwards, so
 * the walk keeps its place.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include "engine/log/PlatformLog.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, const Clock& clock)
    : _backend(std::move(backend)), _clock(clock) {}

AudioSystem::~AudioSystem() {
    _subscription.Reset();
    std::erase(_players, nullptr);
    if (_players.empty()) return;
    PlatformLog::Warning("Audio system destroyed with " + std::to_string(_players.size()) +
                         " player(s) still alive; they are silenced");
    // The players let go of their voices now, while the backend that made them still exists.
    for (AudioPlayer* player : _players) player->Orphan();
    _players.clear();
}

void AudioSystem::Update() {
    if (_updating) return;
    _updating = true;
    // The count is fixed first, so players added by a callback wait for the next update. Indexing
    // is needed because such an addition may reallocate the vector.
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
    if (_updating) {
        *it = nullptr;
    } else {
        _players.erase(it);
    }
}

}  // namespace engine
