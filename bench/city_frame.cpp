#include "bench/support/BenchCity.h"

#include <benchmark/benchmark.h>

// Whole headless frames of the benchmark cities. The buildings city: at least 350 card buildings of every
// type and level on 2,400 roads or more; the roads-and-props city: 3,016 roads and 2,939 road props. Every
// zone is bought in both. Target: at most 1 ms a frame, steady or with the camera turning.

namespace {

constexpr double kTargetMs = 1.0;

// A steady frame: nothing changes but the clock.
void BM_CityFrame(benchmark::State& state) {
    bench::BenchCity city(static_cast<bench::CityKind>(state.range(0)));
    if (!city.Check(state)) {
        return;
    }
    for (auto _ : state) {
        city.Engine().RunFrame();
    }
    state.counters["target_ms"] = kTargetMs;
    city.ReportCounts(state);
}

// The same frame while the camera turns: every frame culls and sorts the city from scratch.
void BM_CityFrameTurning(benchmark::State& state) {
    bench::BenchCity city(static_cast<bench::CityKind>(state.range(0)));
    if (!city.Check(state)) {
        return;
    }
    state.counters["target_ms"] = kTargetMs;
    city.RunTurningFrames(state);
}

void Cities(benchmark::internal::Benchmark* b) {
    b->ArgName("city")
        ->Arg(static_cast<int>(bench::CityKind::Buildings))
        ->Arg(static_cast<int>(bench::CityKind::RoadsAndProps))
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CityFrame)->Apply(Cities);
BENCHMARK(BM_CityFrameTurning)->Apply(Cities);

} // namespace
