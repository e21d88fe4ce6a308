#include "bench/support/BenchCity.h"

#include <benchmark/benchmark.h>

// The whole headless frame step of the living full city (see bench/support/BenchCity.h): at least 350 card
// buildings on 2,400 roads or more, every zone bought, a commuting citizen for each home, reward trucks in
// every slot and the automatic trucks in their bays. No rendering. Target: at most 1 ms a frame on one core,
// steady or with the camera turning.

namespace {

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
    city.ReportCounts(state);
}
BENCHMARK(BM_FullCityFrame)->Unit(benchmark::kMillisecond);

// The same frame while the player turns the camera: every frame re-culls and re-sorts the city.
void BM_FullCityFrameTurning(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state)) {
        return;
    }
    city.RunTurningFrames(state);
}
BENCHMARK(BM_FullCityFrameTurning)->Unit(benchmark::kMillisecond);

} // namespace
