/*
 * Feeds tween managers time steps by hand and checks values, callback order and lifetime for
 * single tweens, sequences, shakes and paths. A tween reads its start through a getter on the
 * first step past its delay and writes through a setter as it advances, so the tests change and
 * watch ordinary variables around the calls to Step. The handles returned at creation pause, kill
 * or query a tween; a sequence takes over the tweens put into it and drives them itself. One test
 * goes through the runtime, where a time scale separates scaled from real time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// A value a tween can move, with a log of the callbacks it saw.
struct Target {
    float value = 0;
    std::vector<std::string> events;

    Getter<float> Get() {
        // The closures made here hold a plain this, so a Target must stay at its address for as
        // long as a tween uses it.
        return [this] { return value; };
    }
    Setter<float> Set() {
        return [this](float v) { value = v; };
    }
    std::function<void()> Note(std::string what) {
        // The text is copied into the closure because the callback runs long after the argument is
        // gone.
        return [this, what] { events.push_back(what); };
    }
};

class TweenTest : public ::testing::Test {
  protected:
    // Both time streams get the same delta, so scaled and real time do not differ in this fixture.
    void Step(double dt) { tweens.Step(dt, dt); }
    Tween Linear(Target& t, float end, double duration) {
        // With a linear ease the expected values are simple fractions: start + (end - start) *
        // time / duration.
        return tweens.To<float>(t.Get(), t.Set(), end, duration).SetEase(Ease::Linear);
    }

    TweenManager tweens{7};
    Target a;
};

TEST_F(TweenTest, MovesFromTheValueAtStartToTheEnd) {
    a.value = 2;
    auto tween = Linear(a, 6, 1.0).OnStart(a.Note("start")).OnComplete(a.Note("complete"));
    a.value = 4;  // the start value is read at the first step, not at creation
    Step(0.25);
    // 4 + (6 - 4) * 0.25 = 4.5. A start value taken at creation would have given 3.
    EXPECT_FLOAT_EQ(a.value, 4.5f);
    Step(0.5);
    EXPECT_FLOAT_EQ(a.value, 5.5f);
    EXPECT_TRUE(tween.IsActive());
    Step(0.5);  // a frame longer than what is left: the exact end value, completed once
    EXPECT_EQ(a.value, 6.f);
    EXPECT_FALSE(tween.IsActive());
    Step(0.5);
    // The extra step after the end must not add a second "complete".
    EXPECT_EQ(a.events, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, InterpolatesVectorsAndColours) {
    Vec2 v{0, 10};
    Color c = Color::Black();
    tweens.To<Vec2>([&] { return v; }, [&](Vec2 x) { v = x; }, Vec2{4, 20}, 1).SetEase(Ease::Linear);
    // FromTo is given its start value, so it needs no getter.
    tweens.FromTo<Color>([&](Color x) { c = x; }, Color::Clear(), Color{1, 0.5f, 0, 1}, 1)
        .SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_EQ(v, (Vec2{2, 15}));
    // Alpha is 0.5 because the tween starts from Clear. Starting from the black that c held would
    // have left alpha at 1.
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
    a.value = 10;
    Linear(a, -4, 1).SetRelative();
    // Twice the duration in one step still lands exactly on 10 + (-4) = 6.
    Step(2);
    EXPECT_EQ(a.value, 6.f);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    Linear(a, 10, 1).SetDelay(0.5).OnStart(a.Note("start"));
    Step(0.4);
    EXPECT_EQ(a.value, 0.f);
    EXPECT_TRUE(a.events.empty());
    a.value = 2;
    Step(0.35);  // 0.25 s into the tween
    // Time beyond the delay is carried into the tween: 0.4 + 0.35 - 0.5 = 0.25, and 2 + 8 * 0.25 =
    // 4.
    EXPECT_FLOAT_EQ(a.value, 4.f);
    EXPECT_EQ(a.events, (std::vector<std::string>{"start"}));
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstStep) {
    Linear(a, 3, 0)
        .OnStart(a.Note("start"))
        .OnUpdate(a.Note("update"))
        .OnStepComplete(a.Note("loop"))
        .OnComplete(a.Note("complete"));
    EXPECT_EQ(a.value, 0.f);  // nothing at creation
    // A step of zero length is enough to start and finish the tween, and the four callbacks still
    // come in their usual order.
    Step(0);
    EXPECT_EQ(a.value, 3.f);
    EXPECT_EQ(a.events, (std::vector<std::string>{"start", "update", "loop", "complete"}));
}

TEST_F(TweenTest, Loops) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<std::pair<double, float>> steps;  // (delta, value after it)
        int stepCompletes;
        bool completes;
    };
    // The tween runs from 0 to 10 in one second per loop. In "restart" the second step reaches
    // 1.25, a quarter into loop 2, hence 2.5. In "yoyo" the same time is on the way back, hence
    // 7.5. In "endless" the single step of 10.25 crosses ten loop ends and the last step one more,
    // which makes 11.
    const Case cases[] = {
        {"restart", 3, LoopType::Restart, {{0.5, 5}, {0.75, 2.5f}, {1.0, 2.5f}, {1.0, 10}}, 3, true},
        {"yoyo", 2, LoopType::Yoyo, {{0.5, 5}, {0.75, 7.5f}, {0.5, 2.5f}, {0.5, 0}}, 2, true},
        {"yoyo odd count ends at the end", 3, LoopType::Yoyo, {{2.25, 2.5f}, {5, 10}}, 3, true},
        {"endless", -1, LoopType::Restart, {{0.5, 5}, {10.25, 7.5f}, {0.5, 2.5f}}, 11, false},
        {"endless yoyo", -1, LoopType::Yoyo, {{1.25, 7.5f}, {1.0, 2.5f}}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager manager;
        Target t;
        int loopsDone = 0;
        bool completed = false;
        auto tween = manager.To<float>(t.Get(), t.Set(), 10.f, 1.0)
                         .SetEase(Ease::Linear)
                         .SetLoops(c.loops, c.type)
                         .OnStepComplete([&] { ++loopsDone; })
                         .OnComplete([&] { completed = true; });
        for (auto [dt, value] : c.steps) {
            manager.Step(dt, dt);
            EXPECT_NEAR(t.value, value, 1e-4f) << "after +" << dt;
        }
        EXPECT_EQ(loopsDone, c.stepCompletes);
        // The count is asked only of the endless rows, whose handles are still active at this
        // point.
        if (!c.completes) {
            EXPECT_EQ(tween.CompletedLoops(), c.stepCompletes);
        }
        EXPECT_EQ(completed, c.completes);
        EXPECT_EQ(tween.IsActive(), !c.completes);
    }
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    struct Case {
        const char* name;
        bool complete;
        double delay;
        int loops;
        float expected;
        std::vector<std::string> events;
    };
    // Without completing, the value stays at 10 * 0.25 = 2.5 and no "complete" is logged.
    // Completing during the delay still reports the start first, although the tween had not begun.
    // An endless tween has no last loop, so it goes to the end of the current one.
    const Case cases[] = {
        {"silent", false, 0, 1, 2.5f, {"start"}},
        {"complete", true, 0, 1, 10, {"start", "complete"}},
        {"complete during the delay", true, 5, 1, 10, {"start", "complete"}},
        {"complete an endless loop: end of this loop", true, 0, -1, 10, {"start", "complete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager manager;
        Target t;
        auto tween = manager.To<float>(t.Get(), t.Set(), 10.f, 1.0)
                         .SetEase(Ease::Linear)
                         .SetDelay(c.delay)
                         .SetLoops(c.loops)
                         .OnStart(t.Note("start"))
                         .OnComplete(t.Note("complete"));
        manager.Step(0.25, 0.25);
        tween.Kill(c.complete);
        EXPECT_FALSE(tween.IsActive());
        // A killed tween must ignore later steps: the silent case would otherwise reach 7.5.
        manager.Step(0.5, 0.5);
        EXPECT_FLOAT_EQ(t.value, c.expected);
        EXPECT_EQ(t.events, c.events);
        tween.Kill(true);  // a second kill does nothing
        EXPECT_EQ(t.events, c.events);
    }
}

TEST_F(TweenTest, KillInsideItsOwnCallbacks) {
    // Killed from OnUpdate: silently stops at the value just set; with complete: jumps to the end.
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        TweenManager manager;
        Target t;
        // Declared before the tween is built so that the callback can refer to it. The assignment
        // is done before the first step, so the callback finds a filled handle.
        Tween tween;
        int updates = 0;
        tween = manager.To<float>(t.Get(), t.Set(), 10.f, 1.0)
                    .SetEase(Ease::Linear)
                    .OnUpdate([&] {
                        if (++updates == 2) tween.Kill(complete);
                    })
                    .OnComplete(t.Note("complete"));
        manager.Step(0.25, 0.25);
        manager.Step(0.25, 0.25);
        manager.Step(0.25, 0.25);
        // The second update comes at 0.5 s, where the value is 5. Had the kill failed, the third
        // step would have moved it to 7.5.
        EXPECT_FLOAT_EQ(t.value, complete ? 10.f : 5.f);
        EXPECT_EQ(t.events.size(), complete ? 1u : 0u);
        EXPECT_FALSE(tween.IsActive());
    }
    // Killed with complete from OnStart: the rest of the step is dropped, then it completes once.
    Tween self;
    self = Linear(a, 4, 1).OnStart([&] { self.Kill(true); }).OnComplete(a.Note("complete"));
    Step(0.1);
    // The end value, not the 0.4 that a step of 0.1 would have given.
    EXPECT_EQ(a.value, 4.f);
    EXPECT_EQ(a.events, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenTest, OwnerDestructionKillsSilently) {
    Target b;
    auto owner = std::make_unique<TweenOwner>();
    auto first = Linear(a, 10, 1).OnComplete(a.Note("complete")).SetOwner(*owner);
    auto second = Linear(b, 10, 1).SetOwner(*owner);
    Step(0.5);
    EXPECT_EQ(owner->ActiveCount(), 2);
    owner.reset();
    EXPECT_FALSE(first.IsActive());
    Step(1);
    // Half a second of movement remains. The step of 1 after the owner's death would have brought
    // a living tween to 10.
    EXPECT_FLOAT_EQ(a.value, 5.f);
    EXPECT_FLOAT_EQ(b.value, 5.f);
    EXPECT_TRUE(a.events.empty());

    // An owner destroyed by one of its own tweens' callbacks, mid-step.
    auto node = std::make_unique<TweenOwner>();
    Target c;
    // Both tweens write the same value. The first sets it to 5 and then destroys the owner, which
    // must also stop the second one waiting for its turn in the same step. That one would have
    // moved the value from 5 to -2.5.
    Linear(c, 10, 1).OnUpdate([&] { node.reset(); }).SetOwner(*node);
    Linear(c, -10, 1).SetOwner(*node);
    Step(0.5);
    EXPECT_EQ(node, nullptr);
    EXPECT_FLOAT_EQ(c.value, 5.f);  // the second tween never ran
    Step(1);
    EXPECT_FLOAT_EQ(c.value, 5.f);
}

TEST_F(TweenTest, TweensCreatedDuringAStepStartNextFrameInCreationOrder) {
    std::vector<std::string> order;
    Target b;
    // A zero duration makes this tween complete within the first step, so its callback adds a
    // tween while the manager is still going through its list.
    Linear(a, 1, 0).OnComplete([&] {
        order.push_back("first");
        Linear(b, 10, 1).OnStart([&] { order.push_back("created"); });
    });
    tweens.DelayedCall(0, [&] { order.push_back("second"); });
    Step(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(b.value, 0.f);
    Step(0.5);
    EXPECT_EQ(order.back(), "created");
    // The new tween gets the whole second step and nothing of the step that created it: 10 * 0.5 =
    // 5.
    EXPECT_FLOAT_EQ(b.value, 5.f);
}

TEST_F(TweenTest, PauseStopsTheClockOfATween) {
    auto tween = Linear(a, 10, 1);
    Step(0.25);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    // Long enough to finish the tween if its clock were still running.
    Step(5);
    EXPECT_FLOAT_EQ(a.value, 2.5f);
    tween.Play();
    Step(0.25);
    // It resumes where it stopped: 0.25 + 0.25 is half of the duration.
    EXPECT_FLOAT_EQ(a.value, 5.f);
}

TEST_F(TweenTest, AThrowingCallbackKillsOnlyItsTween) {
    std::vector<std::string> errors;
    ScopedLogListener listen([&](LogChannel channel, std::string_view text) {
        if (channel == LogChannel::Error) errors.emplace_back(text);
    });
    Target b;
    // The value is set before OnUpdate runs, so the first step's 5 stays even though the callback
    // throws.
    auto bad = Linear(a, 10, 1).OnUpdate([] { throw std::runtime_error("broken"); });
    Linear(b, 10, 1);
    Step(0.5);
    Step(0.25);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FLOAT_EQ(a.value, 5.f);
    // The exception must not cost the other tween its turn: 0.5 + 0.25 gives 7.5.
    EXPECT_FLOAT_EQ(b.value, 7.5f);
    // A single error after two steps shows that the broken tween did not run again.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken"), std::string::npos);
}

TEST(TweenRuntime, ScaledAndRealTimeUnderATimeScale) {
    Runtime rt(Runtime::Manual);
    Target scaled, real;
    auto& tweens = rt.Tweens();
    tweens.To<float>(scaled.Get(), scaled.Set(), 10.f, 1).SetEase(Ease::Linear);
    tweens.To<float>(real.Get(), real.Set(), 10.f, 1).SetEase(Ease::Linear).SetUpdate(TimeStream::Real);
    rt.Step(0);
    rt.GetClock().SetTimeScale(0.5);
    rt.Step(0.5);
    // Half a second at scale 0.5 is 0.25 s of scaled time, while the real stream gets the full 0.5
    // s.
    EXPECT_FLOAT_EQ(scaled.value, 2.5f);
    EXPECT_FLOAT_EQ(real.value, 5.f);
    rt.GetClock().SetTimeScale(0);
    rt.Step(0.25);
    // Scale 0 freezes the scaled tween, and the real one goes on to 0.75 s.
    EXPECT_FLOAT_EQ(scaled.value, 2.5f);
    EXPECT_FLOAT_EQ(real.value, 7.5f);
}

// --- sequences ---

TEST_F(TweenTest, SequenceTiming) {
    // 0.0-1.0 a: 0 -> 10     (Append)
    // 0.0-0.5 b: 0 -> 4      (Join)
    // 1.0-1.5 interval
    // 1.5     "appended"     (AppendCallback)
    // 1.5-2.5 c: 0 -> 1      (Append)
    // 0.25    "inserted"     (InsertCallback)
    // 2.0-2.5 b: 4 -> 8      (Insert, relative)
    Target b, c;
    std::vector<std::pair<std::string, float>> log;  // event, a.value at the time
    // Each entry pairs the event with the value of c at the moment the callback runs. Both log and
    // c are captured by reference, so they must outlive the sequence's steps.
    auto note = [&](std::string what) { return [&log, &c, what] { log.emplace_back(what, c.value); }; };
    auto seq = tweens.CreateSequence()
                   .Append(Linear(a, 10, 1))
                   .Join(Linear(b, 4, 0.5))
                   .AppendInterval(0.5)
                   .AppendCallback(note("appended"))
                   .Append(Linear(c, 1, 1).OnStart(note("c start")))
                   .InsertCallback(0.25, note("inserted"))
                   .Insert(2.0, Linear(b, 4, 0.5).SetRelative())
                   .OnComplete(note("complete"));
    // The appended parts add up to 1 + 0.5 + 1. The inserted tween also ends at 2.0 + 0.5, so it
    // does not lengthen the sequence.
    EXPECT_DOUBLE_EQ(seq.Duration(), 2.5);
    Step(0.25);
    EXPECT_FLOAT_EQ(a.value, 2.5f);
    // The joined tween lasts 0.5 s, so it is already half-way to 4.
    EXPECT_FLOAT_EQ(b.value, 2.f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, "inserted");
    Step(1.0);  // 1.25: a and the first b done, in the interval
    EXPECT_EQ(a.value, 10.f);
    EXPECT_EQ(b.value, 4.f);
    EXPECT_EQ(log.size(), 1u);
    Step(0.5);  // 1.75
    EXPECT_FLOAT_EQ(c.value, 0.25f);
    Step(0.5);  // 2.25
    // The relative tween starts from the 4 its predecessor left: 4 + 4 * 0.25 / 0.5 = 6.
    EXPECT_FLOAT_EQ(b.value, 6.f);
    Step(1);
    EXPECT_EQ(b.value, 8.f);
    EXPECT_EQ(c.value, 1.f);
    // Entries follow the time line and not the order of the calls: "inserted" was added late but
    // comes first. "appended" and "c start" share 1.5 s and keep the order in which they were
    // added.
    const std::vector<std::pair<std::string, float>> expected = {
        {"inserted", 0.f}, {"appended", 0.f}, {"c start", 0.f}, {"complete", 1.f}};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceRestartLoopsRewindAndRunCallbacksAgain) {
    int calls = 0;
    auto seq = tweens.CreateSequence()
                   .PrependInterval(0.5)
                   .Append(Linear(a, 10, 1))
                   .AppendCallback([&] { ++calls; })
                   .AppendInterval(0.5)
                   .SetLoops(3);
    // With false, Duration gives one loop: 0.5 + 1 + 0.5, where all three would be 6.
    EXPECT_DOUBLE_EQ(seq.Duration(false), 2.0);
    Step(0.25);
    EXPECT_EQ(a.value, 0.f);  // in the prepended interval
    Step(1.5);                // 1.75: after the tween and the callback of loop 1
    EXPECT_EQ(a.value, 10.f);
    EXPECT_EQ(calls, 1);
    // The rewind happens when the loop begins, although the tween itself waits another 0.25 s
    // behind the interval.
    Step(0.5);  // 0.25 into loop 2: rewound to the start value
    EXPECT_EQ(a.value, 0.f);
    Step(0.75);  // 1.0 into loop 2
    EXPECT_FLOAT_EQ(a.value, 5.f);
    EXPECT_EQ(seq.CompletedLoops(), 1);
    // One step from 3.0 past the end at 6.0 has to run the callbacks of both loop 2 and loop 3.
    Step(10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(a.value, 10.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceYoyoPlaysBackwards) {
    Target b;
    tweens.CreateSequence().Append(Linear(a, 10, 1)).Append(Linear(b, 10, 1)).SetLoops(2, LoopType::Yoyo);
    Step(1.5);
    EXPECT_EQ(a.value, 10.f);
    EXPECT_FLOAT_EQ(b.value, 5.f);
    // The total is 2.5 of 4 s. Half a second back from the end is position 1.5, where b was at 5
    // on the way out.
    Step(1.0);  // 0.5 s into the way back: b half-way back
    EXPECT_EQ(a.value, 10.f);
    EXPECT_FLOAT_EQ(b.value, 5.f);
    // Position 0.75 on the way back, so a is at 7.5.
    Step(0.75);  // b back at its start, a on its way back
    EXPECT_EQ(b.value, 0.f);
    EXPECT_FLOAT_EQ(a.value, 7.5f);
    Step(5);
    EXPECT_EQ(a.value, 0.f);
    EXPECT_EQ(b.value, 0.f);
}

TEST_F(TweenTest, SequenceKillCompleteRunsTheRestAndNestedTweensAreNotControllable) {
    Target b;
    std::vector<std::string> warnings;
    ScopedLogListener listen([&](LogChannel channel, std::string_view text) {
        if (channel == LogChannel::Warning) warnings.emplace_back(text);
    });
    // The test keeps its own handle to a tween that the sequence then takes over.
    auto inner = Linear(b, 10, 1);
    auto seq = tweens.CreateSequence()
                   .Append(Linear(a, 10, 1))
                   .Append(inner)
                   .AppendCallback(a.Note("callback"))
                   .OnComplete(a.Note("complete"));
    Step(0.5);
    inner.Kill();  // refused: the sequence drives it
    EXPECT_TRUE(inner.IsActive());
    EXPECT_EQ(warnings.size(), 1u);
    seq.Append(Linear(b, 1, 1));  // refused: already started
    EXPECT_EQ(warnings.size(), 2u);
    // Completing runs what is left of the time line in order: both tweens reach their ends and the
    // callback fires before OnComplete.
    seq.Kill(true);
    EXPECT_EQ(a.value, 10.f);
    // Also shows that the refused Append had no effect, as that tween would have ended at 1.
    EXPECT_EQ(b.value, 10.f);
    EXPECT_EQ(a.events, (std::vector<std::string>{"callback", "complete"}));
    // A nested tween ends together with its sequence.
    EXPECT_FALSE(inner.IsActive());

    // Completed from one of its own callbacks: the step stops there, then the rest runs once.
    Target c;
    Sequence self;
    self = tweens.CreateSequence()
               .AppendCallback([&] { self.Kill(true); })
               .Append(Linear(c, 10, 1))
               .AppendCallback(c.Note("callback"))
               .OnComplete(c.Note("complete"));
    Step(0.25);
    EXPECT_EQ(c.value, 10.f);
    EXPECT_EQ(c.events, (std::vector<std::string>{"callback", "complete"}));
    EXPECT_FALSE(self.IsActive());
}

// --- shakes and paths ---

std::vector<Vec2> RunShake(std::uint32_t seed) {
    // A manager of its own for each run, so the samples depend on the seed alone and not on
    // earlier shakes.
    TweenManager manager(seed);
    Vec2 v{1, 1};
    std::vector<Vec2> samples;
    manager.Shake<Vec2>([&] { return v; }, [&](Vec2 x) { v = x; }, 1.0, Vec2{0.5f, 0.5f}, 20, 90, true);
    for (int i = 0; i < 60; ++i) {
        manager.Step(1.0 / 60, 1.0 / 60);
        samples.push_back(v);
    }
    // Sixty additions of 1/60 may end just below 1, so one more step makes sure the last sample is
    // taken after the shake is over.
    manager.Step(1, 1);
    samples.push_back(v);
    return samples;
}

TEST(TweenShake, IsSeededDeterministicFadesOutAndReturnsToStart) {
    const auto first = RunShake(42);
    EXPECT_EQ(first, RunShake(42));
    EXPECT_NE(first, RunShake(43));
    // Gives the greatest distance from the rest point {1, 1} among the samples from "from" up to,
    // but not including, "to".
    auto largest = [&](std::size_t from, std::size_t to) {
        float m = 0;
        for (std::size_t i = from; i < to; ++i) m = std::max(m, (first[i] - Vec2{1, 1}).Length());
        return m;
    };
    EXPECT_GT(largest(0, 20), 0.2f);
    // The strength is 0.5 on each axis, so the farthest possible offset is the corner of that
    // square, about 0.707.
    EXPECT_LT(largest(0, 60), 0.5f * std::sqrt(2.f) + 1e-4f);
    // The fade-out shows in the last third, whose widest swing must stay under 60 % of that in the
    // first third.
    EXPECT_LT(largest(40, 60), largest(0, 20) * 0.6f);
    EXPECT_EQ(first.back(), (Vec2{1, 1}));
}

TEST(TweenPath, CatmullRomAndLinearPathsPassTheirPointsAndEndOnTheLast) {
    for (PathType type : {PathType::CatmullRom, PathType::Linear}) {
        SCOPED_TRACE(static_cast<int>(type));
        TweenManager manager;
        Vec3 p{0, 0, 0};
        std::vector<Vec3> seen;
        manager
            .Path<Vec3>([&] { return p; }, [&](Vec3 x) { p = x; }, {{10, 0, 0}, {10, 10, 0}}, 2.0, type, 50)
            .SetEase(Ease::Linear)
            .OnUpdate([&] { seen.push_back(p); });
        // A step of zero length starts the path and must leave the point at its start, which comes
        // from the getter and is not in the list.
        manager.Step(0, 0);
        EXPECT_EQ(p, (Vec3{0, 0, 0}));
        // Constant speed: half-way in time is close to the middle waypoint.
        manager.Step(1, 1);
        EXPECT_NEAR(p.x, 10, 0.3f);
        EXPECT_NEAR(p.y, 0, 0.3f);
        // Far more than the one second left, so the path must stop on its last waypoint exactly.
        manager.Step(5, 5);
        EXPECT_EQ(p, (Vec3{10, 10, 0}));
    }
}

TEST(TweenPath, TwoPointCatmullRomIsAStraightLine) {
    TweenManager manager;
    Vec2 p{0, 0};
    manager
        .Path<Vec2>([&] { return p; }, [&](Vec2 x) { p = x; }, {{0, 0}, {8, 4}}, 1.0, PathType::CatmullRom,
                    10000)
        .SetEase(Ease::Linear);
    manager.Step(0.25, 0.25);
    // A quarter of the time gives a quarter of the way from {0, 0} to {8, 4}, which is {2, 1}.
    EXPECT_NEAR(p.x, 2, 1e-3f);
    EXPECT_NEAR(p.y, 1, 1e-3f);
    manager.Step(1, 1);
    EXPECT_EQ(p, (Vec2{8, 4}));
}

TEST(TweenPath, BezierRunsFromTheStartToTheEnd) {
    TweenManager manager;
    Vec2 p{0, 0};
    manager.Bezier<Vec2>([&] { return p; }, [&](Vec2 x) { p = x; }, {0, 10}, {10, 10}, {10, 0}, 1.0)
        .SetEase(Ease::Linear);
    manager.Step(0.5, 0.5);
    // The cubic formula at 0.5 weighs the four points 1, 3, 3, 1 over 8: x = (3 * 10 + 10) / 8 = 5
    // and y = (3 * 10 + 3 * 10) / 8 = 7.5.
    EXPECT_NEAR(p.x, 5, 1e-4f);
    EXPECT_NEAR(p.y, 7.5f, 1e-4f);
    manager.Step(1, 1);
    EXPECT_EQ(p, (Vec2{10, 0}));
}

}  // namespace
}  // namespace engine
