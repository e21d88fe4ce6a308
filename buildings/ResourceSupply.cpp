#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingLevel.h"
#include "buildings/Resource.h"
#include "buildings/ResourceHudPort.h"
#include "buildings/ShopPort.h"
#include "core/Entity.h"
#include "core/GameContext.h"
#include "map/Road.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "services/GameTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kPower = 0;
constexpr int kFood = 1;
constexpr int kRoads = 2;

int SlotOf(ResourceType type) {
    switch (type) {
    case ResourceType::Power:
        return kPower;
    case ResourceType::Food:
        return kFood;
    case ResourceType::Roads:
        return kRoads;
    default:
        return -1;
    }
}

// Function objects rather than pointers, so the sorts inline their comparisons.
constexpr auto ByDistance = [](const Resource::BuildingSortItem& a, const Resource::BuildingSortItem& b) {
    return a.m_distSq < b.m_distSq;
};

constexpr auto BySpawnId = [](const Resource::CitizenItem& a, const Resource::CitizenItem& b) {
    return a.m_spawnId < b.m_spawnId;
};

constexpr int kRoadKeys = 1000;

bool IsWarnedOrDamaged(const Road& road) {
    return road.m_damage != Road::DamageType::None;
}

// Bit for bit, so the table is rebuilt whenever a key changes at all.
bool SameKey(const platform::Keyframe& a, const platform::Keyframe& b) {
    return a.Time == b.Time && a.Value == b.Value && a.InTangent == b.InTangent &&
           a.OutTangent == b.OutTangent;
}

} // namespace

void Resource::UpdateSupplyAndDemand(bool forced) {
    if (!forced && GameContext::Instance != nullptr && GameContext::Instance->IsLoading()) {
        return;
    }
    int storage[3] = {0, 0, 0};
    float production[3] = {0.0f, 0.0f, 0.0f};
    float rates[3] = {0.0f, 0.0f, 0.0f};
    int required[3] = {0, 0, 0};
    GatherBuildings(storage, production, rates[kPower], required[kPower]);
    SortPowerConsumers();
    GatherCitizens(rates[kFood], required[kFood]);
    UpdateRoadDemandList();
    BuildPendingRoadDemandList();
    required[kRoads] = m_listedRoadTotals.Requirement;
    rates[kRoads] = m_listedRoadTotals.ConsumeRate;
    StoreSupplyAndDemand(storage, production, rates, required);
    LogSupplyAndDemandIfChanged();
    if (!m_supplyAndDemandInitialised) {
        ConsumeResourcesAtGameLoad();
    }
    AllocateResourcesToBuildings();
    AllocateResourcesToVehicles();
    AllocateResourcesToRoads();
    m_supplyAndDemandInitialised = true;
}

// Every building change recomputes: the line tells only what changed.
void Resource::LogSupplyAndDemandIfChanged() {
    const SupplyFigures figures{{m_storagePower, m_storageFood, m_storageRoads},
                                {m_requiredPower, m_requiredFood, m_requiredRoads},
                                {m_consumeRatePower, m_consumeRateFood, m_consumeRateRoads}};
    if (!m_lastSupplyLine.empty() && figures == m_lastSupplyFigures) {
        return;
    }
    m_lastSupplyFigures = figures;
    std::string line = platform::Format(
        "Resources:  Power=[storage {0}, required {1}, usage {2:0.00}/sec]  Food=[storage {3}, required {4}, "
        "usage {5:0.00}/sec]  Road=[storage {6}, required {7}, usage {8:0.00}/sec]",
        m_storagePower, m_requiredPower, m_consumeRatePower, m_storageFood, m_requiredFood, m_consumeRateFood,
        m_storageRoads, m_requiredRoads, m_consumeRateRoads);
    if (line != m_lastSupplyLine) {
        platform::Log::Info(line);
        m_lastSupplyLine = std::move(line);
    }
}

void Resource::GatherBuildings(int storage[3], float production[3], float& powerRate, int& powerRequired) {
    m_buildingsProducingPower.clear();
    m_buildingsRequiringPower.clear();
    City().GatherBuildings(m_buildingEntries);
    for (size_t i = 0; i < m_buildingEntries.size(); ++i) {
        const ResourceCity::BuildingEntry& entry = m_buildingEntries[i];
        if (const int slot = SlotOf(entry.Produces); slot >= 0) {
            production[slot] += entry.MaxProductionRate;
            storage[slot] += entry.StorageCapacity;
        }
        if (entry.ConnectedToPower) {
            powerRate += entry.PowerUsagePerSec;
            powerRequired += entry.PowerRequirement;
        }
        if (entry.Produces == ResourceType::Power && entry.ProductionCapacity > 0) {
            m_buildingsProducingPower.push_back(i);
        }
        if (entry.PowerRequirement >= 1) {
            m_buildingsRequiringPower.push_back(
                {i, std::numeric_limits<float>::infinity(), entry.PowerRequirement});
        }
    }
}

// Nearest power producer first. Buildings rarely move between updates: while every site stands as at the
// last sort, that order still holds.
void Resource::SortPowerConsumers() {
    if (m_buildingsProducingPower.empty()) {
        return;
    }
    if (PowerSitesUnchanged()) {
        m_buildingsRequiringPower = m_sortedPowerConsumers;
        return;
    }
    for (BuildingSortItem& item : m_buildingsRequiringPower) {
        const platform::Vector3 centre = m_buildingEntries[item.m_building].Centre;
        for (size_t producer : m_buildingsProducingPower) {
            const platform::Vector3 d = m_buildingEntries[producer].Centre - centre;
            item.m_distSq = std::min(item.m_distSq, d.x * d.x + d.y * d.y + d.z * d.z);
        }
    }
    std::sort(m_buildingsRequiringPower.begin(), m_buildingsRequiringPower.end(), ByDistance);
    m_sortedPowerConsumers = m_buildingsRequiringPower;
}

// Compares what the sort reads of each building with the last sort's, and keeps the new sites.
bool Resource::PowerSitesUnchanged() {
    bool same = m_powerSites.size() == m_buildingEntries.size();
    m_powerSites.resize(m_buildingEntries.size());
    for (size_t i = 0; i < m_buildingEntries.size(); ++i) {
        const ResourceCity::BuildingEntry& entry = m_buildingEntries[i];
        const PowerSite site{entry.Centre.x, entry.Centre.y, entry.Centre.z, entry.PowerRequirement,
                             entry.Produces == ResourceType::Power && entry.ProductionCapacity > 0};
        same = same && site == m_powerSites[i];
        m_powerSites[i] = site;
    }
    return same;
}

void Resource::GatherCitizens(float& foodRate, int& foodRequired) {
    m_vehiclesRequiringFood.clear();
    City().GatherCitizens(m_citizenEntries);
    for (size_t i = 0; i < m_citizenEntries.size(); ++i) {
        const ResourceCity::CitizenEntry& entry = m_citizenEntries[i];
        foodRate += entry.FoodUsagePerSec;
        foodRequired += entry.FoodRequirement;
        if (entry.FoodRequirement > 0) {
            m_vehiclesRequiringFood.push_back({i, entry.SpawnId, entry.FoodRequirement});
        }
    }
    std::sort(m_vehiclesRequiringFood.begin(), m_vehiclesRequiringFood.end(), BySpawnId);
}

void Resource::StoreSupplyAndDemand(const int storage[3], const float production[3], const float rates[3],
                                    const int required[3]) {
    if (m_supplyAndDemandInitialised) {
        UpdateUsageStatus(m_consumeRatePower, rates[kPower], m_consumeRateFood, rates[kFood],
                          m_consumeRateRoads, rates[kRoads]);
    }
    m_consumeRatePower = rates[kPower];
    m_consumeRateFood = rates[kFood];
    m_consumeRateRoads = rates[kRoads];
    m_maxProduceRatePower = production[kPower];
    m_maxProduceRateFood = production[kFood];
    m_maxProduceRateRoads = production[kRoads];
    if (m_supplyAndDemandInitialised) {
        UpdateStorageStatus(m_storagePower, storage[kPower], m_storageFood, storage[kFood], m_storageRoads,
                            storage[kRoads]);
    }
    for (int slot = 0; slot < 3; ++slot) {
        Stock stock = StockAt(slot);
        stock.Storage = storage[slot];
        stock.Level = std::clamp(stock.Level, 0, stock.Storage);
        NotifyStock(stock.Type, StockChange::Counted);
        stock.Required = required[slot];
    }
}

float Resource::SafeRoadDamagePercent() const {
    return m_maxRoadDamagePercent > 0.0f ? m_maxRoadDamagePercent : 1.0f;
}

float Resource::RoadCurveAt(int currentRoadCount) const {
    const float x = static_cast<float>(currentRoadCount) / static_cast<float>(std::max(m_roadUntilMax, 1));
    return m_roadRequirementCurve.Evaluate(x);
}

int Resource::RoadRequirementAt(float c) const {
    return static_cast<int>(std::floor(static_cast<float>(m_roadRequirementMin) +
                                       c * static_cast<float>(m_roadRequirementMax - m_roadRequirementMin)));
}

float Resource::RoadConsumeRateAt(float c) const {
    return m_roadConsumeRateMin + c * (m_roadConsumeRateMax - m_roadConsumeRateMin);
}

int Resource::GetRoadRequirement(int currentRoadCount) const {
    return RoadRequirementAt(RoadCurveAt(currentRoadCount));
}

float Resource::GetRoadConsumeRate(int currentRoadCount) const {
    return RoadConsumeRateAt(RoadCurveAt(currentRoadCount));
}

int Resource::GetTotalRoadRequirement() {
    BuildPendingRoadDemandList();
    int64_t total = 0;
    for (const RoadSortItem& item : m_roadsRequringResource) {
        if (const Road* road = item.m_road.Get()) {
            total += road->m_demand;
        }
    }
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

float Resource::GetTotalRoadConsumeRate() {
    BuildPendingRoadDemandList();
    float total = 0.0f;
    for (const RoadSortItem& item : m_roadsRequringResource) {
        if (const Road* road = item.m_road.Get()) {
            total += road->m_consumeRate;
        }
    }
    return total;
}

// The curve is read per play-grid position; the table holds its figures until a parameter changes.
bool Resource::RefreshRoadDemandTable(size_t count) {
    RoadDemandTable& table = m_roadDemandTable;
    const bool same = table.CurveKeys.size() == m_roadRequirementCurve.Keys().size() &&
                      std::equal(table.CurveKeys.begin(), table.CurveKeys.end(),
                                 m_roadRequirementCurve.Keys().begin(), SameKey) &&
                      table.UntilMax == m_roadUntilMax && table.RequirementMin == m_roadRequirementMin &&
                      table.RequirementMax == m_roadRequirementMax && table.RateMin == m_roadConsumeRateMin &&
                      table.RateMax == m_roadConsumeRateMax;
    if (!same) {
        table.CurveKeys = m_roadRequirementCurve.Keys();
        table.UntilMax = m_roadUntilMax;
        table.RequirementMin = m_roadRequirementMin;
        table.RequirementMax = m_roadRequirementMax;
        table.RateMin = m_roadConsumeRateMin;
        table.RateMax = m_roadConsumeRateMax;
        table.Demand.clear();
        table.ConsumeRate.clear();
    }
    for (size_t i = table.Demand.size(); i < count; ++i) {
        const float c = RoadCurveAt(static_cast<int>(i));
        table.Demand.push_back(RoadRequirementAt(c));
        table.ConsumeRate.push_back(RoadConsumeRateAt(c));
    }
    return !same;
}

void Resource::UpdateRoadDemandList() {
    const std::vector<platform::Ref<Road>>& roads = City().PlayGridRoads();
    RefreshRoadDemandTable(roads.size());
    m_roadListBoundary = GatherRoadKeys(roads);
    DrawRoadKeys();
    m_roadListPending = true;
}

// A supplied frame repairs every listed road, then rebuilds the list. While the play grid holds the very
// roads of the last rebuild, all live and none warned or damaged, the repair has nothing to do and there is
// no warned road to place, so this walk does the rebuild alone and the list is built from its keys when read.
// Answers false as soon as one road breaks that, having changed nothing the full path would not set again.
// While the city reports no road change since the last such walk, its keys stand and no road is read.
bool Resource::RebuildSoundRoadDemandList() {
    const std::vector<platform::Ref<Road>>& roads = City().PlayGridRoads();
    if (roads.size() != m_listedRoads.size()) {
        return false;
    }
    const bool tableChanged = RefreshRoadDemandTable(roads.size());
    const std::optional<uint64_t> stamp = City().RoadStateStamp();
    const bool unchanged =
        !tableChanged && stamp.has_value() && m_soundWalkStamp == stamp && m_soundWalkRoads == &roads;
    if (!unchanged && !WalkSoundRoads(roads)) {
        return false;
    }
    m_soundWalkStamp = stamp;
    m_soundWalkRoads = &roads;
    FinishSoundRebuild();
    return true;
}

bool Resource::WalkSoundRoads(const std::vector<platform::Ref<Road>>& roads) {
    const std::vector<int>& demand = m_roadDemandTable.Demand;
    const std::vector<float>& consumeRate = m_roadDemandTable.ConsumeRate;
    // The keys go to a second buffer: a pending list is still built from the last rebuild's.
    m_soundRoadKeys.resize(roads.size());
    for (size_t i = 0; i < roads.size(); ++i) {
        Road* road = roads[i].Get();
        if (road == nullptr || road != m_listedRoads[i].Get() || IsWarnedOrDamaged(*road)) {
            return false;
        }
        if (!road->UnderConstruction()) {
            road->m_demand = demand[i];
            road->m_consumeRate = consumeRate[i];
        }
        m_soundRoadKeys[i] = {static_cast<uint32_t>(i), 0, road->m_demand, road->m_consumeRate};
    }
    m_roadKeys.swap(m_soundRoadKeys);
    return true;
}

void Resource::FinishSoundRebuild() {
    m_warnedRoads.clear();
    // Where the warned roads would go: with none, it changes nothing.
    m_roadListBoundary = 0;
    DrawRoadKeys();
    m_roadListPending = true;
}

// Sets each built road's demand and collects the keys to draw, the warned roads and the boundary where the
// stock runs out. Keeps a copy of the road handles only when the play-grid list changed since the last one.
size_t Resource::GatherRoadKeys(const std::vector<platform::Ref<Road>>& roads) {
    const std::vector<int>& demand = m_roadDemandTable.Demand;
    const std::vector<float>& consumeRate = m_roadDemandTable.ConsumeRate;
    const float divisor = SafeRoadDamagePercent();
    float balance = static_cast<float>(m_levelRoads);
    size_t boundary = 0;
    bool sameRoads = m_listedRoads.size() == roads.size();
    m_soundWalkStamp.reset();
    m_roadKeys.clear();
    m_warnedRoads.clear();
    for (size_t i = 0; i < roads.size(); ++i) {
        Road* road = roads[i].Get();
        sameRoads = sameRoads && m_listedRoads[i].Get() == road;
        if (road == nullptr) {
            continue;
        }
        if (!road->UnderConstruction()) {
            road->m_demand = demand[i];
            road->m_consumeRate = consumeRate[i];
            balance -= static_cast<float>(road->m_demand) / divisor;
        }
        if (IsWarnedOrDamaged(*road)) {
            m_warnedRoads.push_back({static_cast<uint32_t>(i), 0, road->m_demand, road->m_consumeRate});
            continue;
        }
        m_roadKeys.push_back({static_cast<uint32_t>(i), 0, road->m_demand, road->m_consumeRate});
        if (balance < 0.0f && boundary == 0 && !road->UnderConstruction()) {
            boundary = i;
        }
    }
    if (!sameRoads) {
        m_listedRoads = roads;
    }
    return boundary;
}

// The keys in play-grid order, one draw each from the global generator, as the rebuild always drew them.
// They reach the keys' records only when the list is built.
void Resource::DrawRoadKeys() {
    m_roadKeyDraws.resize(m_roadKeys.size());
    platform::Random::Source().NextBelow(static_cast<uint32_t>(kRoadKeys), m_roadKeyDraws);
}

void Resource::BuildPendingRoadDemandList() {
    if (!m_roadListPending) {
        return;
    }
    m_roadListPending = false;
    for (size_t i = 0; i < m_roadKeys.size(); ++i) {
        m_roadKeys[i].Key = m_roadKeyDraws[i];
    }
    SortRoadsByKey();
    FillRoadDemandList(m_listedRoads, m_roadListBoundary);
}

const std::vector<Resource::RoadSortItem>& Resource::RoadDemandList() {
    BuildPendingRoadDemandList();
    return m_roadsRequringResource;
}

// A counting sort over the few keys, keeping play-grid order within a key: every frame of sufficient
// supplies runs it, so it sorts small index records and copies each road handle once.
void Resource::SortRoadsByKey() {
    std::array<uint32_t, kRoadKeys + 1> starts{};
    for (const RoadKey& item : m_roadKeys) {
        ++starts[item.Key + 1];
    }
    for (size_t key = 1; key < starts.size(); ++key) {
        starts[key] += starts[key - 1];
    }
    m_roadKeysSorted.resize(m_roadKeys.size());
    for (const RoadKey& item : m_roadKeys) {
        m_roadKeysSorted[starts[item.Key]++] = item;
    }
}

// The shuffled roads with the warned and damaged ones at the boundary. The boundary counts play-grid
// positions, warned roads included, so it can lie past the shuffled list's end; there the warned roads go
// to the end. Warned roads stand back to front, later ones in front. The totals are summed in list order,
// as GetTotalRoadRequirement and GetTotalRoadConsumeRate do, without reading the roads again.
void Resource::FillRoadDemandList(const std::vector<platform::Ref<Road>>& roads, size_t boundary) {
    const size_t at = std::min(boundary, m_roadKeysSorted.size());
    m_roadsRequringResource.resize(m_roadKeysSorted.size() + m_warnedRoads.size());
    auto out = m_roadsRequringResource.begin();
    int64_t requirement = 0;
    float consumeRate = 0.0f;
    const auto put = [&](const RoadKey& key) {
        out->m_road = roads[key.Index];
        out->m_rand = static_cast<int>(key.Key);
        ++out;
        requirement += key.Demand;
        consumeRate += key.ConsumeRate;
    };
    for (size_t i = 0; i < at; ++i) {
        put(m_roadKeysSorted[i]);
    }
    for (auto it = m_warnedRoads.rbegin(); it != m_warnedRoads.rend(); ++it) {
        put(*it);
    }
    for (size_t i = at; i < m_roadKeysSorted.size(); ++i) {
        put(m_roadKeysSorted[i]);
    }
    m_listedRoadTotals.Requirement =
        static_cast<int>(std::min<int64_t>(requirement, std::numeric_limits<int>::max()));
    m_listedRoadTotals.ConsumeRate = consumeRate;
}

void Resource::ConsumeResourcesAtGameLoad() {
    const float away = GameTime::Instance != nullptr
                           ? static_cast<float>(GameTime::Instance->AdjustedSecsSinceLastPlayedCity())
                           : 0.0f;
    ConsumeResourcesAtGameLoad(away);
}

void Resource::ConsumeResourcesAtGameLoad(float away) {
    if (!(away > 0.0f)) {
        return;
    }
    int lost[3] = {0, 0, 0};
    for (int slot = 0; slot < 3; ++slot) {
        Stock stock = StockAt(slot);
        // In 64 bits: a saved level may be near INT_MAX.
        const auto cap = static_cast<int>(int64_t{stock.Level} * m_maxPercentDecayBetweenGames / 100);
        const double wanted = std::trunc(static_cast<double>(away) * static_cast<double>(stock.ConsumeRate));
        lost[slot] = static_cast<int>(std::min(wanted, static_cast<double>(cap)));
        stock.Level = std::clamp(stock.Level - lost[slot], 0, stock.Storage);
        NotifyStock(stock.Type, StockChange::Jumped);
    }
    platform::Log::Info(
        platform::Format("resource consumption while away from game: Power={0} Food={1} Roads={2}",
                         lost[kPower], lost[kFood], lost[kRoads]));
}

float Resource::MaxProductionRateInShop(ResourceType type) const {
    const auto sum = [](const auto& workplaceTypes) {
        const BuildingDatabase* database = BuildingDatabase::Instance;
        float total = 0.0f;
        if (database == nullptr) {
            return total;
        }
        for (EntityType workplace : workplaceTypes) {
            const int cards = ShopPort::Get().GetCardCount(workplace);
            if (cards < 1) {
                continue;
            }
            const BuildingData* data = database->GetBuildingData(workplace);
            const BuildingLevel* first = data != nullptr ? data->GetBuildingLevel(1) : nullptr;
            if (first != nullptr) {
                total += static_cast<float>(cards) * first->MaxResourceProductionRate();
            }
        }
        return total;
    };
    switch (type) {
    case ResourceType::Power:
        return sum(Entity::WorkplacePowerBuildingTypes);
    case ResourceType::Food:
        return sum(Entity::WorkplaceFoodBuildingTypes);
    case ResourceType::Roads:
        return sum(Entity::WorkplaceRoadsBuildingTypes);
    default:
        return 0.0f;
    }
}
