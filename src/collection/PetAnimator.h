#pragma once
// The pet's look comes alive: it plays "idle" once, and whenever a clip ends draws a number in
// [0, 1) from the game's random generator: "action" (a hop) from 0.75 on, otherwise "idle" again.
// Sits on the pet's node next to its VanityRig; Start() begins (once).

#include "engine/scene/Component.h"

class VanityRig;

class PetAnimator : public engine::Component {
  public:
    static constexpr float ACTION_CHANCE_FROM = 0.75f;

    void Setup(VanityRig* rig) { _rig = rig; }
    void Start();
    // The clip to follow one that ended, for a draw in [0, 1).
    static const char* NextClip(float draw) { return draw >= ACTION_CHANCE_FROM ? "action" : "idle"; }

  private:
    void PlayNext(const char* clip);
    VanityRig* _rig = nullptr;
    bool _started = false;
};
