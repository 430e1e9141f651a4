/*
 * Drives the clock, the frame loop, the main-thread queue and the lifetime guard by hand, and
 * checks the timing and order they promise. Time comes from sources the tests control, so a delta
 * is exactly what changed between two samples. Within a loop frame, posted actions run first and
 * phase handlers follow. The queue is also tested alone, with a second thread posting while the
 * test's thread drains.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/PlatformLog.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Lifetime.h"

using namespace engine;

namespace {
// A source that returns whatever the test says, to feed the clock broken readings.
struct ScriptedSource final : TimeSource {
    double now = 0;
    double Monotonic() const override { return now; }
    double Unix() const override { return 1000 + now; }
    void Sleep(double) override {}
};
}  // namespace

// The source starts at 5000 and moves by 2, so the scaled delta is 2.0 x 0.25 = 0.5. Real and
// scaled time count from the clock's creation, while Unix time keeps the source's absolute value.
TEST(Clock, SamplesScaledRealAndUnixTimeOncePerFrame) {
    ManualTimeSource source(5000);
    Clock clock(source);
    clock.SetTimeScale(0.25);
    source.Advance(2.0);
    clock.Sample();
    EXPECT_EQ(clock.Frame().frame, 1u);
    EXPECT_DOUBLE_EQ(clock.Frame().unscaledDelta, 2.0);
    EXPECT_DOUBLE_EQ(clock.Frame().delta, 0.5);
    EXPECT_DOUBLE_EQ(clock.Frame().realTime, 2.0);
    EXPECT_DOUBLE_EQ(clock.Frame().time, 0.5);
    EXPECT_DOUBLE_EQ(clock.Frame().unixTime, 5002.0);
}

TEST(Clock, RefusesBrokenDeltasWithAWarning) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The good sample first brings time to 1.0. The next reading would then give a delta of -2,
    // NaN or infinity; it must count as 0, or the running time would be spoilt for later frames
    // too.
    for (double reading : {-1.0, nan, inf}) {
        ScriptedSource source;
        Clock clock(source);
        source.now = 1.0;
        clock.Sample();
        int warnings = 0;
        // Installed after the good sample, so the count covers the broken reading alone.
        ScopedLogListener listen(
            [&](LogChannel c, std::string_view) { warnings += c == LogChannel::Warning; });
        source.now = reading;
        clock.Sample();
        EXPECT_EQ(clock.Frame().delta, 0.0) << reading;
        EXPECT_DOUBLE_EQ(clock.Frame().time, 1.0) << reading;
        EXPECT_EQ(warnings, 1) << reading;
    }
}

TEST(FrameLoop, PhasesRunInFixedOrderAndHandlersAddedDuringAFrameStartNextFrame) {
    ManualTimeSource source;
    Clock clock(source);
    FrameLoop loop(clock);
    std::vector<std::string> trace;
    std::vector<FrameSubscription> subs;
    subs.push_back(loop.On(FramePhase::Render, [&](const FrameContext&) { trace.push_back("render"); }));
    // Registered after the render handler yet run before it: the phase decides, not the order of
    // registration. The size is 2 only on the first call, so the extra handler is added once.
    subs.push_back(loop.On(FramePhase::Update, [&](const FrameContext&) {
        trace.push_back("update");
        if (subs.size() == 2) {
            subs.push_back(
                loop.On(FramePhase::Update, [&](const FrameContext&) { trace.push_back("late-added"); }));
        }
    }));
    loop.Queue().Post([&] { trace.push_back("main-thread"); });
    loop.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"main-thread", "update", "render"}));
    trace.clear();
    subs[0].Reset();
    loop.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "late-added"}));
}

TEST(MainThreadQueue, ActionsFromAnotherThreadRunOnceEachAndNoneIsLost) {
    MainThreadQueue queue;
    constexpr int kCount = 20000;
    std::vector<int> seen;
    std::atomic<bool> producing{true};
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) queue.Post([&seen, i] { seen.push_back(i); });
        // Cleared only after the last Post. The loop below reads this flag before Pending, so it
        // cannot stop while an action is still unseen.
        producing = false;
    });
    int drains = 0;
    while (producing || queue.Pending() > 0) {
        queue.Drain();
        ++drains;
    }
    producer.join();
    queue.Drain();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(seen[i], i);
    EXPECT_GT(drains, 0);
}

TEST(MainThreadQueue, ActionPostedWhileDrainingRunsInTheSameDrain) {
    MainThreadQueue queue;
    std::vector<int> seen;
    queue.Post([&] {
        seen.push_back(1);
        queue.Post([&] { seen.push_back(2); });
    });
    // Drain returns how many actions it ran, the nested one included.
    EXPECT_EQ(queue.Drain(), 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Lifetime, GuardedCallbacksGoQuietWhenTheirOwnerEndsAndOnlyThen) {
    int calls = 0;
    std::function<void(int)> early;
    std::function<void(int)> late;
    {
        engine::Lifetime owner;
        early = owner.Guard([&](int n) { calls += n; });
        early(1);
        auto copy = early;
        copy(10);
        EXPECT_EQ(calls, 11);

        // End silences the guards handed out so far, so the 100 is dropped and the total stays 1 +
        // 10 = 11. A guard made afterwards works again and adds 1000, until the owner's
        // destruction silences it too.
        owner.End();  // a reused screen taken down: what it handed out so far goes quiet
        early(100);
        EXPECT_EQ(calls, 11);
        late = owner.Guard([&](int n) { calls += n; });
        late(1000);
        EXPECT_EQ(calls, 1011);
    }
    late(10000);  // the owner is gone
    early(10000);
    EXPECT_EQ(calls, 1011);
}
