#pragma once
// A simulated local player for automation and reviews: once a match runs it taps a difference
// area that is not found yet, through the real input path (a press and a release at the area's
// screen position), after a human-like pause; now and then it taps a copy where there is no
// difference instead. It pays the miss penalty when asked, buys off the wait between matches when
// it has the coins, closes any other popup (a reward hand-out, a notice) as the back key does, and
// presses Play on the main screen whenever no match runs, so it plays match after match.
//
// Pauses are drawn from a normal distribution around `pace` seconds of real time (spread a third
// of it, never below MIN_PAUSE); each tap is a misclick with probability `missRate`. Draws come
// from its own generator, seeded by the caller. Main thread; it acts in the frame's Update phase.

#include <random>

#include "engine/loop/FrameLoop.h"
#include "engine/math/Math.h"

namespace engine {
class InputSystem;
class Node;
class Runtime;
}  // namespace engine

class Autoplay {
  public:
    static constexpr double MIN_PAUSE = 0.4;
    static constexpr double POPUP_PAUSE = 1.0;

    Autoplay(engine::Runtime& runtime, engine::InputSystem& input, double pace, double missRate,
             std::uint32_t seed);

    int Taps() const { return _taps; }
    int Misses() const { return _misses; }

  private:
    void OnFrame(const engine::FrameContext& frame);
    bool Act();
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
    engine::FrameSubscription _frame;
};
