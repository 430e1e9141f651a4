#pragma once
// The sound service's contract (the operations the rest of the game uses so far).

class ISoundManager {
  public:
    virtual ~ISoundManager() = default;

    // Switch the music (music and voice-line channels) on or off and store the switch
    // ("music_state"). `isOn` is the new enabled state.
    virtual void MuteMusic(bool isOn) = 0;
    // Switch the sounds (ambience and effect channels) on or off and store the switch
    // ("sounds_state").
    virtual void MuteSounds(bool isOn) = 0;
};
