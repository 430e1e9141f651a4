#pragma once
// A frame loop on a hand-stepped or a system clock, without the rest of the runtime.

#include <memory>

#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/TimeSource.h"

namespace audiotest {

struct FrameDriver {
    explicit FrameDriver(
        std::unique_ptr<engine::TimeSource> source = std::make_unique<engine::ManualTimeSource>())
        : time(std::move(source)) {}

    // Advances a manual clock by `seconds`, then runs one frame.
    void Step(double seconds) {
        static_cast<engine::ManualTimeSource&>(*time).Advance(seconds);
        loop.RunFrame();
    }

    std::unique_ptr<engine::TimeSource> time;
    engine::Clock clock{*time};
    engine::FrameLoop loop{clock};
};

}  // namespace audiotest
