/*
 * Times the delivery draw on its own: the engine, building table and database component are set up
 * once before the loop, and each iteration makes a single draw. Both random sources start from a
 * fixed seed, so their starting state is the same for each run.
 */
#include "content/buildings/BuildingTable.h"
#include "platform/math/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "progression/DeliveryDatabase.h"

#include <array>

#include <benchmark/benchmark.h>

namespace {

// One reveal's draw for a level-10 city with the shipped delivery table, cycling through the truck types.
// Target: at most 50 us per delivery.
void BM_GetNextDelivery(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine;
    platform::RandomSource::SeedShared(11);
    platform::Random::InitState(11);
    BuildingTable::Install();
    platform::GameObject::Create("DeliveryDatabase")->AddComponent<DeliveryDatabase>();
    DeliveryDatabase& database = *DeliveryDatabase::Instance;
    const std::array<EntityType, 7> trucks = {
        EntityType::DeliveryTruckReward1, EntityType::DeliveryTruckReward2, EntityType::DeliveryTruckReward3,
        EntityType::DeliveryTruckReward4, EntityType::DeliveryTruckReward5, EntityType::DeliveryTruckAdWatch,
        EntityType::DeliveryTruckAuto};
    size_t next = 0;
    for (auto _ : state) {
        std::optional<Delivered> pack = database.GetNextDelivery(10, trucks[next]);
        // Without this the compiler could drop the unused result, and perhaps work behind it.
        benchmark::DoNotOptimize(pack);
        // Wraps from 6 back to 0, so seven iterations ask once for each truck type and the
        // reported time is a mean over them.
        next = (next + 1) % trucks.size();
    }
    state.SetItemsProcessed(state.iterations());
    platform::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_GetNextDelivery);

} // namespace
