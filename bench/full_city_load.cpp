#include "bench/support/BenchCity.h"

#include <benchmark/benchmark.h>

// Loading the living full city's slot (see bench/support/BenchCity.h): reading, checking and restoring
// its file, citizens and trucks included, with no time away. The unload before is not counted. Target: at
// most 50 ms.

namespace {

void BM_FullCityLoad(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        city.UnloadCity();
        state.ResumeTiming();
        city.RestoreCity();
    }
    // A frame frees the unloaded world, so the counts are the loaded city's.
    city.Engine().RunFrame();
    city.ReportCounts(state);
}
BENCHMARK(BM_FullCityLoad)->Unit(benchmark::kMillisecond);

} // namespace
