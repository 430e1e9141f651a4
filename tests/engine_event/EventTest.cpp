/*
 * Pins down how an engine event treats its handlers when subscriptions are dropped, moved or
 * replaced, when a handler changes the list or destroys the event during a raise, and when one
 * throws. The usual pattern is to subscribe lambdas that append to a local trace, invoke the
 * event, and compare the trace with the expected calls in order. A subscription owns its
 * registration, so the tests keep it in a variable for as long as the handler should be called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/log/PlatformLog.h"

using engine::Event;

namespace {

using Trace = std::vector<std::string>;

// The trace is captured by reference and must outlive the raises; the name is copied, since the
// parameter is gone once this returns.
Event<>::Handler Record(Trace& trace, std::string name) {
    return [&trace, name] { trace.push_back(name); };
}

}  // namespace

TEST(Event, DroppingASubscriptionRemovesItsHandlerAndOutlivingTheEventIsHarmless) {
    Trace trace;
    auto event = std::make_unique<Event<>>();
    auto kept = event->Subscribe(Record(trace, "kept"));
    {
        auto dropped = event->Subscribe(Record(trace, "dropped"));
        auto reset = event->Subscribe(Record(trace, "reset"));
        reset.Reset();
        EXPECT_FALSE(reset.Active());
        EXPECT_EQ(event->Count(), 2u);
    }
    auto replaced = event->Subscribe(Record(trace, "replaced"));
    // Assigning over a live subscription removes the handler it held, so "replaced" is missing
    // from the trace below.
    replaced = event->Subscribe(Record(trace, "replacement"));
    // A move hands the registration over without changing the order: "kept" still runs, and still
    // first.
    Event<>::Subscription moved = std::move(kept);
    EXPECT_FALSE(kept.Active());
    EXPECT_TRUE(moved.Active());
    event->Invoke();
    EXPECT_EQ(trace, (Trace{"kept", "replacement"}));
    EXPECT_EQ(event->Count(), 2u);

    event.reset();
    EXPECT_FALSE(moved.Active());
    moved.Reset();  // the event is gone: nothing to remove, nothing to crash on
}

TEST(Event, HandlersRunInSubscriptionOrderAndTheSameHandlerTwiceRunsTwice) {
    Event<int> event;
    std::vector<int> seen;
    auto add = [&](int n) { seen.push_back(n); };
    auto twice = [&](int n) { seen.push_back(n * 10); };
    auto a = event.Subscribe(add);
    auto b = event.Subscribe(twice);
    auto c = event.Subscribe(twice);
    event.Invoke(7);
    EXPECT_EQ(seen, (std::vector<int>{7, 70, 70}));
    b.Reset();  // removes one of the two, not both
    seen.clear();
    event.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
}

TEST(Event, ARaiseCallsTheHandlersSubscribedWhenItBeganMinusThoseRemovedBeforeTheirTurn) {
    Event<> event;
    Trace trace;
    Event<>::Subscription late, victim, self;
    auto first = event.Subscribe([&] {
        trace.push_back("first");
        late = event.Subscribe(Record(trace, "late"));  // next raise
        victim.Reset();                                 // before its turn: not called
    });
    self = event.Subscribe([&] {
        trace.push_back("self");
        self.Reset();  // its own captures stay valid until it returns
        trace.push_back("self after reset");
    });
    victim = event.Subscribe(Record(trace, "victim"));
    event.Invoke();
    EXPECT_EQ(trace, (Trace{"first", "self", "self after reset"}));
    EXPECT_EQ(event.Count(), 2u) << "first and late";

    trace.clear();
    // With first still subscribed, the next raise would assign a new handler to late and so drop
    // the current one before its turn; the trace would hold only "first".
    first.Reset();
    event.Invoke();
    EXPECT_EQ(trace, (Trace{"late"}));
}

TEST(Event, AHandlerMayRaiseTheSameEventAgain) {
    Event<int> event;
    std::vector<int> seen;
    Event<int>::Subscription added;
    auto a = event.Subscribe([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            added = event.Subscribe([&](int d) { seen.push_back(100 + d); });
            event.Invoke(1);  // sees the handler added just before it began
        }
    });
    event.Invoke(0);
    // 0 comes from the outer raise, 1 and 101 from the inner one. The outer raise does not go on
    // to the added handler, or 100 would follow.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 101}));
}

TEST(Event, AHandlerThatDestroysTheEventsOwnerEndsTheRaiseSafely) {
    struct Owner {
        Event<> changed;
    };
    Trace trace;
    auto owner = std::make_unique<Owner>();
    // The closure reads its string after owner.reset() has destroyed the event, so the raise must
    // keep the running handler alive until it returns.
    auto killer = owner->changed.Subscribe([&, big = std::string(64, 'x')] {
        owner.reset();
        trace.push_back("killer still has its captures: " + std::to_string(big.size()));
    });
    auto after = owner->changed.Subscribe(Record(trace, "after"));
    owner->changed.Invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(trace, (Trace{"killer still has its captures: 64"}));
    EXPECT_FALSE(after.Active());
}

TEST(Event, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    std::vector<std::string> errors;
    engine::ScopedLogListener listener([&](engine::LogChannel channel, std::string_view message) {
        if (channel == engine::LogChannel::Error) errors.emplace_back(message);
    });
    Event<> event;
    Trace trace;
    auto a = event.Subscribe([] { throw std::runtime_error("refresh broke"); });
    // An int is not a std::exception: a raise that caught only that type would let this one out
    // and never reach c.
    auto b = event.Subscribe([] { throw 42; });
    auto c = event.Subscribe(Record(trace, "c"));
    EXPECT_NO_THROW(event.Invoke());
    EXPECT_EQ(trace, (Trace{"c"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("refresh broke"), std::string::npos) << errors[0];
}

TEST(Event, AnEmptyHandlerIsNotSubscribed) {
    Event<> event;
    auto none = event.Subscribe(Event<>::Handler{});
    EXPECT_FALSE(none.Active());
    EXPECT_EQ(event.Count(), 0u);
    EXPECT_NO_THROW(event.Invoke());
}

TEST(Event, CountLeavesOutHandlersRemovedDuringARaise) {
    Event<> event;
    std::size_t countInside = 0;
    Event<>::Subscription b;
    auto a = event.Subscribe([&] {
        // Seen from inside the raise, b must already be out of the count although a is still
        // running.
        b.Reset();
        countInside = event.Count();
    });
    b = event.Subscribe([] {});
    event.Invoke();
    EXPECT_EQ(countInside, 1u);
    EXPECT_EQ(event.Count(), 1u);
}
