#include "buildings/Resource.h"
#include "buildings/ResourceCity.h"
#include "core/Session.h"
#include "map/Road.h"
#include "platform/math/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

// The economy of a full city: 400 card buildings (a tenth of them producing each resource, the rest
// consuming power), 300 commuting citizens and 2,000 play-grid roads. Targets: a supply-and-demand
// recompute within 200 us, a per-frame step within 20 us.

namespace {

class BigCity final : public ResourceCity {
public:
    std::vector<BuildingEntry> Buildings;
    std::vector<CitizenEntry> Citizens;
    std::vector<platform::Ref<Road>> Roads;
    float Sink = 0.0f;

    void GatherBuildings(std::vector<BuildingEntry>& out) override { out = Buildings; }
    bool IsConnectedToPower(size_t building) const override { return Buildings[building].ConnectedToPower; }
    void SetPowerLevel(size_t, float level) override { Sink += level; }
    void GatherCitizens(std::vector<CitizenEntry>& out) override { out = Citizens; }
    void SetFoodLevel(size_t, float level) override { Sink += level; }
    const std::vector<platform::Ref<Road>>& PlayGridRoads() const override { return Roads; }
    // The roads never change here: as the game's map, the city says so unless told to leave it untold.
    std::optional<uint64_t> RoadStateStamp() const override {
        return TracksRoads ? std::optional<uint64_t>(1) : std::nullopt;
    }
    bool TracksRoads = true;
};

// Update is the engine's to call; the benchmark calls it directly.
class SteppedResource : public Resource {
public:
    void Step() { Update(); }
};

struct EconomyCity {
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    Session session{false, false, GameSlot::User1, GameSlot::User1, false};
    BigCity city;
    SteppedResource* resource = nullptr;

    EconomyCity() {
        platform::Log::SetConsoleEnabled(false);
        Session::SetCurrent(&session);
        platform::Random::InitState(7);
        for (int i = 0; i < 400; ++i) {
            ResourceCity::BuildingEntry entry;
            const int kind = i % 10;
            entry.Produces = kind == 0   ? ResourceType::Power
                             : kind == 1 ? ResourceType::Food
                             : kind == 2 ? ResourceType::Roads
                                         : ResourceType::None;
            entry.StorageCapacity = kind < 3 ? 200 : 0;
            entry.ProductionCapacity = kind < 3 ? 20 : 0;
            entry.MaxProductionRate = kind < 3 ? 0.33f : 0.0f;
            entry.ConnectedToPower = i % 7 != 0;
            entry.PowerRequirement = kind < 3 ? 0 : 1 + i % 3;
            entry.PowerUsagePerSec = 0.02f;
            entry.Centre = {static_cast<float>(i % 70), 0.0f, static_cast<float>(i / 70)};
            city.Buildings.push_back(entry);
        }
        for (int i = 0; i < 300; ++i) {
            city.Citizens.push_back({static_cast<int64_t>((i * 7919) % 1000), 0.01f, 1});
        }
        for (int i = 0; i < 2000; ++i) {
            city.Roads.emplace_back(platform::GameObject::Create("Road")->AddComponent<Road>());
        }
        resource = platform::GameObject::Create("Resource")->AddComponent<SteppedResource>();
        resource->SetCity(&city);
        resource->Init(10000, 10000, 10000, 100000, 100000, 100000);
        resource->UpdateSupplyAndDemand(true);
        engine->RunFrame();
    }

    // The world goes first: its economy's routines still read the session and the city as they stop.
    ~EconomyCity() {
        engine.reset();
        Session::SetCurrent(nullptr);
        platform::Log::SetConsoleEnabled(true);
    }
};

EconomyCity& City() {
    static EconomyCity city;
    return city;
}

// The city's counts on the benchmark's counters; a city smaller than the header states fails the benchmark.
void ReportCounts(benchmark::State& state, const EconomyCity& c) {
    const auto buildings = static_cast<int>(c.city.Buildings.size());
    const auto commuters = static_cast<int>(c.city.Citizens.size());
    const auto roads = static_cast<int>(c.city.Roads.size());
    state.counters["buildings"] = buildings;
    state.counters["commuters"] = commuters;
    state.counters["roads"] = roads;
    if (buildings < 400 || commuters < 300 || roads < 2000) {
        state.SkipWithError("the economy's city is smaller than stated");
    }
}

void BM_UpdateSupplyAndDemand(benchmark::State& state) {
    EconomyCity& c = City();
    for (auto _ : state) {
        c.resource->UpdateSupplyAndDemand(false);
    }
    benchmark::DoNotOptimize(c.city.Sink);
    ReportCounts(state, c);
}
BENCHMARK(BM_UpdateSupplyAndDemand)->Unit(benchmark::kMicrosecond);

// Road supplies short: consumption, alerts, bars and allocation without the road list rebuild.
void BM_FrameStepShortOfRoads(benchmark::State& state) {
    EconomyCity& c = City();
    c.resource->DirectAdd(ResourceType::Roads, -100000, true);
    for (auto _ : state) {
        c.resource->Step();
    }
    c.resource->DirectAdd(ResourceType::Roads, 100000, true);
    benchmark::DoNotOptimize(c.city.Sink);
    ReportCounts(state, c);
}
BENCHMARK(BM_FrameStepShortOfRoads)->Unit(benchmark::kMicrosecond);

// Every stock sufficient, stepped frame after frame; `tracksRoads` says whether the city reports its road
// changes.
void RunSupplied(benchmark::State& state, bool tracksRoads) {
    EconomyCity& c = City();
    c.city.TracksRoads = tracksRoads;
    c.resource->InfinitePower = true;
    c.resource->InfiniteFood = true;
    c.resource->InfiniteRoads = true;
    for (auto _ : state) {
        c.resource->Step();
    }
    c.resource->ClearInfiniteSupplies();
    c.city.TracksRoads = true;
    benchmark::DoNotOptimize(c.city.Sink);
    ReportCounts(state, c);
}

// The road demand list is rebuilt every frame, from the keys of the last walk over the roads while the city
// reports none of them changed.
void BM_FrameStepSupplied(benchmark::State& state) {
    RunSupplied(state, true);
}
BENCHMARK(BM_FrameStepSupplied)->Unit(benchmark::kMicrosecond);

// The same on a city that does not report its road changes: every frame reads every road.
void BM_FrameStepSuppliedUntrackedRoads(benchmark::State& state) {
    RunSupplied(state, false);
}
BENCHMARK(BM_FrameStepSuppliedUntrackedRoads)->Unit(benchmark::kMicrosecond);

} // namespace
