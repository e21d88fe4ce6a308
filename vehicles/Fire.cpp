/*
 * Keeps a list of burning buildings, each with its own random burning time and the points where
 * its flames play. Deploy adds an entry, starts the flames and marks the building; ExtinguishFire
 * undoes both, and its callers remove the entry. Update ends fires by time or by loss of the
 * building, while ExtinguishAll ends them together without reporting to the goals.
 */
#include "vehicles/Fire.h"

#include "map/Map.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "progression/GoalManager.h"
#include "render/ParticlesManager.h"

#include <algorithm>

bool Fire::IsBurning(const Building* building) const {
    // An entry whose building was removed holds null until Update drops it, so asking about null
    // can match such an entry.
    return std::any_of(m_activeFires.begin(), m_activeFires.end(),
                       [building](const ActiveFire& fire) { return fire.m_target.Get() == building; });
}

void Fire::Deploy(Building* building) {
    if (building == nullptr || IsBurning(building)) {
        return;
    }
    m_activeFires.emplace_back(building, platform::Random::Range(m_minFireTime, m_maxFireTime));
    SetBuildingOnFire(m_activeFires.back());
    building->SetDisaster(true);
}

void Fire::SetBuildingOnFire(ActiveFire& fire) {
    const std::vector<Vector2i>& border = fire.m_target.Get()->InnerBorder();
    // With no border tiles or no map the building burns without flames, but its timer still runs.
    if (border.empty() || Map::Instance == nullptr) {
        return;
    }
    for (int i = 0; i < kFirePointCount; ++i) {
        // Each point is drawn independently, so a small border can give the same tile more than
        // once.
        const Vector2i tile =
            border[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(border.size())))];
        const platform::Vector3 point = Map::Instance->TilePosToWorldPos(tile);
        if (ParticlesManager::Instance != nullptr) {
            ParticlesManager::Instance->PlayRandomFire(point);
        }
        fire.m_firePoints.push_back(point);
    }
}

void Fire::Update() {
    const float dt = platform::Time::DeltaTime();
    for (auto it = m_activeFires.begin(); it != m_activeFires.end(); ++it) {
        it->m_timer -= dt;
        // A building removed while burning takes its fire with it.
        if (it->m_timer < 0.0f || !it->m_target) {
            // Read before the erase, after which the iterator no longer refers to this fire.
            const bool burntOut = static_cast<bool>(it->m_target);
            ExtinguishFire(*it);
            m_activeFires.erase(it);
            // A fire that burnt out counts for the tasks; one ended with its building or its city does not.
            if (burntOut && GoalManager::Instance != nullptr) {
                GoalManager::Instance->OnExtinguishFire();
            }
            // The erase invalidates the loop's iterator, so the loop has to end here; fires
            // further down the list wait for the next frame.
            return;
        }
    }
}

void Fire::ExtinguishFire(ActiveFire& fire) {
    // The flames are stopped by their stored points, which works even when the building is already
    // gone.
    for (const platform::Vector3& point : fire.m_firePoints) {
        platform::Log::Info("Extinguish fire");
        if (ParticlesManager::Instance != nullptr) {
            ParticlesManager::Instance->StopLoopingParticles(point);
        }
    }
    fire.m_firePoints.clear();
    if (Building* building = fire.m_target.Get()) {
        building->SetDisaster(false);
    }
}

void Fire::ExtinguishAll() {
    // The list is emptied before any building is told, so IsActive and IsBurning already answer
    // false while SetDisaster runs.
    std::vector<ActiveFire> fires = std::move(m_activeFires);
    m_activeFires.clear();
    for (ActiveFire& fire : fires) {
        ExtinguishFire(fire);
    }
}
