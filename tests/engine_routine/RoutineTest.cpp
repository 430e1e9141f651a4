/*
 * Checks coroutine routines, timers and one-shot answers by driving a runtime frame by frame and
 * comparing what the routines leave behind. The small routines in the anonymous namespaces append
 * to a trace, set a flag or throw, and they receive raw pointers to test locals, which must stay
 * alive while the routine can still run. A test starts them through a RoutineHost, moves time on
 * with Step or StepFor, then compares the order of entries or the state of a handle. Starting a
 * routine already runs it up to its first wait, so some entries appear before a frame has been
 * stepped.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/PlatformLog.h"
#include "engine/routine/Answer.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

struct Fixture : ::testing::Test {
    // Time moves in these tests when they call Step or StepFor, so frame lengths are exact and
    // nothing depends on the wall clock.
    Runtime rt{Runtime::Manual};
    std::vector<std::string> trace;
};

// The name is taken by value because the coroutine outlives the call that made it. The wait
// follows the entry, so a ticker of 2 steps logs its second entry in the first frame and ends in
// the second frame, not right after its last entry.
Routine Ticker(std::vector<std::string>* trace, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        trace->push_back(name + std::to_string(i));
        co_await Wait::NextFrame();
    }
}

// The flag is set after the wait, so it stays false if the routine is killed while sleeping.
Routine Sleeper(bool* done, double seconds, TimeStream stream) {
    co_await (stream == TimeStream::Scaled ? Wait::Seconds(seconds) : Wait::RealSeconds(seconds));
    *done = true;
}

Routine Child(std::vector<std::string>* trace, bool* destroyed) {
    // Its destructor runs whenever the coroutine frame is destroyed, by a normal end or by a kill.
    // To tell the two apart, look for "child end" in the trace.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    } guard{destroyed};
    trace->push_back("child start");
    co_await Wait::Seconds(10);
    trace->push_back("child end");
}

Routine Parent(std::vector<std::string>* trace, bool* childDestroyed) {
    trace->push_back("parent start");
    co_await Child(trace, childDestroyed);
    trace->push_back("parent end");
}

// The wait comes first so that the exception is raised in a resumed step inside the frame loop,
// not inside Start.
Routine Thrower() {
    co_await Wait::NextFrame();
    throw std::runtime_error("boom");
}

Routine CatchesChild(std::string* caught) {
    try {
        co_await Thrower();
    } catch (const std::exception& e) {
        *caught = e.what();
    }
}

Routine Spawner(RoutineHost* host, std::vector<std::string>* trace) {
    trace->push_back("spawner");
    // The nested Start runs the ticker's first step before it returns, so "spawned0" lands between
    // the two spawner entries.
    host->Start(Ticker(trace, "spawned", 2));
    trace->push_back("spawner after start");
    co_await Wait::NextFrame();
    trace->push_back("spawner next");
}

}  // namespace

TEST_F(Fixture, StartRunsFirstStepAtOnceAndResumesInStartOrder) {
    RoutineHost host(rt.Routines());
    host.Start(Ticker(&trace, "a", 3));
    host.Start(Ticker(&trace, "b", 3));
    // Both Start calls have already logged a0 and b0; the two frames add a1, b1 and a2, b2, with a
    // first because it was started first.
    rt.Step(0.016);
    rt.Step(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

TEST_F(Fixture, RoutineStartedDuringFrameRunsFirstStepThenWaitsForLaterFrame) {
    RoutineHost host(rt.Routines());
    host.Start(Spawner(&host, &trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"spawner", "spawned0", "spawner after start"}));
    trace.clear();
    rt.Step(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"spawner next", "spawned1"}));
}

TEST_F(Fixture, ScaledAndRealWaitsUnderTimeScale) {
    RoutineHost host(rt.Routines());
    rt.GetClock().SetTimeScale(0.25);
    bool scaled = false, real = false;
    host.Start(Sleeper(&scaled, 1.0, TimeStream::Scaled));
    host.Start(Sleeper(&real, 1.0, TimeStream::Real));
    // One real second at scale 0.25 is 0.25 s of scaled time, so just the real sleeper is done.
    rt.StepFor(1.0, 0.1);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    // 3.9 s real make 0.975 s scaled, just short of the 1 s wait; the next 0.2 s bring it to 1.025
    // s.
    rt.StepFor(2.9, 0.1);
    EXPECT_FALSE(scaled);
    rt.StepFor(0.2, 0.1);
    EXPECT_TRUE(scaled);
}

TEST_F(Fixture, LongWaitEndsInOneLongFrameAndZeroWaitTakesOneFrame) {
    RoutineHost host(rt.Routines());
    bool longDone = false, zeroDone = false;
    host.Start(Sleeper(&longDone, 120.0, TimeStream::Scaled));
    host.Start(Sleeper(&zeroDone, 0.0, TimeStream::Scaled));
    // A wait of zero seconds still suspends, so the flag cannot be set inside Start.
    EXPECT_FALSE(zeroDone);
    rt.Step(120.0);
    EXPECT_TRUE(longDone);
    EXPECT_TRUE(zeroDone);
}

TEST_F(Fixture, KillingParentKillsChildItWaitsOn) {
    bool childDestroyed = false;
    RoutineHost host(rt.Routines());
    auto handle = host.Start(Parent(&trace, &childDestroyed));
    // Leaves the child 9 s short of its 10 s wait, so the kill hits it suspended.
    rt.Step(1);
    handle.Kill();
    EXPECT_TRUE(childDestroyed);
    EXPECT_FALSE(handle.IsRunning());
    // Goes well past the child's due time, so a routine that had survived the kill would have
    // logged more.
    rt.Step(20);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
}

TEST_F(Fixture, ChildCompletesBeforeParentContinues) {
    bool childDestroyed = false;
    RoutineHost host(rt.Routines());
    bool completed = false;
    host.Start(Parent(&trace, &childDestroyed), [&] { completed = true; });
    // One frame covers the child's wait, the parent's continuation and the completion callback;
    // the parent needs no extra frame after its child ends.
    rt.Step(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
    EXPECT_TRUE(completed);
}

TEST_F(Fixture, HostDestroyedMidWaitFreesFramesSilently) {
    // Lives outside the block because Guard writes to it while the host is being destroyed at the
    // closing brace.
    bool childDestroyed = false;
    bool completed = false;
    {
        RoutineHost host(rt.Routines());
        host.Start(Parent(&trace, &childDestroyed), [&] { completed = true; });
        rt.Step(1);
    }
    EXPECT_TRUE(childDestroyed);
    EXPECT_EQ(rt.Routines().RoutineCount(), 0u);
    rt.Step(20);
    EXPECT_FALSE(completed);
}

TEST_F(Fixture, OwnedHandleKillsWhenDropped) {
    RoutineHost host(rt.Routines());
    {
        // Unlike the handles from Start, which other tests discard while their routines go on,
        // this one ends its routine on leaving the scope. The trace holds t0 from the start and t1
        // from one frame, hence size 2 after the second frame.
        auto owned = host.StartOwned(Ticker(&trace, "t", 100));
        rt.Step(0.1);
    }
    rt.Step(0.1);
    EXPECT_EQ(trace.size(), 2u);
}

namespace {
Routine SelfKiller(RoutineHandle* self, std::vector<std::string>* trace) {
    co_await Wait::NextFrame();  // the handle is known from here on
    trace->push_back("before");
    self->Kill();
    trace->push_back("rest of step");
    co_await Wait::NextFrame();
    trace->push_back("never");
}
}  // namespace

TEST_F(Fixture, KillInsideOwnStepFinishesStepOnly) {
    RoutineHost host(rt.Routines());
    // The address of self is passed before self has a value. That works because the routine's
    // first step, which runs inside Start, does not read it.
    RoutineHandle self = host.Start(SelfKiller(&self, &trace));
    // This frame runs from "before" through the kill to the next wait. The second frame would log
    // "never" if the routine were still alive.
    rt.Step(0.1);
    rt.Step(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "rest of step"}));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(rt.Routines().RoutineCount(), 0u);
}

TEST_F(Fixture, ThrowingRoutineIsEndedAndLoggedWhileLoopGoesOn) {
    RoutineHost host(rt.Routines());
    std::vector<std::string> errors;
    ScopedLogListener listen([&](LogChannel c, std::string_view m) {
        // The view is copied into a string because the message is examined after the listener call
        // has returned.
        if (c == LogChannel::Error) errors.emplace_back(m);
    });
    bool completed = false;
    auto handle = host.Start(
        Thrower(), [&] { completed = true; }, "thrower");
    // Started after the thrower, so it resumes after it in the same frame. Its three entries, t0
    // at the start and one from each of two frames, show that the exception did not stop the loop.
    host.Start(Ticker(&trace, "t", 3));
    rt.Step(0.1);
    rt.Step(0.1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(completed);
    ASSERT_EQ(errors.size(), 1u);
    // The log message has to carry both the name given to Start and the exception's text.
    EXPECT_NE(errors[0].find("thrower"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(Fixture, ChildExceptionReachesParent) {
    RoutineHost host(rt.Routines());
    std::string caught;
    host.Start(CatchesChild(&caught));
    // One frame is enough: the child resumes, throws, and the exception comes out of the parent's
    // co_await in the same step.
    rt.Step(0.1);
    EXPECT_EQ(caught, "boom");
}

namespace {
Routine WaitsFor(RoutineHandle other, std::vector<std::string>* trace) {
    co_await Wait::For(other);
    trace->push_back("other ended");
}
Routine EndOfFrameWaiter(std::vector<std::string>* trace) {
    co_await Wait::EndOfFrame();
    trace->push_back("end of frame");
}
// The flag is read through the pointer whenever the condition is checked, so the test can change
// it between frames.
Routine ConditionWaiter(const bool* flag, std::vector<std::string>* trace) {
    co_await Wait::Until([flag] { return *flag; });
    trace->push_back("condition");
}
}  // namespace

TEST_F(Fixture, WaitsForAnotherRoutineAConditionAndTheEndOfFrame) {
    RoutineHost host(rt.Routines());
    auto ticker = host.Start(Ticker(&trace, "t", 2));
    host.Start(WaitsFor(ticker, &trace));
    bool flag = false;
    host.Start(ConditionWaiter(&flag, &trace));
    auto frameHandler =
        rt.Loop().On(FramePhase::Update, [&](const FrameContext&) { trace.push_back("update"); });
    host.Start(EndOfFrameWaiter(&trace));
    rt.Step(0.1);
    // t0 comes from Start. Within the frame, Update handlers run before waiting routines resume,
    // and end-of-frame waits come last. The ticker is still in its final wait, so "other ended" is
    // not there yet.
    EXPECT_EQ(trace, (std::vector<std::string>{"t0", "update", "t1", "end of frame"}));
    trace.clear();
    flag = true;
    rt.Step(0.1);
    // The ticker ends in this frame and its waiter continues in the same one.
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "other ended", "condition"}));
}

TEST_F(Fixture, TimersDelayRepeatPauseResumeAndKill) {
    RoutineHost host(rt.Routines());
    int delayed = 0, repeated = 0, real = 0;
    host.Delay(1.0, [&] { ++delayed; });
    auto rep = host.Repeat(0.5, [&] { ++repeated; });
    // Set after the first two timers were made; they still follow the new scale because they count
    // scaled time.
    rt.GetClock().SetTimeScale(0.5);
    host.Delay(
        1.0, [&] { ++real; }, TimeStream::Real);
    rt.StepFor(1.0, 0.1);  // 0.5 s of scaled time
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(repeated, 1);
    EXPECT_EQ(real, 1);
    rep.Pause();
    // Scaled time reaches 1.5 s, so the 1 s delay fires once while the paused repeat stays at 1.
    rt.StepFor(2.0, 0.1);
    EXPECT_EQ(repeated, 1);
    EXPECT_EQ(delayed, 1);
    rep.Resume();
    // 5 s at scale 0.5 are 2.5 s of scaled time, five intervals of 0.5 s, yet the count rises by
    // one.
    rt.Step(5.0);  // a long frame fires a repeating timer once
    EXPECT_EQ(repeated, 2);
    rep.Kill();
    rt.Step(5.0);
    EXPECT_EQ(repeated, 2);
    EXPECT_FALSE(rep.IsAlive());
}

TEST_F(Fixture, TimerKilledByHostAndFromItsOwnAction) {
    int fired = 0;
    {
        // This host is destroyed before a frame is stepped, so its timer must add nothing to the
        // count checked below.
        RoutineHost host(rt.Routines());
        host.Repeat(0.1, [&] { ++fired; });
    }
    RoutineHost host(rt.Routines());
    // Declared apart from the assignment so the action can capture it by reference. A repeating
    // timer first fires after its interval, so self is set by then.
    TimerHandle self;
    self = host.Repeat(0.1, [&] {
        ++fired;
        self.Kill();
    });
    rt.StepFor(1.0, 0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(rt.Routines().TimerCount(), 0u);
}

namespace {

Routine AwaitAnswer(Answer<int> answer, std::vector<std::string>* trace) {
    trace->push_back("asked");
    // Suspends if no value has been given yet; otherwise it continues without waiting for a frame.
    const int value = co_await answer;
    trace->push_back("got " + std::to_string(value));
}

Routine AwaitDone(Answer<void> answer, bool* done) {
    co_await answer;
    *done = true;
}

}  // namespace

TEST_F(Fixture, AnAnswerResumesTheRoutineWithTheFirstValueGiven) {
    RoutineHost host(rt.Routines());
    {
        // Answered before the co_await: taken at once, in the same step.
        Answer<int> answer;
        answer.Callback()(3);
        host.Start(AwaitAnswer(answer, &trace));
        EXPECT_EQ(trace, (std::vector<std::string>{"asked", "got 3"}));
    }
    trace.clear();
    {
        // Answered later: the routine resumes in the next frame, with the first value only.
        Answer<int> answer;
        auto callback = answer.Callback();
        host.Start(AwaitAnswer(answer, &trace));
        rt.Step(0.016);
        EXPECT_EQ(trace, (std::vector<std::string>{"asked"}));
        callback(5);
        callback(6);
        // Unchanged after both calls: the callback stores the value and leaves resuming to the
        // next frame.
        EXPECT_EQ(trace, (std::vector<std::string>{"asked"}));
        rt.Step(0.016);
        EXPECT_EQ(trace, (std::vector<std::string>{"asked", "got 5"}));
    }
    {
        bool done = false;
        Answer<void> answer;
        auto callback = answer.Callback();
        host.Start(AwaitDone(answer, &done));
        rt.Step(0.016);
        EXPECT_FALSE(done);
        callback();
        rt.Step(0.016);
        EXPECT_TRUE(done);
    }
}

TEST_F(Fixture, AnAnswerThatComesAfterItsRoutineWasKilledIsHarmless) {
    // The answer and its callback outlive the host, so the callback is called when the waiting
    // routine no longer exists.
    Answer<int> answer;
    auto callback = answer.Callback();
    {
        RoutineHost host(rt.Routines());
        host.Start(AwaitAnswer(answer, &trace));
        rt.Step(0.016);
    }
    callback(1);
    rt.Step(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"asked"}));
}

TEST_F(Fixture, NextDueTimeIsTheEarliestTimedWaitOrRunningTimerOfItsStream) {
    RoutineHost host(rt.Routines());
    // Infinity stands for a stream with nothing due.
    const double none = std::numeric_limits<double>::infinity();
    EXPECT_EQ(rt.Routines().NextDueTime(TimeStream::Scaled), none);
    bool a = false, b = false;
    host.Start(Sleeper(&a, 2.0, TimeStream::Scaled));
    host.Start(Sleeper(&b, 0.75, TimeStream::Real));
    auto timer = host.Repeat(1.5, [] {});
    host.Start(Ticker(&trace, "t", 5));  // a next-frame wait is not counted
    // The repeat at 1.5 comes before the sleeper at 2.0. Pausing it takes it out of the reckoning
    // and leaves 2.0.
    EXPECT_DOUBLE_EQ(rt.Routines().NextDueTime(TimeStream::Scaled), 1.5);
    EXPECT_DOUBLE_EQ(rt.Routines().NextDueTime(TimeStream::Real), 0.75);
    timer.Pause();
    EXPECT_DOUBLE_EQ(rt.Routines().NextDueTime(TimeStream::Scaled), 2.0);
    // Stepping straight to each due time ends the waits in one frame each.
    rt.Step(rt.Routines().NextDueTime(TimeStream::Real) - rt.Frame().realTime);
    EXPECT_TRUE(b);
    // Due times are absolute, so the current time is subtracted: after the first step of 0.75 s
    // this one is 2.0 - 0.75 = 1.25 s.
    rt.Step(rt.Routines().NextDueTime(TimeStream::Scaled) - rt.Frame().time);
    EXPECT_TRUE(a);
    EXPECT_EQ(rt.Routines().NextDueTime(TimeStream::Real), none);
}
