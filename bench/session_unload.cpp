#include "bench/support/BenchCity.h"
#include "buildings/Building.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "map/Map.h"

#include <benchmark/benchmark.h>

// Leaving the living full city (see bench/support/BenchCity.h) and a player's lift in it. Targets: the
// session unload (both unload passes, the last save between them and the frame that frees the old world)
// at most 50 ms; a lift costs one road clean-up search, whatever the number of commute buildings.

namespace {

void BM_LivingCitySessionUnload(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state) || !city.ReportCounts(state)) {
        return;
    }
    for (auto _ : state) {
        city.UnloadCity();
        state.PauseTiming();
        city.RestoreCity();
        city.Engine().RunFrame();
        state.ResumeTiming();
    }
    // The counts of the city as it came back from its last save.
    city.ReportCounts(state);
    state.counters["target_ms"] = 50.0;
}
BENCHMARK(BM_LivingCitySessionUnload)->Unit(benchmark::kMillisecond);

// The landed commute building nearest the middle of the map's list, so it has neighbours on every side.
Building* MiddleCommuteBuilding() {
    const BuildingList& buildings = Map::Instance->CommuteBuildings();
    for (size_t i = buildings.size() / 2; i < buildings.size(); ++i) {
        if (Building* building = buildings[i].Get(); building != nullptr && building->Landed()) {
            return building;
        }
    }
    return nullptr;
}

// Back to the city its slot file holds, without saving the lifted state over it.
void RestoreFromSlot(bench::BenchCity& city) {
    Game::Instance->SetIsLoading(true);
    GameState::Unload1();
    GameState::Unload2();
    city.Engine().RunFrame();
    city.RestoreCity();
    city.Engine().RunFrame();
}

// A player lifts a house out of the living city: the clean-up despawns the roads no landed house needs. The
// city comes back from its slot, untimed, between lifts.
void BM_LivingCityPlayerLift(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state) || !city.ReportCounts(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Building* building = MiddleCommuteBuilding();
        if (building == nullptr) {
            state.SkipWithError("no landed commute building");
            return;
        }
        state.ResumeTiming();
        building->SetLanded(Landing::Lifted, Motion::Instant);
        state.PauseTiming();
        RestoreFromSlot(city);
        state.ResumeTiming();
    }
    city.ReportCounts(state);
}
BENCHMARK(BM_LivingCityPlayerLift)->Unit(benchmark::kMillisecond);

} // namespace
