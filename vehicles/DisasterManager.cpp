#include "vehicles/DisasterManager.h"

#include "buildings/Resource.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "services/Analytics.h"

#include <algorithm>
#include <array>

void DisasterManager::CheckDisasterDeploy() {
    if (Resource::Instance == nullptr) {
        return;
    }
    std::vector<ResourceType> targets;
    for (ResourceType type : {ResourceType::Food, ResourceType::Power, ResourceType::Roads}) {
        if (Resource::Instance->IsAboveThreshold(type, m_minReqPercentResource)) {
            targets.push_back(type);
        }
    }
    if (targets.empty()) {
        return;
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->UfoStart();
    }
    LaunchUfo(targets[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(targets.size())))]);
}

void DisasterManager::DebugRandomAttack() {
    static constexpr std::array<ResourceType, 3> kTargets = {ResourceType::Food, ResourceType::Power,
                                                             ResourceType::Roads};
    LaunchUfo(kTargets[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(kTargets.size())))]);
}

void DisasterManager::LaunchUfo(ResourceType target) {
    m_ufoActive = true;
    m_ufoTarget = target;
}

void DisasterManager::ClearDisaster() {
    m_ufoActive = false;
    m_ufoTarget = ResourceType::None;
}

bool DisasterManager::HasTouched() const {
    // The saucer takes touches once it can be hit; until then no touch is its own.
    return false;
}

bool DisasterManager::IsAnyDisasterActive() const {
    if (m_ufoActive) {
        return true;
    }
    return std::any_of(m_activeFires.begin(), m_activeFires.end(),
                       [](const platform::Ref<Building>& building) { return static_cast<bool>(building); });
}

bool DisasterManager::IsOnFire(const Building* building) const {
    return std::any_of(m_activeFires.begin(), m_activeFires.end(),
                       [building](const platform::Ref<Building>& fire) { return fire.Get() == building; });
}

void DisasterManager::Reset() {
    m_disasterSpawnTimer = -1.0f;
    ClearDisaster();
}

void DisasterManager::SetOnFire(Building* building) {
    if (building == nullptr || IsOnFire(building)) {
        return;
    }
    m_activeFires.emplace_back(building);
}
