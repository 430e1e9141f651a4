// The match's own cost. BM_MatchFrame: one 60 Hz frame of a running match with the local player's
// round routine, three bots thinking, their four picture countdowns and 20 running tweens (what the
// screen animates at a busy moment); the time per iteration is the cost of one frame.
// BM_SimulatedMatch: whole matches of the balancing simulator (the bot against a simulated player
// on the generated content, the clock jumping between due times); items per second are matches
// per second on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "match/FakeUser.h"
#include "match/GameData.h"
#include "match/RealUser.h"
#include "tests/match/MatchFixture.h"
#include "tools/sim/Simulator.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void BM_MatchFrame(benchmark::State& state) {
    using namespace match_test;
    engine::Runtime rt{engine::Runtime::Manual};
    std::mt19937 random{42};
    Content content;
    FillBalance(content);
    // Pictures large enough that nobody finishes while the benchmark runs.
    std::vector<int> many(400);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int>(i % 3);
    auto round = Round({Picture(1, 0, many), Picture(2, 1, many), Picture(3, 2, many)});
    GameData match{content};
    FakeScreen screen;
    match.CurrentLevel = Level({round});
    match.CurrentRound = round;
    match.UIGameScreen = &screen;
    match.UICurrentPictureProgress = &screen.progress;
    match.Users.emplace_back(UserData("me", "icon_element_1"));
    match.Users.back().Session = std::make_shared<RealUser>(match, rt.Routines());
    for (int id = 1; id <= 3; ++id) {
        match.Users.emplace_back(UserData("bot", "icon_element_2"));
        match.Users.back().Session = std::make_shared<FakeUser>(id, true, match, rt.Routines(), random);
    }
    struct Listener : IUserListner {
        GameData* m;
        void ReceiveDifferenceFounded(int u, int p, int d, DifferenceType t) override {
            m->FindDifference(u, p, d, t);
        }
        void ReceiveRoundFinished(int, int) override {}
        void ReceivePictureFinished(int u, int p) override { m->StopTimerForPicture(u, p); }
    } listener;
    listener.m = &match;
    engine::RoutineHost host(rt.Routines());
    for (auto it = match.Users.rbegin(); it != match.Users.rend(); ++it) {
        it->SetRoundData(*round);
        it->Session->AddObserver(&listener);
        host.Start(it->Start(round));
    }
    std::vector<float> values(20);
    for (std::size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        rt.Tweens()
            .To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.3 + 0.05 * static_cast<double>(i))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // The local player finds one difference a second.
    int frame = 0;
    for (auto _ : state) {
        rt.Step(kFrame);
        if (++frame % 60 == 0) {
            FakeHolder& holder = *screen.holders[0];
            holder.Find(holder.FoundDifferencesCount() % holder.TotalDifferencesCount());
        }
    }
    state.counters["bot_finds"] = static_cast<double>(match.Users[1].DifferencesFoundedTotal());
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_MatchFrame);

void BM_SimulatedMatch(benchmark::State& state) {
    sim::SimContent world;
    std::string error;
    if (!world.Load(DOVETIDE_CONTENT_DIR, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::shared_ptr<LevelData>> levels;
    for (int id = 2; id <= 11; ++id) levels.push_back(world.Level(id));
    sim::Simulator simulator(world.Model(), 1);
    sim::PlayerModel player;
    sim::MatchSettings settings;
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = simulator.Play(*levels[i++ % levels.size()], player, settings);
        benchmark::DoNotOptimize(result.winner);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimulatedMatch);

}  // namespace
