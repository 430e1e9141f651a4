// Cost of stepping running tweens once per frame. Each benchmark keeps 1,000 tweens running
// (endless loops, so none completes) and steps them by one 60 Hz frame per iteration; the items
// per second figure gives the cost of one tween step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

constexpr int kTweens = 1000;
constexpr double kFrame = 1.0 / 60;

void StepFrames(benchmark::State& state, engine::TweenManager& manager) {
    for (auto _ : state) manager.Step(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
}

void BM_FloatTweens(benchmark::State& state) {
    engine::TweenManager manager;
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        manager.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5 + 0.001 * i)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    StepFrames(state, manager);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FloatTweens);

void BM_Vec3OutBackTweens(benchmark::State& state) {
    engine::TweenManager manager;
    std::vector<engine::Vec3> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        auto* v = &values[static_cast<std::size_t>(i)];
        manager
            .To<engine::Vec3>([v] { return *v; }, [v](engine::Vec3 x) { *v = x; }, {1, 2, 3}, 0.5 + 0.001 * i)
            .SetEase(engine::Ease::OutBack)
            .SetLoops(-1);
    }
    StepFrames(state, manager);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Vec3OutBackTweens);

// 500 looping sequences of two tweens each (a move, then a fade joined with a scale-like tween).
void BM_SequencedTweens(benchmark::State& state) {
    engine::TweenManager manager;
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; i += 2) {
        float* a = &values[static_cast<std::size_t>(i)];
        float* b = &values[static_cast<std::size_t>(i + 1)];
        manager.CreateSequence()
            .Append(manager.To<float>([a] { return *a; }, [a](float x) { *a = x; }, 1.f, 0.3))
            .Append(manager.To<float>([b] { return *b; }, [b](float x) { *b = x; }, 1.f, 0.4))
            .AppendInterval(0.1)
            .SetLoops(-1);
    }
    manager.Step(0, 0);
    StepFrames(state, manager);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_SequencedTweens);

void BM_Shakes(benchmark::State& state) {
    engine::TweenManager manager(1);
    std::vector<engine::Vec3> values(kTweens, engine::Vec3{1, 1, 1});
    for (int i = 0; i < kTweens; ++i) {
        auto* v = &values[static_cast<std::size_t>(i)];
        manager
            .Shake<engine::Vec3>([v] { return *v; }, [v](engine::Vec3 x) { *v = x; }, 0.15,
                                 {0.05f, 0.05f, 0.05f})
            .SetLoops(-1);
    }
    StepFrames(state, manager);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Shakes);

// Creating 1,000 short tweens, running them to their end and dropping them, per iteration.
void BM_CreateAndComplete(benchmark::State& state) {
    engine::TweenManager manager;
    std::vector<float> values(kTweens);
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            float* v = &values[static_cast<std::size_t>(i)];
            manager.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.01).OnComplete([] {});
        }
        manager.Step(kFrame, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_CreateAndComplete);

}  // namespace
