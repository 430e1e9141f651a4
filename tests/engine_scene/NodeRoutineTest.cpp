/*
 * Checks that routines and timers started through a node's host stop when the node is freed or its
 * routines are killed, while those of other nodes keep running.
 */
#include <gtest/gtest.h>

#include "engine/routine/Routine.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/routine/NodeRoutines.h"

namespace {

engine::Routine Count(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await engine::Wait::NextFrame();
    }
}

}  // namespace

TEST(NodeRoutines, ANodesRoutinesAndTimersDieWithIt) {
    engine::Runtime rt{engine::Runtime::Manual};
    engine::Scene scene;
    engine::Node& panel = scene.Root().CreateChild("panel");
    engine::Node& other = scene.Root().CreateChild("other");
    int ticks = 0;
    int otherTicks = 0;
    bool fired = false;
    engine::RoutineHost& host = engine::RoutinesOf(panel, rt.Routines());
    EXPECT_EQ(&engine::RoutinesOf(panel, rt.Routines()), &host);
    host.Start(Count(&ticks));
    host.Delay(0.05, [&] { fired = true; });
    engine::RoutinesOf(other, rt.Routines()).Start(Count(&otherTicks));
    rt.Step(0.016);
    // One tick from the start and one from the step, so the count stays one ahead of the steps.
    EXPECT_EQ(ticks, 2);

    panel.Destroy();
    scene.FlushDestroyed();
    // Brings the total to 0.096 s, well past the 0.05 s delay, so a surviving timer would have
    // fired.
    for (int i = 0; i < 5; ++i) rt.Step(0.016);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(fired);
    EXPECT_EQ(otherTicks, 7);  // another node's routines go on

    engine::KillRoutines(other);
    rt.Step(0.016);
    EXPECT_EQ(otherTicks, 7);
}
