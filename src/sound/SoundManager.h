#pragma once
// The sound service: a pool of effect channels and one channel each for music, ambience and
// spoken lines ("replicas"), over the engine's audio players, advanced once per frame on the game
// clock.
//
// - Channel choice: Ambient and Music records play on their channels, SFX on the first free effect
//   channel or, when all are busy, on the one with the smallest play id (started longest ago);
//   Replica records only through PlayReplica.
// - While a replica speaks, a sound that is not to play in parallel with it is dropped, unless it
//   may interrupt it (the replica is stopped first).
// - Ducking: when a replica starts, the effect channels are capped at REPLICA_DUCKING_VOLUME; when
//   it completes, the caps go back to 1 (current volumes are not raised) and the handlers added
//   through AddOnReplicaComplete run once.
// - Switches: sounds off mutes the effect and ambient channels, music off the music and replica
//   channels; muted channels go on playing silently. Each switch is stored in the device settings
//   ("sounds_state", "music_state": 1 on, 0 off).
// - Before Init every play request is ignored without a message.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ISoundManager.h"
#include "data/SoundResourceData.h"
#include "engine/loop/FrameLoop.h"
#include "sound/SoundSource.h"

namespace engine {
class Runtime;
class AudioSystem;
}  // namespace engine

class SoundManager : public ISoundManager {
  public:
    static constexpr int DEFAULT_SOUND_SOURCES_COUNT = 20;
    static constexpr float REPLICA_DUCKING_VOLUME = 0.25f;
    static constexpr const char* SOUNDS_STATE_KEY = "sounds_state";
    static constexpr const char* MUSIC_STATE_KEY = "music_state";

    // `runtime` and `audio` must outlive the manager.
    SoundManager(engine::Runtime& runtime, engine::AudioSystem& audio,
                 int soundSourcesCount = DEFAULT_SOUND_SOURCES_COUNT);
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Number of effect channels Init creates.
    int SoundSourcesCount;

    void Init() override;
    bool IsInited() const { return isInited; }

    void AddOnReplicaComplete(std::function<void()> handler) override;
    void PlaySound(std::string_view resourceId, bool inParallelWithReplica = true,
                   bool canInterruptReplica = false) override;
    // Plays a record (the channel follows its SoundType).
    void PlaySound(std::shared_ptr<const SoundResourceData> data, bool inParallelWithReplica,
                   bool canInterruptReplica);
    void PlayReplica(std::string_view sourceID, bool shouldInterruptAnotherReplica = false) override;
    void StopReplica() override;
    void MuteMusic(bool isOn) override;
    void MuteSounds(bool isOn) override;
    void ClearAmbient() override;
    void PlayMusic(std::string_view resId) override;
    void PlayAmbient(std::string_view resId) override;

    // Destroys the effect channels, the music channel and the ambient channel.
    void Clear();

    const std::vector<std::unique_ptr<SoundSource>>& SoundSources() const { return soundSources; }
    SoundSource* MusicSource() const { return musicSoundSource.get(); }
    SoundSource* AmbientSource() const { return ambientSoundSource.get(); }
    SoundSource* ReplicaSource() const { return replicaSoundSource.get(); }
    // The next play id.
    int NextPlayId() const { return idCount; }

  private:
    std::unique_ptr<SoundSource> MakeSource(std::string name, bool musicChannel);
    SoundSource* EffectChannel();
    bool ReplicaBusy() const { return replicaSoundSource && !replicaSoundSource->IsFree; }
    void Update();
    void OnReplicaStarted();
    void OnReplicaCompleted();

    engine::Runtime& _runtime;
    engine::AudioSystem& _audio;
    std::vector<std::unique_ptr<SoundSource>> soundSources;
    std::unique_ptr<SoundSource> musicSoundSource;
    std::unique_ptr<SoundSource> ambientSoundSource;
    std::unique_ptr<SoundSource> replicaSoundSource;
    int idCount = 0;
    bool isInited = false;
    bool _soundsOn = true;
    bool _musicOn = true;
    std::vector<std::function<void()>> _onReplicaComplete;
    engine::Event<>::Subscription _replicaStart;
    engine::Event<>::Subscription _replicaComplete;
    engine::FrameSubscription _update;
};
