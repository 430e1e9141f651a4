/*
 * Runs one channel through its cycle of free, waiting, sounding and free again. Play only prepares
 * the player and sets the due time; Update starts the clip and ends it, and Stop returns the
 * channel to the free state.
 */
#include "sound/SoundSource.h"

#include <algorithm>

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "engine/log/PlatformLog.h"

SoundSource::SoundSource(std::string name, std::unique_ptr<engine::AudioPlayer> player,
                         const engine::Clock& clock)
    : source(std::move(player)), _name(std::move(name)), _clock(clock) {}

void SoundSource::Play(int id, std::shared_ptr<const SoundResourceData> record) {
    if (!record) return;
    IResourceManager* resources = Entry::Resources();
    auto clip = resources ? resources->GetResource<engine::AudioClip>(*record) : nullptr;
    // The clip is looked up before anything changes, so a missing one leaves the current sound
    // playing.
    if (!clip) {
        Entry::Log(LogErrorType::Info, "Can't find clip " + record->Id);
        return;
    }
    if (!IsFree) {
        OnCompletePlay.Invoke();
        engine::PlatformLog::Info(_name + ":kill");
    }
    Id = id;
    data = std::move(record);
    Position = data->Position;
    source->SetClip(clip);
    duration = data->Duration > 0 ? data->Duration : clip->Duration();
    source->SetLoop(data->PlayMode == SoundPlaymode::Loop);
    startTimestamp = Now() + std::max(0.0f, data->Offset);
    source->SetVolume(std::min(data->Volume, SourceMaxVolume));
    IsFree = false;
    _started = false;
}

void SoundSource::Stop() {
    if (IsFree) return;
    startTimestamp = 0;
    source->Stop();
    source->SetVolume(std::min(1.0f, SourceMaxVolume));
    source->SetClip(nullptr);
    IsFree = true;
    _started = false;
    // Raised last, when the channel is already free, so a handler can call Play without triggering
    // a second completion.
    OnCompletePlay.Invoke();
}

void SoundSource::Update() {
    if (IsFree) return;
    const double now = Now();
    // Durations come in single precision: compare the elapsed time at that precision too.
    const bool over =
        now >= startTimestamp && static_cast<float>(now - startTimestamp) >= static_cast<float>(duration);
    // The end is tested before the start: a 0.1 second sound due at 10.0 and first updated at 10.2
    // is stopped without being heard, raising OnCompletePlay but not OnStartPlay.
    if (!source->Loop() && over) {
        Stop();
        return;
    }
    if (!_started && now >= startTimestamp) {
        _started = true;
        source->Play();
        // The frame may have begun after the due time: the clip goes on from where it should be.
        if (now > startTimestamp) source->SetTime(now - startTimestamp);
        OnStartPlay.Invoke();
    }
}
