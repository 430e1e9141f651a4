/*
 * Exercises the root object through its static calls, on a runtime in manual mode where frames
 * advance when a test calls Step or StepFor. A test builds the runtime, then an Entry on it, then
 * wakes it; the static functions act on the root that woke first and is still alive. Recording
 * doubles are assigned to the loading pointer before Awake. Runtime and doubles are declared ahead
 * of the Entry so that they outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/AsyncTool.h"
#include "core/AsyncUtil.h"
#include "core/Entry.h"
#include "core/IEntryLoading.h"
#include "core/InvalidOperationException.h"
#include "engine/runtime/Runtime.h"
#include "protocol/ConnectResponse.h"

TEST(Entry, TargetFrameRateIsClampedTo30To60) {
    EXPECT_EQ(Entry::TargetFrameRateFor(120), 60);
    EXPECT_EQ(Entry::TargetFrameRateFor(24), 30);
    EXPECT_EQ(Entry::TargetFrameRateFor(50), 50);
}

TEST(Entry, SecondRootStaysInertAndInstanceKeepsTheFirst) {
    engine::Runtime rt(engine::Runtime::Manual);
    Entry first(rt);
    ASSERT_TRUE(first.Awake(120));
    EXPECT_EQ(rt.Loop().TargetFrameRate(), 60);
    Entry second(rt);
    // A rate of 24 would clamp to 30, so the loop still reading 60 below shows that the refused
    // root left the runtime alone.
    EXPECT_FALSE(second.Awake(24));
    EXPECT_TRUE(second.IsInert());
    EXPECT_EQ(Entry::Instance(), &first);
    EXPECT_EQ(rt.Loop().TargetFrameRate(), 60);
    EXPECT_EQ(Entry::Config(), nullptr);
}

TEST(Entry, ExecuteInMainThreadRunsActionsFromOtherThreadsOnTheNextFrame) {
    engine::Runtime rt(engine::Runtime::Manual);
    Entry entry(rt);
    entry.Awake(60);
    int ran = 0;
    // The counter can be a plain int: the worker has ended before the first read, and the actions
    // it queued run once Step is called. One step then empties the whole queue.
    std::thread t([&] {
        for (int i = 0; i < 100; ++i) Entry::ExecuteInMainThread([&] { ++ran; });
    });
    t.join();
    EXPECT_EQ(ran, 0);
    rt.Step(0.016);
    EXPECT_EQ(ran, 100);
}

namespace {
// Records the loading steps Entry hands over, with IsGameLoaded as each step sees it.
struct RecordingLoading : IEntryLoading {
    std::vector<std::string> steps;
    void Record(const char* step) {
        steps.push_back(std::string(step) + (Entry::IsGameLoaded() ? " loaded" : ""));
    }
    void StartLoading() override { Record("start"); }
    void ReInit() override { Record("reinit"); }
    void StartSignIn() override { Record("sign-in"); }
    void OnServerConnected(const ConnectResponse&) override { Record("connected"); }
    void OnCompleteLoading(float) override {
        // The step is recorded before the flag is set, so it reads "complete"; the other order
        // would give "complete loaded".
        Record("complete");
        Entry::SetIsGameLoaded(true);
    }
};
}  // namespace

TEST(Entry, TheLoadingStepsRunThroughTheWiredStepsAndReInitUnloadsAtOnce) {
    engine::Runtime rt(engine::Runtime::Manual);
    RecordingLoading loading;
    {
        // The inner scope destroys this root before the next one is built. While it lived, the
        // second root would stay inert and the static calls would reach a root without steps.
        Entry unwired(rt);
        unwired.Awake(60);  // nothing wired: no step runs, nothing breaks
        Entry::ReInit();
        Entry::OnCompleteLoading(0);
        EXPECT_FALSE(Entry::IsGameLoaded());
    }
    Entry entry(rt);
    entry.loading = &loading;
    entry.Awake(60);
    Entry::OnServerConnected(ConnectResponse{});
    Entry::OnCompleteLoading(0);
    EXPECT_TRUE(Entry::IsGameLoaded());
    Entry::ReInit();
    // No line above asks for "start"; it comes with waking the root. "reinit" has no suffix
    // although the game was loaded just before, so the flag is cleared before the step is handed
    // over.
    EXPECT_EQ(loading.steps, (std::vector<std::string>{"start", "connected", "complete", "reinit"}));
    EXPECT_FALSE(Entry::IsGameLoaded());
}

namespace {
struct CountingLoading : IEntryLoading {
    int returns = 0;
    void StartLoading() override {}
    void ReInit() override {}
    void StartSignIn() override {}
    void OnServerConnected(const ConnectResponse&) override {}
    void OnCompleteLoading(float) override {}
    void OnReturnFromBackground() override { ++returns; }
};
}  // namespace

TEST(Entry, EachReturnFromTheBackgroundIsReportedOnce) {
    engine::Runtime rt(engine::Runtime::Manual);
    CountingLoading loading;
    Entry entry(rt);
    entry.loading = &loading;
    entry.Awake(60);
    struct Step {
        bool hasFocus;
        int returns;  // after the step
    };
    // One root takes the whole sequence, so a row depends on the rows before it. A return is
    // counted on a change from false to true, not on the first true or on a repeated one.
    const Step steps[] = {
        {true, 0},   // the first focus of the window: nothing came back
        {false, 0},  // focus lost (or minimised)
        {false, 0},  // minimised after losing the focus: still one stay in the background
        {true, 1},   // back
        {true, 1},   // restored and focused together: one return
        {false, 1}, {true, 2},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        Entry::OnApplicationFocus(steps[i].hasFocus);
        EXPECT_EQ(loading.returns, steps[i].returns) << "step " << i;
    }
}

namespace {
// The counter is passed by pointer because the coroutine frame holds its own copy of the
// parameter, which still reaches the caller's variable after the suspension.
engine::Routine TwoSteps(int* steps) {
    ++*steps;
    co_await engine::Wait::NextFrame();
    ++*steps;
}
}  // namespace

TEST(AsyncUtil, RunsOnTheSharedSurrogateHostWithCompletionAndDelayedCalls) {
    // Without a woken root there is no shared tool, and asking for it throws.
    EXPECT_THROW(AsyncUtil::Tool(), InvalidOperationException);
    engine::Runtime rt(engine::Runtime::Manual);
    Entry entry(rt);
    entry.Awake(60);
    int steps = 0, completions = 0, delayed = 0;
    AsyncUtil::Execute(TwoSteps(&steps), [&] {
        EXPECT_EQ(steps, 2);  // right after the last step
        ++completions;
    });
    AsyncUtil::DelayerCall([&] { ++delayed; }, 0.5);
    EXPECT_EQ(AsyncUtil::Tool().Name(), "Async Surogate");
    // One second in steps of 0.1 covers both the extra frame the coroutine waits for and the 0.5
    // delay.
    rt.StepFor(1.0, 0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(delayed, 1);
    AsyncTool second(rt.Routines(), "another");
    EXPECT_TRUE(second.IsInert());
    EXPECT_EQ(AsyncTool::Registered(), &AsyncUtil::Tool());
}
