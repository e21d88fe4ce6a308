#include "bench/support/BenchCity.h"
#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/Resource.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "map/Map.h"
#include "services/GameTime.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <chrono>
#include <optional>

#include <benchmark/benchmark.h>

// The time-away catch-up of the living full city (see bench/support/BenchCity.h), its slot loaded 30 days
// after its last save. The catch-up is timed by its parts, not as the difference of two whole loads (that
// difference drowned in the loads' noise):
// - "supply_ms": the stocks the city consumed while away;
// - "spawners_ms": the delivery spawner's trucks that came, and the gate queue's replay of the arrivals and
//   departures of the time away, each restored again from the slot's records on the caught-up clock;
// - "production_ms": a frame in which every building spends its production credit for the time away, the
//   credit given again after the load's first frame spent it (the frame's own work included, so this part
//   is an upper bound; "frame_ms" is the next frame, with no credit, for comparison).
// "catch_up_ms" is their sum, beside "target_ms"; "load_away_ms" (the whole load) and "first_frame_ms" (its
// first frame, with the credit and every start-up) are for reference.

namespace {

constexpr double kDaysAway = 30.0;
constexpr double kTargetMs = 20.0;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The slot as the last unload left it: what the restore read.
std::optional<GameState::Snapshot> SavedSlot() {
    Game::State.FinishWrites();
    return GameState::LoadUserGame(GameState::GetGameFile(GameSlot::User1));
}

double TimeSupply() {
    Resource* resource = Resource::Instance;
    const auto away = static_cast<float>(GameTime::Instance->AdjustedSecsSinceLastPlayedCity());
    const auto start = Clock::now();
    resource->ConsumeResourcesAtGameLoad(away);
    return MillisecondsSince(start);
}

// The spawners' own restore, from an empty queue and empty bays as at load.
double TimeSpawners(bench::BenchCity& city, const GameState::Snapshot& slot) {
    SpawnerAutoDeliveries* trucks = SpawnerAutoDeliveries::Instance;
    SpawnerCitizenVehicles* citizens = SpawnerCitizenVehicles::Instance;
    trucks->ClearAll();
    citizens->ClearAll();
    city.Engine().RunFrame();
    const auto start = Clock::now();
    trucks->Restore(&slot.SpawnerAutoDeliveries);
    citizens->Restore(&slot.SpawnerCitizenVehicles);
    return MillisecondsSince(start);
}

// As the restore credits each building with the time away.
void CreditTimeAway() {
    const auto adjusted = static_cast<float>(GameTime::Instance->AdjustedSecsSinceLastPlayedCity());
    const auto unadjusted = static_cast<float>(GameTime::Instance->SecsSinceLastPlayedCity());
    for (const platform::Ref<Building>& ref : Map::Instance->AllBuildings()) {
        Building* building = ref.Get();
        if (building == nullptr) {
            continue;
        }
        const bool attraction = building->m_buildingData != nullptr &&
                                building->m_buildingData->m_resourceType == ResourceType::Attraction;
        building->m_coinProductionExtraTime = adjusted;
        building->m_resourceProductionExtraTime = attraction ? unadjusted : adjusted;
    }
}

double TimeFrame(bench::BenchCity& city) {
    const auto start = Clock::now();
    city.Engine().RunFrame();
    return MillisecondsSince(start);
}

void BM_FullCityTimeAway30Days(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state)) {
        return;
    }
    double load = 0.0;
    double supply = 0.0;
    double spawners = 0.0;
    double firstFrame = 0.0;
    double production = 0.0;
    double plainFrame = 0.0;
    for (auto _ : state) {
        city.UnloadCity();
        const std::optional<GameState::Snapshot> slot = SavedSlot();
        if (!slot) {
            state.SkipWithError("the slot could not be read back");
            return;
        }
        city.AdvanceClock(kDaysAway * GameTime::kSecondsPerDay);
        auto start = Clock::now();
        city.RestoreCity();
        load += MillisecondsSince(start);
        if (GameTime::Instance == nullptr || Resource::Instance == nullptr ||
            SpawnerAutoDeliveries::Instance == nullptr || SpawnerCitizenVehicles::Instance == nullptr ||
            GameTime::Instance->SecsSinceLastPlayedCity() < kDaysAway * GameTime::kSecondsPerDay) {
            state.SkipWithError("the load did not count 30 days away");
            return;
        }
        firstFrame += TimeFrame(city);
        CreditTimeAway();
        const double credited = TimeFrame(city);
        plainFrame += TimeFrame(city);
        const double consumed = TimeSupply();
        const double replayed = TimeSpawners(city, *slot);
        supply += consumed;
        spawners += replayed;
        production += credited;
        const double iteration = consumed + replayed + credited;
        state.SetIterationTime(iteration / 1000.0);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["load_away_ms"] = load / iterations;
    state.counters["supply_ms"] = supply / iterations;
    state.counters["spawners_ms"] = spawners / iterations;
    state.counters["production_ms"] = production / iterations;
    state.counters["frame_ms"] = plainFrame / iterations;
    state.counters["first_frame_ms"] = firstFrame / iterations;
    state.counters["catch_up_ms"] = (supply + spawners + production) / iterations;
    state.counters["target_ms"] = kTargetMs;
    city.ReportCounts(state);
}
BENCHMARK(BM_FullCityTimeAway30Days)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
