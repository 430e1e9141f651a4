/*
 * Keeps one handler list per phase and walks the lists in order for each frame. Each entry shares
 * a flag with its subscription, which holds it weakly and so may outlive the loop. Ending a
 * subscription only clears the flag; the loop skips such entries and erases them at the end of
 * their phase.
 */
#include "engine/loop/FrameLoop.h"

#include <exception>
#include <string>

#include "engine/log/PlatformLog.h"

namespace engine {

// Moving empties the source's pointer, so its destructor does not end the handler.
FrameSubscription::FrameSubscription(FrameSubscription&& other) noexcept : _alive(std::move(other._alive)) {}

FrameSubscription& FrameSubscription::operator=(FrameSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        _alive = std::move(other._alive);
    }
    return *this;
}

void FrameSubscription::Reset() {
    // The list is left alone here because a handler may end its own subscription while the list is
    // being walked.
    if (auto alive = _alive.lock()) *alive = false;
    _alive.reset();
}

bool FrameSubscription::Active() const {
    auto alive = _alive.lock();
    return alive && *alive;
}

FrameLoop::FrameLoop(Clock& clock) : _clock(clock) {}

FrameSubscription FrameLoop::On(FramePhase phase, Handler handler) {
    auto alive = std::make_shared<bool>(true);
    _phases[static_cast<int>(phase)].push_back({alive, std::move(handler)});
    FrameSubscription sub;
    sub._alive = alive;
    return sub;
}

void FrameLoop::RunFrame() {
    _clock.Sample();
    _inFrame = true;
    const FrameContext& ctx = _clock.Frame();
    for (auto& list : _phases) {
        // The main-thread queue is drained first, before the phase's own handlers.
        if (&list == &_phases[0]) _queue.Drain();
        // Handlers added during this frame are appended and not reached by this count.
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!*list[i].alive) continue;
            Handler handler = list[i].handler;  // the list may grow while it runs
            try {
                handler(ctx);
            } catch (const std::exception& e) {
                PlatformLog::Error(std::string("Frame handler failed: ") + e.what());
            } catch (...) {
                PlatformLog::Error("Frame handler failed with an unknown exception");
            }
        }
        // Erasing waits until the walk is over, since it shifts the entries and would upset the
        // index.
        std::erase_if(list, [](const Entry& e) { return !*e.alive; });
    }
    _inFrame = false;
}

void FrameLoop::Run(std::uint64_t maxFrames, const std::function<bool()>& keepGoing) {
    std::uint64_t ran = 0;
    _clock.Rebase();
    // The quit flag is not cleared, so a Run after Quit returns without a frame. The predicate
    // comes last and is not asked once the limit is reached.
    while (!_quit && (maxFrames == 0 || ran < maxFrames) && (!keepGoing || keepGoing())) {
        const double start = _clock.Source().Monotonic();
        RunFrame();
        ++ran;
        if (_targetFrameRate > 0 && !_quit) {
            // At 60 frames per second the budget is about 16.7 ms; a frame that took 5 ms sleeps
            // for about 11.7 ms.
            const double budget = 1.0 / _targetFrameRate;
            const double spent = _clock.Source().Monotonic() - start;
            if (spent < budget) _clock.Source().Sleep(budget - spent);
        }
    }
}

}  // namespace engine
