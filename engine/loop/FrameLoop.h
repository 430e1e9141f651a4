#pragma once
// The frame loop. One frame samples the clock and then runs the phases in this fixed order:
//
//   MainThread  actions posted from other threads (MainThreadQueue)
//   Input       pointer and key events
//   Network     polling of HTTP exchanges
//   Update      per-frame updates of services and screens
//   Routines    cooperative routines and timers
//   Tweens      tweens
//   LateUpdate  layout and anything that must see this frame's changes
//   Render      drawing
//   EndOfFrame  routines waiting for the end of the frame
//
// Within a phase, handlers run in the order they were added. A handler added during a frame first
// runs in the next frame; a handler removed during a frame does not run again, even later in the
// same frame. A handler that throws is logged and the frame goes on.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/loop/MainThreadQueue.h"

namespace engine {

enum class FramePhase {
    MainThread,
    Input,
    Network,
    Update,
    Routines,
    Tweens,
    LateUpdate,
    Render,
    EndOfFrame
};
inline constexpr int kFramePhaseCount = 9;

class FrameLoop;

// Removes its handler when destroyed or reset.
class FrameSubscription {
  public:
    FrameSubscription() = default;
    FrameSubscription(FrameSubscription&& other) noexcept;
    FrameSubscription& operator=(FrameSubscription&& other) noexcept;
    ~FrameSubscription() { Reset(); }
    void Reset();
    bool Active() const;

  private:
    friend class FrameLoop;
    std::weak_ptr<bool> _alive;
};

class FrameLoop {
  public:
    using Handler = std::function<void(const FrameContext&)>;

    explicit FrameLoop(Clock& clock);

    Clock& GetClock() const { return _clock; }
    MainThreadQueue& Queue() { return _queue; }

    [[nodiscard]] FrameSubscription On(FramePhase phase, Handler handler);

    // Runs one frame.
    void RunFrame();

    // Runs frames until Quit() is called, `maxFrames` frames have run (0: no limit) or `keepGoing`
    // returns false. Between frames it lets the time source sleep to the target frame rate.
    void Run(std::uint64_t maxFrames = 0, const std::function<bool()>& keepGoing = {});

    void Quit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    int TargetFrameRate() const { return _targetFrameRate; }
    // 0 or less: no pacing.
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    bool InFrame() const { return _inFrame; }

  private:
    struct Entry {
        std::shared_ptr<bool> alive;
        Handler handler;
    };

    Clock& _clock;
    MainThreadQueue _queue;
    std::vector<Entry> _phases[kFramePhaseCount];
    int _targetFrameRate = 60;
    bool _quit = false;
    bool _inFrame = false;
};

}  // namespace engine
