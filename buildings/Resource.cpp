#include "buildings/Resource.h"

#include "buildings/NextCitizenPort.h"
#include "buildings/ResourceAlertPort.h"
#include "buildings/ResourceHudPort.h"
#include "buildings/ResourceTuning.h"
#include "buildings/ResourcesGainedPort.h"
#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "map/AssistantPort.h"
#include "platform/input/Input.h"
#include "platform/scene/Log.h"
#include "progression/GoalManager.h"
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

constexpr ResourceType kStocked[] = {ResourceType::Power, ResourceType::Food, ResourceType::Roads};

} // namespace

Resource::Stock Resource::StockOf(ResourceType type) {
    switch (type) {
    case ResourceType::Food:
        return {type,          m_levelFood,        m_storageFood, m_requiredFood, m_consumeRateFood,
                m_consumeFood, m_haveRequiredFood, InfiniteFood,  HideFood,       m_foodCriticalDemand};
    case ResourceType::Roads:
        return {type,           m_levelRoads,        m_storageRoads, m_requiredRoads, m_consumeRateRoads,
                m_consumeRoads, m_haveRequiredRoads, InfiniteRoads,  HideRoads,       m_roadCriticalDemand};
    default:
        return {ResourceType::Power, m_levelPower,         m_storagePower,      m_requiredPower,
                m_consumeRatePower,  m_consumePower,       m_haveRequiredPower, InfinitePower,
                HidePower,           m_powerCriticalDemand};
    }
}

ResourceCity& Resource::City() {
    return m_city != nullptr ? *m_city : m_mapCity;
}

void Resource::Start() {
    InitHUD();
}

void Resource::InitHUD() {
    if (m_hudInitialised) {
        return;
    }
    if (ResourceHudPort::Instance == nullptr) {
        return;
    }
    ResourceHudPort::Instance->InitBars();
    m_hudInitialised = true;
}

void Resource::MoveBar(ResourceType type, int value, bool instant) {
    if (ResourceHudPort::Instance != nullptr) {
        ResourceHudPort::Instance->MoveBarTo(type, value, instant);
    }
}

void Resource::Init(int levelPower, int levelFood, int levelRoads, int storagePower, int storageFood,
                    int storageRoads) {
    InitHUD();
    // A saved negative storage would make the level's clamp range empty.
    m_storagePower = std::max(storagePower, 0);
    m_storageFood = std::max(storageFood, 0);
    m_storageRoads = std::max(storageRoads, 0);
    m_levelPower = std::clamp(levelPower, 0, m_storagePower);
    m_levelFood = std::clamp(levelFood, 0, m_storageFood);
    m_levelRoads = std::clamp(levelRoads, 0, m_storageRoads);
    for (ResourceType type : kStocked) {
        if (ResourceHudPort::Instance != nullptr) {
            ResourceHudPort::Instance->SetBarMaximum(type, StorageOf(type));
        }
        MoveBar(type, GetLevel(type), false);
    }
    ClearInfiniteSupplies();
    m_supplyAndDemandInitialised = false;
    if (ResourceHudPort::Instance != nullptr) {
        ResourceHudPort::Instance->HideStatuses();
    }
    ResetAlerts();
    Reset();
}

// A shortage of the city left behind must not hold back the first alert of the next one.
void Resource::ResetAlerts() {
    if (ResourceAlertPort::Instance != nullptr) {
        if (!m_alertQueue.empty()) {
            ResourceAlertPort::Instance->ClearAlert(m_alertQueue.front());
        }
        ResourceAlertPort::Instance->RemoveAlertCallback();
    }
    m_alertQueue.clear();
    m_alertTimer = 0.0f;
    m_alertShowing = AlertType::None;
    m_haveRequiredPower = true;
    m_haveRequiredFood = true;
    m_haveRequiredRoads = true;
    m_consumePower = 0.0f;
    m_consumeFood = 0.0f;
    m_consumeRoads = 0.0f;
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
    m_roadsRequringResource.clear();
    m_buildingsProducingPower.clear();
    m_buildingsRequiringPower.clear();
    m_vehiclesRequiringFood.clear();
    m_lastSupplyLine.clear();
    StopAllRoutines();
}

void Resource::ResetForNewGame() {
    Init(0, 0, 0, 0, 0, 0);
}

Resource::Snapshot Resource::TakeSnapshot() const {
    const auto saved = [this](ResourceType type) {
        const int64_t level = int64_t{GetLevel(type)} + InFlight(*this, type);
        return static_cast<int>(std::clamp<int64_t>(level, 0, StorageOf(type)));
    };
    return Snapshot{saved(ResourceType::Power),
                    saved(ResourceType::Food),
                    saved(ResourceType::Roads),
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
        // Nobody flies the icons: credit at once rather than lose the collection.
        DirectAdd(type, amount, false);
        return;
    }
    // Attraction icons fly to the fly-in's own default target.
    platform::Transform* target = nullptr;
    if (type != ResourceType::Attraction && ResourceHudPort::Instance != nullptr) {
        target = ResourceHudPort::Instance->IconTransform(type);
    }
    gained->Deploy(type, amount, worldPos, target, false);
}

void Resource::DirectAdd(ResourceType type, int amount, bool instant) {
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
    *level = static_cast<int>(std::clamp<int64_t>(int64_t{*level} + amount, 0, storage));
    MoveBar(type, *level, instant);
    if (amount <= 0) {
        return;
    }
    if (ResourceHudPort::Instance != nullptr) {
        ResourceHudPort::Instance->PlayGain(type);
    }
    if (GoalManager::Instance != nullptr) {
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
    if (ResourceHudPort::Instance != nullptr) {
        ResourceHudPort::Instance->PlayWarning(type);
    }
    *level = static_cast<int>(std::clamp<int64_t>(int64_t{*level} - amount, 0, StorageOf(type)));
    MoveBar(type, *level, false);
}

void Resource::AutoFill(float fraction) {
    const float f = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    for (ResourceType type : kStocked) {
        int* level = LevelOf(type);
        const int target = static_cast<int>(std::ceil(f * static_cast<float>(StorageOf(type))));
        if (*level < target) {
            *level = std::min(target, StorageOf(type));
            MoveBar(type, *level, false);
        }
    }
}

void Resource::DebugAdd(ResourceType type) {
    if (!GameContext::EnableTestFeatures()) {
        return;
    }
    AudioManager::SoundPlay(AudioType::ClickButton);
    const int divisor = platform::Input::GetKey(platform::Key::LeftShift) ? -15 : 15;
    DirectAdd(type, StorageOf(type) / divisor, true);
}

void Resource::DebugAddPower() {
    DebugAdd(ResourceType::Power);
}

void Resource::DebugAddFood() {
    DebugAdd(ResourceType::Food);
}

void Resource::DebugAddRoads() {
    DebugAdd(ResourceType::Roads);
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

float Resource::GetAdjustedConsumeRate(ResourceType type) const {
    const platform::AnimationCurve* curve = nullptr;
    int required = 0;
    switch (type) {
    case ResourceType::Power:
        curve = &m_powerCriticalDemand;
        required = m_requiredPower;
        break;
    case ResourceType::Food:
        curve = &m_foodCriticalDemand;
        required = m_requiredFood;
        break;
    case ResourceType::Roads:
        curve = &m_roadCriticalDemand;
        required = m_requiredRoads;
        break;
    default:
        return 1.0f;
    }
    if (required == 0) {
        return 1.0f;
    }
    return curve->Evaluate(1.0f - static_cast<float>(GetLevel(type)) / static_cast<float>(required));
}

bool Resource::HaveRequired(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_haveRequiredPower;
    case ResourceType::Food:
        return m_haveRequiredFood;
    case ResourceType::Roads:
        return m_haveRequiredRoads;
    default:
        return true;
    }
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
