/*
 * Each request runs through the same steps: look up the record, settle conflicts with a speaking
 * replica, choose a channel and hand it the next play id. The id overloads and the music and
 * ambient calls all end in the record overload of PlaySound, while PlayReplica goes straight to
 * its own channel. Channels exist only after Init, but the mute flags can be set earlier and are
 * applied as channels are made. The replica channel's start and completion events drive the
 * ducking and the one-time handlers.
 */
#include "sound/SoundManager.h"

#include <algorithm>

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/KeyValueSettings.h"

namespace {
const char* TypeName(SoundType type) {
    switch (type) {
        case SoundType::SFX:
            return "SFX";
        case SoundType::Music:
            return "Music";
        case SoundType::Ambient:
            return "Ambient";
        case SoundType::Replica:
            return "Replica";
    }
    return "Unknown";
}
}  // namespace

SoundManager::SoundManager(engine::Runtime& runtime, engine::AudioSystem& audio, int soundSourcesCount)
    : SoundSourcesCount(soundSourcesCount), _runtime(runtime), _audio(audio) {
    // The callback captures this, so the subscription is kept as a member and ends with the
    // manager. Frames before Init are harmless: the pool is empty and the single channels are
    // null.
    _update =
        runtime.Loop().On(engine::FramePhase::Update, [this](const engine::FrameContext&) { Update(); });
}

// The replica subscriptions go before the channel whose events they listen to, so tearing down the
// channels cannot call back into the manager.
SoundManager::~SoundManager() {
    // Channels first: their players belong to the audio system.
    _replicaStart.Reset();
    _replicaComplete.Reset();
    soundSources.clear();
    musicSoundSource.reset();
    ambientSoundSource.reset();
    replicaSoundSource.reset();
}

// Reads the current switches, so a channel created after MuteMusic or MuteSounds starts in the
// right state.
std::unique_ptr<SoundSource> SoundManager::MakeSource(std::string name, bool musicChannel) {
    auto channel = std::make_unique<SoundSource>(std::move(name), _audio.CreatePlayer(), _runtime.GetClock());
    channel->SetMute(musicChannel ? !_musicOn : !_soundsOn);
    return channel;
}

void SoundManager::Init() {
    // A second call would append another set of effect channels to the pool.
    if (isInited) return;
    for (int i = 0; i < SoundSourcesCount; ++i)
        soundSources.push_back(MakeSource("SoundSource" + std::to_string(i), false));
    musicSoundSource = MakeSource("MusicSoundSource", true);
    ambientSoundSource = MakeSource("AmbientSoundSource", false);
    replicaSoundSource = MakeSource("ReplicaSoundSource", true);
    _replicaStart = replicaSoundSource->OnStartPlay.Subscribe([this] { OnReplicaStarted(); });
    _replicaComplete = replicaSoundSource->OnCompletePlay.Subscribe([this] { OnReplicaCompleted(); });
    isInited = true;
}

void SoundManager::Update() {
    for (auto& channel : soundSources) channel->Update();
    for (SoundSource* channel : {musicSoundSource.get(), ambientSoundSource.get(), replicaSoundSource.get()})
        if (channel) channel->Update();
}

// The cap covers sounds started during the replica, and the min lowers those already playing
// without raising quieter ones: 1 becomes 0.25, 0.1 stays 0.1.
void SoundManager::OnReplicaStarted() {
    for (auto& channel : soundSources) {
        channel->SourceMaxVolume = REPLICA_DUCKING_VOLUME;
        channel->SetVolume(std::min(channel->Volume(), REPLICA_DUCKING_VOLUME));
    }
}

// Also runs when a replica is stopped or replaced, since both raise the completion event. The caps
// are lifted before the handlers run, so a sound started by a handler is not ducked.
void SoundManager::OnReplicaCompleted() {
    for (auto& channel : soundSources) channel->SourceMaxVolume = 1;
    // The list is moved out first because a handler may add another one; that one waits for the
    // next completion instead of changing the vector being looped over.
    auto handlers = std::move(_onReplicaComplete);
    _onReplicaComplete.clear();
    for (auto& handler : handlers)
        if (handler) handler();
}

void SoundManager::AddOnReplicaComplete(std::function<void()> handler) {
    _onReplicaComplete.push_back(std::move(handler));
}

void SoundManager::PlaySound(std::string_view resourceId, bool inParallelWithReplica,
                             bool canInterruptReplica) {
    if (!isInited) return;
    IResourceManager* resources = Entry::Resources();
    auto data = resources ? resources->GetBaseResource<SoundResourceData>(resourceId, false) : nullptr;
    if (!data) {
        engine::PlatformLog::Warning("Can't find data " + std::string(resourceId));
        return;
    }
    PlaySound(std::move(data), inParallelWithReplica, canInterruptReplica);
}

void SoundManager::PlaySound(std::shared_ptr<const SoundResourceData> data, bool inParallelWithReplica,
                             bool canInterruptReplica) {
    if (!data || !isInited) return;
    if (ReplicaBusy() && !inParallelWithReplica) {
        if (!canInterruptReplica) return;
        // Stopping raises completion at once, so the handlers run before a channel is chosen below
        // and may themselves occupy one.
        StopReplica();
    }
    SoundSource* channel = nullptr;
    switch (data->SoundType) {
        case SoundType::Ambient:
            channel = ambientSoundSource.get();
            break;
        case SoundType::Music:
            channel = musicSoundSource.get();
            break;
        case SoundType::SFX:
            channel = EffectChannel();
            break;
        // Leaves the channel null, so a replica record passed here ends in the warning below.
        case SoundType::Replica:
            break;
    }
    if (!channel) {
        Entry::LogFormat(LogErrorType::Warning, "Can't find free sound source type {0} for sound with id {1}",
                         {TypeName(data->SoundType), data->Id});
        return;
    }
    // Ids rise by one per started play across all channels, replicas included; dropped requests
    // use none.
    channel->Play(idCount++, std::move(data));
}

// With every channel busy on ids 7, 4 and 9, the one with 4 is returned and its sound is replaced.
// Null is returned only for an empty pool.
SoundSource* SoundManager::EffectChannel() {
    SoundSource* oldest = nullptr;
    for (auto& channel : soundSources) {
        if (channel->IsFree) return channel.get();
        if (!oldest || channel->Id < oldest->Id) oldest = channel.get();
    }
    return oldest;
}

// The record's SoundType is not checked, and an unknown id is dropped without a message from here.
void SoundManager::PlayReplica(std::string_view sourceID, bool shouldInterruptAnotherReplica) {
    if (!isInited || (ReplicaBusy() && !shouldInterruptAnotherReplica)) return;
    IResourceManager* resources = Entry::Resources();
    auto data = resources ? resources->GetBaseResource<SoundResourceData>(sourceID, true) : nullptr;
    if (!data) return;
    replicaSoundSource->Play(idCount++, std::move(data));
}

void SoundManager::StopReplica() {
    if (replicaSoundSource) replicaSoundSource->Stop();
}

void SoundManager::ClearAmbient() {
    if (isInited && ambientSoundSource) ambientSoundSource->Stop();
}

void SoundManager::PlayMusic(std::string_view resId) {
    if (!isInited) return;
    IResourceManager* resources = Entry::Resources();
    auto data = resources ? resources->GetBaseResource<SoundResourceData>(resId, false) : nullptr;
    if (!data) {
        Entry::LogFormat(LogErrorType::NotCriticalError, "Can't find sound resource with id = {0}",
                         {std::string(resId)});
        return;
    }
    // Passing true lets the sound play alongside a replica. The channel follows the record's type,
    // which is why PlayAmbient can forward here.
    PlaySound(std::move(data), true, false);
}

void SoundManager::PlayAmbient(std::string_view resId) {
    PlayMusic(resId);
}

void SoundManager::MuteSounds(bool isOn) {
    _soundsOn = isOn;
    for (auto& channel : soundSources) channel->SetMute(!isOn);
    if (ambientSoundSource) ambientSoundSource->SetMute(!isOn);
    if (engine::KeyValueSettings* prefs = Entry::Prefs()) prefs->SetInt(SOUNDS_STATE_KEY, isOn ? 1 : 0);
}

void SoundManager::MuteMusic(bool isOn) {
    _musicOn = isOn;
    for (SoundSource* channel : {musicSoundSource.get(), replicaSoundSource.get()})
        if (channel) channel->SetMute(!isOn);
    if (engine::KeyValueSettings* prefs = Entry::Prefs()) prefs->SetInt(MUSIC_STATE_KEY, isOn ? 1 : 0);
}

// The replica channel and its subscriptions stay. Loops over the emptied pool do nothing, and the
// null checks elsewhere cover the other two channels.
void SoundManager::Clear() {
    soundSources.clear();
    musicSoundSource.reset();
    ambientSoundSource.reset();
}
