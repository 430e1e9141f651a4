#pragma once
// A simulated local player for automation and reviews. It follows a running tutorial first: when a
// step view shows its button it taps it, when a tutorial element has lifted its control (a button,
// a vanity object of the map) it taps that control; a stage that lifts nothing to tap (the pictures
// of the first match, a text over the match) is played through as a match. Otherwise, once a match
// runs it taps a difference area that is not found yet, through the real input path (a press and a
// release at the area's screen position), after a human-like pause; now and then it taps a copy
// where there is no difference instead, and now and then (ZOOM_RATE, not during a tutorial) it
// turns the wheel over the difference it is about to tap to zoom in, and back out over the copy
// when the next difference lies out of view. It pays the miss penalty when asked, buys off the wait
// between matches when it has the coins, closes any other popup (a reward hand-out, a notice) as
// the back key does, and presses Play on the main screen whenever no match runs, so it plays
// match after match. While a tutorial runs it leaves unknown popups and the Play button to the
// tutorial.
//
// On every stage that appears it first tries the back key once, as an impatient player would; the
// tutorial must not let that out of the stage (nothing closes, the first match is not left).
//
// Never stuck: while a tutorial runs, a stretch of STUCK_AFTER seconds of real time in which it
// found nothing to tap and the tutorial did not move (no stage started or ended) is logged as a
// critical error naming the tutorial and the stage, and Stuck() turns true (the client then stops
// the run with a failure). Every stage that starts and ends is logged ("Tutorial stage {0}
// started", "... ended").
//
// Pauses are drawn from a normal distribution around `pace` seconds of real time (spread a third
// of it, never below MIN_PAUSE); each tap is a misclick with probability `missRate`. Draws come
// from its own generator, seeded by the caller. Main thread; it acts in the frame's Update phase.

#include <random>

#include "core/TutorialStageType.h"
#include "core/TutorialType.h"
#include "engine/event/Event.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Math.h"

namespace engine {
class InputSystem;
class Node;
class Runtime;
}  // namespace engine
class ITutorialManager;

class Autoplay {
  public:
    static constexpr double MIN_PAUSE = 0.4;
    static constexpr double POPUP_PAUSE = 1.0;
    static constexpr double STUCK_AFTER = 45.0;
    static constexpr double ZOOM_RATE = 0.15;

    Autoplay(engine::Runtime& runtime, engine::InputSystem& input, double pace, double missRate,
             std::uint32_t seed);

    int Taps() const { return _taps; }
    int Misses() const { return _misses; }
    bool Stuck() const { return _stuck; }

  private:
    void OnFrame(const engine::FrameContext& frame);
    bool Act();
    // Taps what the running tutorial offers; true when it found something (tapped, or waiting for
    // it to become tappable).
    bool ActOnTutorial(ITutorialManager& tutorial);
    engine::Node* TutorialTarget(ITutorialManager& tutorial);
    void WatchTutorial();
    void TapNode(engine::Node& node);
    void TapReference(engine::Vec2 reference);
    double DrawPause();

    engine::InputSystem& _input;
    double _pace;
    double _missRate;
    std::mt19937 _random;
    double _nextAction = 0;
    double _now = 0;
    int _taps = 0;
    int _misses = 0;
    // Results left so far: every second one the player closes (back to the main screen) instead
    // of playing on.
    int _results = 0;
    double _lastProgress = 0;
    bool _stuck = false;
    ITutorialManager* _watched = nullptr;
    bool _seenActive = false;
    TutorialType _seenTutorial = TutorialType::None;
    TutorialStageType _seenStage = TutorialStageType::None;
    TutorialStageType _shownStage = TutorialStageType::None;  // the stage that appeared last
    TutorialStageType _backTriedAt = TutorialStageType::None;
    engine::Event<TutorialStageType>::Subscription _stageStarted, _stageEnded;
    engine::FrameSubscription _frame;
};
