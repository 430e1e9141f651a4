#include <gtest/gtest.h>
#include "engine/runtime/Runtime.h"
using namespace engine;
namespace {
Routine Count(int* n) { for (;;) { ++*n; co_await Wait::NextFrame(); } }
}
TEST(Routine, Smoke) {
    Runtime rt(Runtime::Manual);
    RoutineHost host(rt.Routines());
    int n = 0;
    host.Start(Count(&n));
    EXPECT_EQ(n, 1);
    rt.Step(0.1);
    EXPECT_EQ(n, 2);
}
