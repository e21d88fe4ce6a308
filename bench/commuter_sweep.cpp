// The whole headless frame of the buildings benchmark city (at least 350 card buildings on about 2,500
// roads) with 0, 100, 300 or 500 commuting citizens, after half a minute of the city clock. Target: at most
// 2 ms a frame on one core with 500, a cost that grows in step with the commuters, and no road tile
// holding more driving cars than its two lanes fit. Each iteration is one frame, so the time is the frame
// figure; each run prints the cars driving on average, the most driving cars seen on one tile and the share
// of the driving cars that were moving, beside the targets.
#include "bench/support/BenchCity.h"
#include "buildings/Resource.h"
#include "core/Entity.h"
#include "map/Map.h"
#include "platform/math/Random.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr double kTargetMsAt500 = 2.0;
// A car is 0.84 long and keeps that much to the car ahead: two to a lane of a one-unit tile, two lanes.
constexpr int kCarsALaneFits = 2;
constexpr int kLanes = 2;
constexpr int kTileFits = kCarsALaneFits * kLanes;
constexpr int kWarmUpFrames = 30 * 60;
constexpr int kFrames = 600;
// Counting every tile is not part of the frame: every so many frames, outside the timed part.
constexpr int kSampleEvery = 10;

struct Traffic {
    int Driving = 0;
    int Moving = 0;
    int MostOnOneTile = 0;
};

Traffic CountTraffic(const std::vector<platform::Ref<Vehicle>>& citizens) {
    Traffic traffic;
    std::unordered_map<long long, int> perTile;
    for (const platform::Ref<Vehicle>& citizen : citizens) {
        const Vehicle* car = citizen.Get();
        if (car == nullptr || !car->IsDriving || !car->HasSegment()) {
            continue;
        }
        ++traffic.Driving;
        traffic.Moving += car->m_speed > 0.0f ? 1 : 0;
        const Vector2i tile = car->TilePos();
        const int count = ++perTile[static_cast<long long>(tile.x) * 100000 + tile.y];
        traffic.MostOnOneTile = std::max(traffic.MostOnOneTile, count);
    }
    return traffic;
}

void BM_CommuterSweep(benchmark::State& state) {
    const int commuters = static_cast<int>(state.range(0));
    bench::BenchCity city(bench::CityKind::Buildings);
    if (!city.Check(state)) {
        return;
    }
    Resource::Instance->InfiniteFood = true;
    Resource::Instance->InfinitePower = true;
    platform::Random::InitState(500);
    std::vector<platform::Ref<Vehicle>> citizens;
    const auto& types = Entity::CarTypes;
    for (int i = 0; i < commuters; ++i) {
        citizens.emplace_back(
            Vehicle::Spawn(types[static_cast<size_t>(i) % types.size()], Vehicle::DriveType::Commute));
    }
    CommuteManager::Instance->EnableCommuteTimer(true);
    CommuteManager::Instance->StartCommute();
    city.RunUntil([] { return false; }, kWarmUpFrames);

    int mostOnOneTile = 0;
    int samples = 0;
    long long driving = 0;
    long long moving = 0;
    int frame = 0;
    for (auto _ : state) {
        city.Engine().RunFrame();
        if (++frame % kSampleEvery == 0) {
            state.PauseTiming();
            const Traffic traffic = CountTraffic(citizens);
            mostOnOneTile = std::max(mostOnOneTile, traffic.MostOnOneTile);
            ++samples;
            driving += traffic.Driving;
            moving += traffic.Moving;
            state.ResumeTiming();
        }
    }
    city.ReportCounts(state);
    const double movingShare = driving > 0 ? static_cast<double>(moving) / static_cast<double>(driving) : 1.0;
    state.counters["commuters"] = commuters;
    state.counters["most_on_one_tile"] = mostOnOneTile;
    state.counters["moving_share"] = movingShare;
    const double drivingOnAverage = samples > 0 ? static_cast<double>(driving) / samples : 0.0;
    state.counters["driving"] = drivingOnAverage;
    std::printf(
        "%d commuters on %d buildings, %.0f driving on average: at most %d driving cars on one tile (a "
        "tile fits %d), %.0f %% of the driving cars moving; frame target %.1f ms with 500\n",
        commuters, Map::Instance->GetBuildingCount(), drivingOnAverage, mostOnOneTile, kTileFits,
        movingShare * 100.0, kTargetMsAt500);
}
BENCHMARK(BM_CommuterSweep)
    ->Arg(0)
    ->Arg(100)
    ->Arg(300)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);

} // namespace
