#pragma once
// The pop where a tap missed ("miss_effect"): it appears at scale 0, grows to 1 over `delay`,
// shakes its scale for `duration` with strength `force` (vibrato 10, randomness 90, fading), then
// fades its image out and shrinks to 0 over FADE_TIME. It plays by itself from the first frame;
// the effects service removes it after the effect's duration. The motion dies with it.

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class UIMissEffect : public engine::Component {
  public:
    static constexpr double FADE_TIME = 0.3;

    float force = 0.35f;
    float duration = 0.35f;
    float delay = 0.2f;

    ~UIMissEffect() override;
    void OnAttach() override;

  private:
    engine::Sequence _sequence;
};
