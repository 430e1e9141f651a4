/*
 * Keeps the pet moving without a per-frame update: the end of each clip picks and starts the next
 * one.
 */
#include "collection/PetAnimator.h"

#include <random>

#include "collection/VanityRig.h"
#include "core/Entry.h"

void PetAnimator::Start() {
    if (_started || !_rig) return;
    _started = true;
    PlayNext("idle");
}

void PetAnimator::PlayNext(const char* clip) {
    _rig->Play(clip, [this] {
        std::uniform_real_distribution<float> draw(0.0f, 1.0f);
        PlayNext(NextClip(draw(Entry::Random())));
    });
}
