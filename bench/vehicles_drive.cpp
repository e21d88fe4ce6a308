/*
 * Times frames of a city full of looping cars and counts the heap allocations made meanwhile. The
 * replaced global operator new bumps a counter; City lays the roads, spaces the cars along them
 * and runs warm-up frames. The benchmark then reads the counter before and after each iteration's
 * frames and turns the totals into per-frame figures.
 */
#include "buildings/BuildingDatabase.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadLine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "tests/support/TrafficVehicle.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// Runs for the whole process, set-up included, so only differences between two readings mean
// anything.
std::atomic<long> g_allocations{0};

} // namespace

// Counts every allocation so the steady state can be shown to allocate nothing. GCC cannot tell that the
// replaced operators pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for size 0, which would be taken for a failure here, so at least one
    // byte is asked for.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

#pragma GCC diagnostic pop

namespace {

// 25 runs of 20 tiles with 20 cars each make 500 road tiles and 500 vehicles.
constexpr int kRuns = 25;
constexpr int kRunLength = 20;
constexpr int kVehiclesPerRun = 20;
constexpr int kFrames = 600;

// 25 straight roads of 20 tiles, three rows apart; on each, 20 cars driving a loop up one lane and back
// down the other.
struct City {
    // Must exist before the constructor body creates objects; declared first, it is also destroyed
    // last.
    platform::Engine engine;
    Map* map = nullptr;
    std::vector<Vehicle*> vehicles;
    int roads = 0;

    City() {
        platform::Log::SetConsoleEnabled(false);
        VehicleComponentFactory::Register(VehicleComponentKind::Highway, &support::AddTraffic);
        {
            platform::ConstructionScope scope;
            platform::GameObject::Create("BuildingDatabase")->AddComponent<BuildingDatabase>();
        }
        {
            platform::ConstructionScope scope;
            map = platform::GameObject::Create("Map")->AddComponent<Map>();
        }
        for (int run = 0; run < kRuns; ++run) {
            std::vector<Vector2i> tiles;
            for (int x = 0; x < kRunLength; ++x) {
                // Run 0 lies on row 20, run 1 on row 23 and run 24 on row 92, each from x 30 to
                // 49.
                tiles.push_back({30 + x, 20 + run * 3});
                Road::Spawn(tiles.back());
                ++roads;
            }
            for (int i = 0; i < kVehiclesPerRun; ++i) {
                Vehicle* vehicle = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Highway);
                vehicle->SetRoadLine(RoadLine::CreateLoop(tiles));
                // Spreads the cars evenly round the loop: if it were 40 long, the spacing would be
                // 2 and car 3 would start at 6.
                const float spacing = vehicle->GetRoadLine()->TotalDistance() / kVehiclesPerRun;
                vehicle->m_distanceAlongLine = spacing * static_cast<float>(i);
                vehicle->SetTransform(*vehicle->GetRoadLine(), vehicle->m_distanceAlongLine);
                vehicle->IsDriving = true;
                vehicles.push_back(vehicle);
            }
        }
        // Warm-up frames, outside the timed loop and before the first counter reading.
        engine.RunFrames(60);
    }

    ~City() {
        // The registration is static and would outlast this City.
        VehicleComponentFactory::Register(VehicleComponentKind::Highway, nullptr);
        platform::Log::SetConsoleEnabled(true);
    }

    int Driving() const {
        return static_cast<int>(std::count_if(vehicles.begin(), vehicles.end(), [](const Vehicle* v) {
            return v->IsDriving && v->m_speed > 0.0f;
        }));
    }
};

void BM_VehiclesDrive(benchmark::State& state) {
    City city;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        city.engine.RunFrames(kFrames);
        allocations += g_allocations.load() - before;
    }
    const double vehicleFrames = static_cast<double>(city.vehicles.size()) * kFrames;
    state.counters["vehicles"] = static_cast<double>(city.vehicles.size());
    state.counters["roads"] = city.roads;
    state.counters["moving"] = city.Driving();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kFrames);
    // The rate divides by seconds and the inversion flips it, leaving microseconds per vehicle
    // frame: 3 iterations are 900,000 vehicle frames, stored as 0.9, so 0.45 s gives 0.5.
    state.counters["us_per_vehicle_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * vehicleFrames * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::printf("city: %zu vehicles on %d road tiles, %d moving after the run\n", city.vehicles.size(),
                city.roads, city.Driving());
}
// A fixed count keeps the run at 1,800 measured frames whatever the host's speed.
BENCHMARK(BM_VehiclesDrive)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
