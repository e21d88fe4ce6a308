#include "bench/support/BenchCity.h"
#include "services/GameTime.h"

#include <chrono>

#include <benchmark/benchmark.h>

// The time-away catch-up of the living full city (see bench/support/BenchCity.h): its slot loaded 30 days
// after its last save, so the gate queue replays its arrivals and departures, the delivery spawners their
// trucks and the buildings their production. Each iteration loads the slot twice, once with no time away
// and once 30 days on; the catch-up is the difference ("catch_up_ms"), the benchmark's time the load with
// it. Target: at most 20 ms for the catch-up.

namespace {

constexpr double kDaysAway = 30.0;

double LoadMilliseconds(bench::BenchCity& city) {
    const auto start = std::chrono::steady_clock::now();
    city.RestoreCity();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FullCityTimeAway30Days(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state)) {
        return;
    }
    double plain = 0.0;
    double away = 0.0;
    for (auto _ : state) {
        city.UnloadCity();
        plain += LoadMilliseconds(city);
        city.UnloadCity();
        city.AdvanceClock(kDaysAway * GameTime::kSecondsPerDay);
        const double load = LoadMilliseconds(city);
        away += load;
        state.SetIterationTime(load / 1000.0);
        if (GameTime::Instance == nullptr ||
            GameTime::Instance->SecsSinceLastPlayedCity() < kDaysAway * GameTime::kSecondsPerDay) {
            state.SkipWithError("the load did not count 30 days away");
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["load_ms"] = plain / iterations;
    state.counters["load_away_ms"] = away / iterations;
    state.counters["catch_up_ms"] = (away - plain) / iterations;
    // A frame frees the unloaded world, so the counts are the loaded city's.
    city.Engine().RunFrame();
    city.ReportCounts(state);
}
BENCHMARK(BM_FullCityTimeAway30Days)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
