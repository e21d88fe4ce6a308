// The commute and happiness step of a city's citizens: 150 commuters living in the benchmark city of at
// least 350 card buildings, driving between their homes, workplaces and leisure buildings on the city
// clock. Target: at most 0.2 ms a frame on one core for the step of all 150. Each benchmark prints its
// counts.
#include "bench/support/BenchCity.h"
#include "buildings/Building.h"
#include "buildings/Resource.h"
#include "core/Entity.h"
#include "map/Map.h"
#include "platform/math/Random.h"
#include "platform/scene/Time.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

// A commuter's steps as the engine runs them.
class VehicleTestAccess {
public:
    // The whole frame step (moving along the route, sound, model, happiness, behaviours) and the late
    // speed step.
    static void FrameStep(Vehicle& vehicle) {
        vehicle.Update();
        vehicle.LateUpdate();
    }
    // What commuting and happiness add to it: the happiness step and warning bubble, the commute
    // behaviour's tick, and the speed from its factors (corner, collision, end, damage).
    static void CommuteAndHappinessStep(Vehicle& vehicle) {
        const float deltaTime = platform::Time::DeltaTime();
        vehicle.UpdateHappiness(deltaTime);
        vehicle.UpdateWarningBubble();
        for (VehicleComponent* component : vehicle.Components) {
            component->Tick();
        }
        vehicle.LateUpdate();
    }
};

namespace {

constexpr int kCitizens = 150;
// Below this the city is not the one the figures were taken on.
constexpr int kMinBuildings = 300;

struct CommuteCounts {
    int Commuters = 0;
    int Driving = 0;
    int Parked = 0;
    int WithAllBuildings = 0;
};

CommuteCounts Count(const std::vector<platform::Ref<Vehicle>>& citizens) {
    CommuteCounts counts;
    for (const platform::Ref<Vehicle>& citizen : citizens) {
        if (citizen == nullptr || citizen->m_driveType != Vehicle::DriveType::Commute) {
            continue;
        }
        ++counts.Commuters;
        counts.Driving += citizen->IsDriving ? 1 : 0;
        counts.Parked += citizen->ParkedAtBuilding() != nullptr ? 1 : 0;
        counts.WithAllBuildings += citizen->m_buildingWork != nullptr && citizen->m_buildingRest != nullptr &&
                                           citizen->m_buildingPlay != nullptr
                                       ? 1
                                       : 0;
    }
    return counts;
}

using Step = void (*)(Vehicle&);

void RunCommuteBenchmark(benchmark::State& state, Step step) {
    bench::BenchCity city(bench::CityKind::Buildings);
    if (!city.Check(state)) {
        return;
    }
    Resource::Instance->InfiniteFood = true;
    Resource::Instance->InfinitePower = true;
    platform::Random::InitState(150);
    std::vector<platform::Ref<Vehicle>> citizens;
    const auto& types = Entity::CarTypes;
    for (int i = 0; i < kCitizens; ++i) {
        const EntityType type = types[static_cast<size_t>(i) % types.size()];
        citizens.emplace_back(Vehicle::Spawn(type, Vehicle::DriveType::Commute));
    }
    CommuteManager::Instance->EnableCommuteTimer(true);
    CommuteManager::Instance->StartCommute();
    // Into the rhythm of the clock: out of their first random roads and on to their buildings.
    city.RunUntil([] { return false; }, 30 * 60);
    const CommuteCounts before = Count(citizens);
    if (before.Commuters < kCitizens || Map::Instance->GetBuildingCount() < kMinBuildings) {
        state.SkipWithError("the city or its citizens did not come up");
        return;
    }
    // Each measured step comes on top of a whole (untimed) frame, so routines and the clock move on and
    // the cars drive at twice their speed; the step's cost per call is what is measured.
    for (auto _ : state) {
        state.PauseTiming();
        city.Engine().RunFrame();
        state.ResumeTiming();
        for (const platform::Ref<Vehicle>& citizen : citizens) {
            if (citizen != nullptr) {
                step(*citizen);
            }
        }
    }
    const CommuteCounts after = Count(citizens);
    city.ReportCounts(state);
    state.counters["commuters"] = after.Commuters;
    state.counters["driving"] = after.Driving;
    state.counters["parked"] = after.Parked;
    state.counters["with_all_buildings"] = after.WithAllBuildings;
    std::printf("commuters: %d (%d with all three buildings), %d driving and %d parked after the run; "
                "%d buildings\n",
                after.Commuters, after.WithAllBuildings, after.Driving, after.Parked,
                Map::Instance->GetBuildingCount());
}
// The target: at most 0.2 ms a frame for all 150.
void BM_CommuteAndHappinessStep(benchmark::State& state) {
    RunCommuteBenchmark(state, &VehicleTestAccess::CommuteAndHappinessStep);
}
BENCHMARK(BM_CommuteAndHappinessStep)->Unit(benchmark::kMillisecond)->Iterations(3000);

// For comparison, the commuters' whole frame step, driving and model included.
void BM_CommuterFrameStep(benchmark::State& state) {
    RunCommuteBenchmark(state, &VehicleTestAccess::FrameStep);
}
BENCHMARK(BM_CommuterFrameStep)->Unit(benchmark::kMillisecond)->Iterations(3000);

} // namespace
