#pragma once
// The pointing hand's animation: one animation asset with the clips "tap" and "idle", keyed on the
// hand's parts (its child nodes "Pointer" and "Ring"; the asset keys nothing else, so the hand's own
// node keeps the scale it was given). When the hand first runs it plays "tap" once, then "idle" twice; every
// REPEAT_TIME seconds of real time after that (endlessly) it clears the animation and plays the
// same again. The animation and the timer die with the hand. Without an asset (missing content) the
// hand stands still.

#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/scene/NodeParts.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"

class HandBehvaiour : public engine::Component {
  public:
    // The single-precision value just above 3.28 (3.2800002098...), not 3.28 itself.
    static constexpr float REPEAT_TIME = 3.2800002f;
    static constexpr const char* ANIMATION_ID = "tutorial_hand_animation";

    HandBehvaiour();
    ~HandBehvaiour() override;

    // An asset given directly (tests, tools); otherwise the text resource ANIMATION_ID is loaded
    // when the hand first runs.
    void SetAsset(std::shared_ptr<const engine::AnimationAsset> asset);
    engine::AnimationState* State() const { return _state.get(); }
    // How many times the sequence "tap", "idle", "idle" has been started.
    int Plays() const { return _plays; }

  protected:
    void OnEnable() override;

  private:
    void Play();

    std::shared_ptr<const engine::AnimationAsset> _asset;
    std::unique_ptr<engine::NodeParts> _parts;
    std::unique_ptr<engine::AnimationState> _state;
    std::unique_ptr<engine::RoutineHost> _host;
    engine::TimerHandle _repeat;
    bool _started = false;
    int _plays = 0;
};
