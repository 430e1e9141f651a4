#pragma once
// The sound service's contract. Sounds are addressed by resource id; the record (a sound record of
// the resource database) says which clip, how loud, how long, on which channel and whether it
// loops. Switch parameters carry the new enabled state (true = on).
//
// Operations other than the two switches have do-nothing defaults, so a service that only needs
// the switches (a test double) stays small.

#include <functional>
#include <string_view>

#include "core/InvalidOperationException.h"

class ISoundManager {
  public:
    virtual ~ISoundManager() = default;

    // Once only: creates the channels. Play requests before it are ignored.
    virtual void Init() {}

    // `handler` runs once, at the end of the next replica, and is then removed by itself.
    virtual void AddOnReplicaComplete(std::function<void()> handler) { (void)handler; }
    // Always an InvalidOperationException: such handlers remove themselves.
    virtual void RemoveOnReplicaComplete() { throw InvalidOperationException(AUTO_UNSUBSCRIBE_MESSAGE); }

    // Plays an effect, music or ambience record. While a replica speaks, a sound that is not to
    // play in parallel with it is dropped, unless it may interrupt the replica.
    virtual void PlaySound(std::string_view resourceId, bool inParallelWithReplica = true,
                           bool canInterruptReplica = false) {
        (void)resourceId, (void)inParallelWithReplica, (void)canInterruptReplica;
    }
    // Plays a spoken line on the replica channel (nothing while another speaks, unless allowed to
    // interrupt it).
    virtual void PlayReplica(std::string_view sourceID, bool shouldInterruptAnotherReplica = false) {
        (void)sourceID, (void)shouldInterruptAnotherReplica;
    }
    virtual void StopReplica() {}

    // Switch the music (music and voice-line channels) on or off and store the switch
    // ("music_state"). `isOn` is the new enabled state.
    virtual void MuteMusic(bool isOn) = 0;
    // Switch the sounds (ambience and effect channels) on or off and store the switch
    // ("sounds_state").
    virtual void MuteSounds(bool isOn) = 0;

    virtual void ClearAmbient() {}
    virtual void PlayMusic(std::string_view resId) { (void)resId; }
    virtual void PlayAmbient(std::string_view resId) { (void)resId; }

    static constexpr const char* AUTO_UNSUBSCRIBE_MESSAGE =
        "This event has auto unsubscribe, so there is no sense to unsubscribe manually (you anyway can't get "
        "reference to a wrapper)";
};
