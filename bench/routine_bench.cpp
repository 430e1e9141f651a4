// Cost per frame of many waiting routines, and of routines that resume every frame.
#include <benchmark/benchmark.h>

#include "engine/runtime/Runtime.h"

namespace {

// The wait outlasts any run: even a million steps of 1/60 s advance the clock by only about 16,667
// s, so no routine resumes.
engine::Routine LongWait() {
    co_await engine::Wait::Seconds(1e9);
}

// Does a single increment per resume, so the time measured is almost entirely the resuming and
// waiting again.
engine::Routine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::Wait::NextFrame();
    }
}

void BM_WaitingRoutinesPerFrame(benchmark::State& state) {
    engine::Runtime rt(engine::Runtime::Manual);
    engine::RoutineHost host(rt.Routines());
    for (int i = 0; i < state.range(0); ++i) host.Start(LongWait());
    for (auto _ : state) rt.Step(1.0 / 60);
    // Counts one item per routine and frame: 60 frames of 10,000 routines are 600,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WaitingRoutinesPerFrame)->Arg(10000);

void BM_ResumingRoutinesPerFrame(benchmark::State& state) {
    engine::Runtime rt(engine::Runtime::Manual);
    engine::RoutineHost host(rt.Routines());
    int counter = 0;
    for (int i = 0; i < state.range(0); ++i) host.Start(EveryFrame(&counter));
    for (auto _ : state) rt.Step(1.0 / 60);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumingRoutinesPerFrame)->Arg(10000);

}  // namespace
