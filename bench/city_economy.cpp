#include "bench/support/BenchCity.h"
#include "buildings/Resource.h"

#include <benchmark/benchmark.h>

// The economy on the living full city (citizens and trucks included), through the scene's own economy and its
// map. Targets: the frame step at most 20 us, supplied or short, a supply-and-demand update at most 200 us.

namespace {

constexpr bench::CityKind kCity = bench::CityKind::Living;

struct FrameStepAccess : Resource {
    static void Step(Resource& resource) { (resource.*(&FrameStepAccess::Update))(); }
};

void BM_FullCityUpdateSupplyAndDemand(benchmark::State& state) {
    bench::BenchCity city(kCity);
    if (!city.Check(state)) {
        return;
    }
    Resource* resource = Resource::Instance;
    for (auto _ : state) {
        resource->UpdateSupplyAndDemand(false);
    }
    city.ReportCounts(state);
}
BENCHMARK(BM_FullCityUpdateSupplyAndDemand)->Unit(benchmark::kMicrosecond);

void BM_FullCityFrameStep(benchmark::State& state) {
    bench::BenchCity city(kCity);
    if (!city.Check(state)) {
        return;
    }
    Resource* resource = Resource::Instance;
    for (auto _ : state) {
        FrameStepAccess::Step(*resource);
    }
    city.ReportCounts(state);
}
BENCHMARK(BM_FullCityFrameStep)->Unit(benchmark::kMicrosecond);

// Every stock sufficient: the frame that rebuilds the road demand list.
void BM_FullCityFrameStepSupplied(benchmark::State& state) {
    bench::BenchCity city(kCity);
    if (!city.Check(state)) {
        return;
    }
    Resource* resource = Resource::Instance;
    resource->InfinitePower = true;
    resource->InfiniteFood = true;
    resource->InfiniteRoads = true;
    for (auto _ : state) {
        FrameStepAccess::Step(*resource);
    }
    resource->ClearInfiniteSupplies();
    city.ReportCounts(state);
}
BENCHMARK(BM_FullCityFrameStepSupplied)->Unit(benchmark::kMicrosecond);

} // namespace
