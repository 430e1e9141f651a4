#pragma once
// The audio service of the engine: one backend, the frame clock, and the players made on them.
// Update() advances every player once per frame (Attach() subscribes it to a frame loop phase).
// A player created during an update is first advanced in the next one; a player destroyed during
// an update (from a finished callback) is not advanced again. Players should be destroyed before
// the system; one still alive when the system goes (a player held by a scene that outlives the
// audio) is silenced and cut loose: it releases its voice while the backend is still there, plays
// nothing from then on, and its own destruction later touches nothing of the system.
//
//   AudioSystem audio(std::make_unique<NullAudioBackend>(), runtime.GetClock());
//   audio.Attach(runtime.Loop());
//   auto player = audio.CreatePlayer();

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"

namespace engine {

class AudioSystem {
  public:
    AudioSystem(std::unique_ptr<AudioBackend> backend, const Clock& clock);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& Backend() { return *_backend; }
    const Clock& GetClock() const { return _clock; }

    std::unique_ptr<AudioPlayer> CreatePlayer() { return std::make_unique<AudioPlayer>(*this); }

    // Advances the players from the clock's current frame.
    void Update();
    // Calls Update once per frame in `phase` until the system is destroyed or Detach() is called.
    void Attach(FrameLoop& loop, FramePhase phase = FramePhase::Update);
    void Detach() { _subscription.Reset(); }

  private:
    friend class AudioPlayer;
    void Register(AudioPlayer* player) { _players.push_back(player); }
    void Unregister(AudioPlayer* player);

    std::unique_ptr<AudioBackend> _backend;
    const Clock& _clock;
    std::vector<AudioPlayer*> _players;  // null where a player left during an update
    bool _updating = false;
    FrameSubscription _subscription;
};

}  // namespace engine
