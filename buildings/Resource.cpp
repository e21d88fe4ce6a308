#include "buildings/Resource.h"

#include "buildings/NextCitizenPort.h"
#include "buildings/ResourcesGainedPort.h"
#include "core/GameContext.h"
#include "map/AssistantPort.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "progression/GoalManager.h"
#include "services/GameTime.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

int InFlight(const Resource& resource, ResourceType type) {
    const ResourcesGainedPort* gained = resource.OwnResourcesGained();
    if (gained == nullptr) {
        gained = ResourcesGainedPort::Instance;
    }
    return gained != nullptr ? gained->GetRemainingResource(type) : 0;
}

} // namespace

void Resource::Init(int levelPower, int levelFood, int levelRoads, int storagePower, int storageFood,
                    int storageRoads) {
    m_storagePower = std::max(storagePower, 0);
    m_storageFood = std::max(storageFood, 0);
    m_storageRoads = std::max(storageRoads, 0);
    m_levelPower = std::clamp(levelPower, 0, m_storagePower);
    m_levelFood = std::clamp(levelFood, 0, m_storageFood);
    m_levelRoads = std::clamp(levelRoads, 0, m_storageRoads);
    ClearInfiniteSupplies();
    m_supplyAndDemandInitialised = false;
    Reset();
}

void Resource::ClearInfiniteSupplies() {
    InfinitePower = false;
    InfiniteFood = false;
    InfiniteRoads = false;
}

ResourcesGainedPort* Resource::OwnResourcesGained() const {
    return dynamic_cast<ResourcesGainedPort*>(m_resourcesGained.Get());
}

void Resource::Reset() {
    if (ResourcesGainedPort* gained = OwnResourcesGained()) {
        gained->Reset();
    }
    StopAllRoutines();
}

void Resource::ResetForNewGame() {
    Init(0, 0, 0, 0, 0, 0);
}

Resource::Snapshot Resource::TakeSnapshot() const {
    return Snapshot{std::clamp(m_levelPower + InFlight(*this, ResourceType::Power), 0, m_storagePower),
                    std::clamp(m_levelFood + InFlight(*this, ResourceType::Food), 0, m_storageFood),
                    std::clamp(m_levelRoads + InFlight(*this, ResourceType::Roads), 0, m_storageRoads),
                    m_storagePower,
                    m_storageFood,
                    m_storageRoads};
}

void Resource::Restore(const Snapshot* data) {
    if (data == nullptr) {
        Init(0, 0, 0, 0, 0, 0);
        return;
    }
    Init(data->LevelPower, data->LevelFood, data->LevelRoads, data->StoragePower, data->StorageFood,
         data->StorageRoads);
}

void Resource::UpdateSupplyAndDemand(bool forced) {
    if (!forced && GameContext::Instance != nullptr && GameContext::Instance->IsLoading()) {
        return;
    }
    platform::Log::Info(platform::Format(
        "Resources:  Power=[storage {0}, required {1}, usage {2:0.00}/sec]  Food=[storage {3}, required {4}, "
        "usage {5:0.00}/sec]  Road=[storage {6}, required {7}, usage {8:0.00}/sec]",
        m_storagePower, 0, m_consumeRatePower, m_storageFood, 0, m_consumeRateFood, m_storageRoads, 0,
        m_consumeRateRoads));
    if (!m_supplyAndDemandInitialised) {
        ConsumeResourcesAtGameLoad();
    }
    m_supplyAndDemandInitialised = true;
}

void Resource::ConsumeResourcesAtGameLoad() {
    const float away = GameTime::Instance != nullptr
                           ? static_cast<float>(GameTime::Instance->AdjustedSecsSinceLastPlayedCity())
                           : 0.0f;
    if (away <= 0.0f) {
        return;
    }
    const auto consume = [this, away](int& level, int storage, float rate) {
        // In 64 bits: a saved level may be near INT_MAX.
        const auto cap = static_cast<int>(int64_t{level} * m_maxPercentDecayBetweenGames / 100);
        const int lost = std::min(static_cast<int>(away * rate), cap);
        level = std::clamp(level - lost, 0, storage);
        return lost;
    };
    const int power = consume(m_levelPower, m_storagePower, m_consumeRatePower);
    const int food = consume(m_levelFood, m_storageFood, m_consumeRateFood);
    const int roads = consume(m_levelRoads, m_storageRoads, m_consumeRateRoads);
    platform::Log::Info(platform::Format(
        "resource consumption while away from game: Power={0} Food={1} Roads={2}", power, food, roads));
}

int* Resource::LevelOf(ResourceType type) {
    switch (type) {
    case ResourceType::Power:
        return &m_levelPower;
    case ResourceType::Food:
        return &m_levelFood;
    case ResourceType::Roads:
        return &m_levelRoads;
    default:
        return nullptr;
    }
}

int Resource::StorageOf(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_storagePower;
    case ResourceType::Food:
        return m_storageFood;
    case ResourceType::Roads:
        return m_storageRoads;
    default:
        return 0;
    }
}

void Resource::Add(ResourceType type, int amount, platform::Vector3 worldPos) {
    if (amount < 0) {
        DirectAdd(type, amount, false);
        return;
    }
    if (AssistantPort::Instance != nullptr) {
        AssistantPort::Instance->CollectedResource(type);
    }
    if (type == ResourceType::None) {
        return;
    }
    ResourcesGainedPort* gained = m_resourcesGained ? OwnResourcesGained() : ResourcesGainedPort::Instance;
    if (gained == nullptr) {
        DirectAdd(type, amount, false);
        return;
    }
    gained->Deploy(type, amount, worldPos, nullptr, false);
}

void Resource::DirectAdd(ResourceType type, int amount, bool instant) {
    (void)instant;
    if (type == ResourceType::Attraction) {
        if (SpawnerCitizenVehicles::Instance != nullptr) {
            SpawnerCitizenVehicles::Instance->ReduceArrivalTime(amount);
        }
        if (NextCitizenPort::Instance != nullptr) {
            NextCitizenPort::Instance->CollectAnimate();
        }
        return;
    }
    int* level = LevelOf(type);
    if (level == nullptr) {
        return;
    }
    const int storage = StorageOf(type);
    *level = std::clamp(*level + amount, 0, storage);
    if (amount > 0 && GoalManager::Instance != nullptr) {
        const float percent =
            storage > 0 ? static_cast<float>(*level) * 100.0f / static_cast<float>(storage) : 0.0f;
        GoalManager::Instance->OnResourcesAdded(type, percent);
    }
}

void Resource::Remove(ResourceType type, int amount, platform::Vector3 worldPos) {
    (void)worldPos;
    int* level = LevelOf(type);
    if (level == nullptr) {
        return;
    }
    *level = std::clamp(*level - amount, 0, StorageOf(type));
}

void Resource::AutoFill(float fraction) {
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    for (ResourceType type : {ResourceType::Power, ResourceType::Food, ResourceType::Roads}) {
        int* level = LevelOf(type);
        const int target = static_cast<int>(std::ceil(f * static_cast<float>(StorageOf(type))));
        *level = std::max(*level, target);
    }
}

int Resource::GetLevel(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_levelPower;
    case ResourceType::Food:
        return m_levelFood;
    case ResourceType::Roads:
        return m_levelRoads;
    default:
        return 0;
    }
}

int Resource::GetCapacity(ResourceType type) const {
    return StorageOf(type);
}

bool Resource::IsAboveThreshold(ResourceType type, float reqPercent) const {
    const int storage = StorageOf(type);
    if (storage <= 0) {
        return false;
    }
    return static_cast<float>(GetLevel(type)) / static_cast<float>(storage) >= reqPercent;
}

platform::SpritePtr Resource::GetIcon(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_spritePower;
    case ResourceType::Food:
        return m_spriteFood;
    case ResourceType::Roads:
        return m_spriteRoads;
    case ResourceType::Attraction:
        return m_spriteAttraction;
    default:
        return nullptr;
    }
}

platform::Color Resource::GetColor(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_colorPower;
    case ResourceType::Food:
        return m_colorFood;
    case ResourceType::Roads:
        return m_colorRoads;
    case ResourceType::Attraction:
        return m_colorAttraction;
    default:
        return platform::Color::White();
    }
}
