#include "bench/support/BenchCity.h"

#include <benchmark/benchmark.h>

// The whole headless frame step of the living full city (see bench/support/BenchCity.h): at least 350 card
// buildings on 2,400 roads or more, every zone bought, a commuting citizen for each home, reward trucks in
// every slot and the automatic trucks in their bays. No rendering. Targets on one core: at most 0.5 ms a
// steady frame (the camera still), 0.6 ms with the camera turning; each run prints its target beside it.

namespace {

constexpr double kSteadyTargetMs = 0.5;
constexpr double kTurningTargetMs = 0.6;

// Out of line so that a profiler can collect the timed frames alone, without the city's set-up.
[[gnu::noinline]] void RunSteadyFrames(benchmark::State& state, platform::Engine& engine) {
    for (auto _ : state) {
        engine.RunFrame();
    }
}

void BM_FullCityFrame(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state)) {
        return;
    }
    RunSteadyFrames(state, city.Engine());
    state.counters["target_ms"] = kSteadyTargetMs;
    city.ReportCounts(state);
}
BENCHMARK(BM_FullCityFrame)->Unit(benchmark::kMillisecond);

// The same frame while the player turns the camera: every frame re-culls and re-sorts the city.
void BM_FullCityFrameTurning(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state)) {
        return;
    }
    state.counters["target_ms"] = kTurningTargetMs;
    city.RunTurningFrames(state);
}
BENCHMARK(BM_FullCityFrameTurning)->Unit(benchmark::kMillisecond);

} // namespace
