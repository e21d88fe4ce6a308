/*
 * Changes a placed building's level, look, power and disaster state, and keeps what depends on
 * them in step. Upgrade and ChangeVariant rebuild the model from the current level and variant,
 * then refresh the height and points that rest on it. SetPowerLevel and Upgrade start a flicker
 * countdown, which UpdatePowerState consumes frame by frame to decide whether the lights are on.
 * SetDisaster switches the mode and discards production when a disaster begins.
 */
#include "buildings/Building.h"
#include "buildings/BuildingServices.h"
#include "buildings/Resource.h"
#include "map/Map.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"
#include "progression/GoalManager.h"
#include "render/ParticlesManager.h"
#include "services/Analytics.h"

#include <algorithm>
#include <cmath>

namespace {

// The resource economy's default, for a simulation without the economy.
constexpr float kDefaultConnectLightsFlickerSecs = 2.0f;
// Seconds between two fireworks, drawn anew for each one.
constexpr float kFireworkMinWait = 0.1f;
constexpr float kFireworkMaxWait = 0.4f;
constexpr float kLightToggleMin = 0.05f;
constexpr float kLightToggleMax = 0.2f;
// Halfway power makes the threshold in UpdatePowerState 0, so the lights toggle through nearly the
// whole wave.
constexpr float kFlickerPowerLevel = 0.5f;

float ConnectLightsFlickerSecs() {
    return Resource::Instance != nullptr ? Resource::Instance->m_connectLightsFlickerSecs
                                         : kDefaultConnectLightsFlickerSecs;
}

// 0 up to 1 over one second and back down over the next.
float TriangleWave(float time) {
    // A time of 3.5 gives phase 1.5 and so 0.5 on the way down.
    const float phase = std::fmod(time, 2.0f);
    return phase <= 1.0f ? phase : 2.0f - phase;
}

} // namespace

// Returns false with nothing changed when there is no data or no next level. Otherwise the level
// and its data are set first, because the model, points, car parks and notifications that follow
// work from the new level.
bool Building::Upgrade() {
    if (m_buildingData == nullptr || m_buildingData->GetNextBuildingLevel(m_level) == nullptr) {
        return false;
    }
    ++m_level;
    m_buildingLevel = m_buildingData->GetBuildingLevel(m_level);
    m_buildingLevelNext = m_buildingData->GetNextBuildingLevel(m_level);
    IsGreybox = m_model.Set(*this);
    SetHeightByState();
    InitPoints();
    // Vehicles are assigned again only when InitCarParks returns true and the building is on a
    // map.
    if (InitCarParks() && m_map != nullptr) {
        m_map->AssignVehiclesToBuildings(false);
    }
    BuildingServices::UpdateSupplyAndDemand();
    NotifyFunctionsUpgrade(m_level);
    CollectOnBuild();
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnUpgradeBuilding(m_buildingData->m_WRPType);
    }
    if (m_map != nullptr) {
        m_map->BoostVehiclesInUpgradeRange(m_tilePos);
    }
    // The flicker plays only for a consumer that already has power; an unpowered one stays dark.
    if (m_buildingData->IsPowerConsumingBuilding() && m_powerLevel > 0.0f) {
        m_flickerLightsTime = ConnectLightsFlickerSecs();
    }
    m_upgradeCallback.Raise();
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->BuildingUpgrade(platform::EnumToString(m_entityType), m_level);
    }
    BuildingServices::MarkSavePending();
    StartRoutine(UpgradeFireworks(UpgradeFireworksCount()));
    return true;
}

int Building::UpgradeFireworksCount() const {
    // Both factors are rounded up before they are multiplied. At level 3 with 1.5 per level, 4.5
    // becomes 5; rarity 2 with 0.75 per rarity gives 1.5, so 2, and the total is 10. Rarity 0
    // leaves the level's count alone.
    auto count = static_cast<int>(std::ceil(static_cast<float>(m_level) * m_fireworksPerUpgradeLvl));
    const int rarity = m_buildingData != nullptr ? static_cast<int>(m_buildingData->m_entityRarity) : 0;
    if (rarity > 0) {
        count *= static_cast<int>(std::ceil(static_cast<float>(rarity) * m_fireworksPerRarity));
    }
    return std::max(count, 0);
}

// Each firework waits first, so 10 of them take between 1 and 4 seconds. The position is read at
// each burst, so the fireworks follow a building moved meanwhile.
platform::Routine Building::UpgradeFireworks(int count) {
    for (int i = 0; i < count; ++i) {
        co_await platform::Seconds{platform::Random::Range(kFireworkMinWait, kFireworkMaxWait)};
        if (ParticlesManager::Instance != nullptr) {
            ParticlesManager::Instance->PlayFireworks(GetTransform()->Position());
        }
    }
}

// The status dialog offers only the level's looks, but a saved or scripted value may lie outside them.
void Building::ChangeVariant(int newVariant) {
    const int variants =
        m_buildingLevel != nullptr ? static_cast<int>(m_buildingLevel->m_variants.size()) : 0;
    // With 3 variants a request for 5 becomes 2. The inner max keeps the upper bound at 0 when
    // there are no variants, since std::clamp needs its bounds in order.
    const int clamped = std::clamp(newVariant, 0, std::max(0, variants - 1));
    if (clamped != newVariant) {
        platform::Log::Warning(platform::Format("variant {0} of {1} level {2} does not exist: using {3}",
                                                newVariant, m_entityType, m_level, clamped));
    }
    m_variant = clamped;
    IsGreybox = m_model.Set(*this);
    // The citizen points live on the model root, which the rebuild replaced.
    InitPoints();
    SetHeightByState();
}

// Returns whether the lights are on this frame. It advances the flicker and toggle timers by the
// frame time, so calling it twice in a frame would run them at double speed.
bool Building::UpdatePowerState() {
    float power = m_powerLevel;
    bool steady = m_powerLevel > 0.5f;
    if (m_flickerLightsTime > 0.0f) {
        m_flickerLightsTime = std::max(0.0f, m_flickerLightsTime - platform::Time::DeltaTime());
        power = kFlickerPowerLevel;
        steady = false;
    }
    if (power <= 0.0f || power >= 1.0f) {
        return steady;
    }
    const float wave = TriangleWave(platform::Time::ScaledTime());
    // The further power is from one half, the shorter the unsteady spell. At 0.9 the threshold is
    // 0.8, which the wave exceeds for 0.4 s of every 2 s; at 0.1 the spell is as long, but the
    // steady state around it is dark.
    if (wave <= std::fabs(2.0f * power - 1.0f)) {
        return steady;
    }
    m_lightToggleTime -= platform::Time::DeltaTime();
    if (m_lightToggleTime <= 0.0f) {
        m_lightState = !m_lightState;
        m_lightToggleTime = platform::Random::Range(kLightToggleMin, kLightToggleMax);
    }
    return m_lightState;
}

void Building::SetPowerLevel(float newPowerLevel) {
    if (m_buildingData == nullptr || !m_buildingData->IsPowerConsumingBuilding()) {
        platform::Log::Error("Building.SetPowerLevel() called for building that doesn't consume power");
        return;
    }
    const bool wasPowered = m_powerLevel > 0.0f;
    // NaN would pass through std::clamp unchanged, so non-finite input is turned into no power
    // first.
    m_powerLevel = std::isfinite(newPowerLevel) ? std::clamp(newPowerLevel, 0.0f, 1.0f) : 0.0f;
    const bool powered = m_powerLevel > 0.0f;
    // Only crossing zero has consequences: going from 0.3 to 0.8 stores the level and stops here.
    if (powered == wasPowered) {
        return;
    }
    if (IsCommuteBuilding) {
        UpdateCommuteTargetStatus();
    }
    // Power set while a session loads is not a restoration, so it neither counts towards goals nor
    // flickers.
    if (!powered || BuildingServices::IsSessionLoading()) {
        return;
    }
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnRestorePower(m_buildingData->m_WRPType);
    }
    m_flickerLightsTime = ConnectLightsFlickerSecs();
}

void Building::SetDisaster(bool active) {
    if (active == DisasterActive()) {
        return;
    }
    // A lifted building keeps its mode, so a disaster does not interrupt the move. The production
    // reset below still applies to it.
    if (m_mode != Mode::Lifted) {
        m_mode = active ? Mode::DisasterActive : Mode::Normal;
    }
    if (IsCommuteBuilding) {
        UpdateCommuteTargetStatus();
    }
    if (!active) {
        return;
    }
    // Unfinished production and goods ready for collection are both lost, and the icon is cleared
    // so that it does not offer them.
    m_coinProduction = 0.0f;
    m_resourceProduction = 0.0f;
    m_isReadyToCollectCoins = false;
    m_isReadyToCollectResources = false;
    SetCollectIcon(CollectType::None);
}
