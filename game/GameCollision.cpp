/*
 * Resolves a screen point to one entity and the world point where the ray met it. GetWorldObject
 * casts against the building layers first, because that distance limits which vehicle hits
 * ChooseVehicleHit may consider; the result is then taken in the order vehicle, building,
 * expansion. The vehicle hits and candidate indexes live in static buffers overwritten by the next
 * pick, so picks must not overlap and an index is good only until then. The collider helpers climb
 * the transform hierarchy to find the owning component and log an error when it is absent.
 */
#include "game/GameCollision.h"

#include "buildings/Building.h"
#include "game/Game.h"
#include "map/ExpansionUnlock.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "render/DebugGraphics.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kDebugLineWidth = 0.07f;

// Null in gives null out, here and in ParentOf, so the lookups can chain several steps up and test
// only the final result.
template <class T>
T* ComponentOf(const platform::Transform* transform) {
    return transform != nullptr ? transform->GetGameObject()->GetComponent<T>() : nullptr;
}

const platform::Transform* ParentOf(const platform::Transform* transform) {
    return transform != nullptr ? transform->Parent() : nullptr;
}

void LogNotFound(const char* component, const platform::Collider* collider) {
    platform::Log::Error(std::string(component) + " component not found for " +
                         (collider != nullptr ? collider->GetName() : std::string("null")));
}

} // namespace

// Only marks the masks as stale; the next pick with a camera rebuilds them.
void GameCollision::ResetLayerMasks() {
    m_layerMasksBuilt = false;
    m_layerMaskBuildings = 0;
    m_layerMaskVehiclesCitizens = 0;
}

// Runs its body once until ResetLayerMasks, so later picks skip the lookup of layers by name.
void GameCollision::BuildLayerMasks() {
    if (m_layerMasksBuilt)
        return;
    m_layerMasksBuilt = true;
    m_layerMaskBuildings = platform::LayerMask::GetMask("Building", "NoEffects");
    m_layerMaskVehiclesCitizens = platform::LayerMask::GetMask("Vehicle");
    // Room for MaxHits indexes up front means the push_back calls during a pick never have to grow
    // the vector.
    m_candidateIndex.reserve(MaxHits);
}

platform::Vector3 GameCollision::GetWorldObject(platform::Vector2 screenPos, Building*& chosenBuilding,
                                                Vehicle*& chosenVehicle, ExpansionUnlock*& chosenExpansion,
                                                bool showDebug) {
    // Cleared before the first possible return, so a caller's old pointers do not survive a pick
    // that finds nothing or has no camera.
    chosenBuilding = nullptr;
    chosenVehicle = nullptr;
    chosenExpansion = nullptr;
    platform::Camera* camera = Game::MainCamera();
    if (camera == nullptr)
        return platform::Vector3::Zero();
    BuildLayerMasks();
    const platform::Ray ray = camera->ScreenPointToRay(platform::Vector3(screenPos.x, screenPos.y, 0.0f));

    Building* building = nullptr;
    ExpansionUnlock* unlock = nullptr;
    platform::RaycastHit buildingHit;
    const bool hitBuildingLayer =
        platform::Physics::Raycast(ray, buildingHit, platform::Mathf::Infinity, m_layerMaskBuildings);
    if (hitBuildingLayer) {
        // The tag tells which component to look for. A hit with another tag picks nothing itself,
        // yet hitBuildingLayer stays true, so it still hides vehicles well behind it.
        const std::string& tag = buildingHit.Collider->Tag();
        if (tag == "Building")
            building = GetBuildingFromCollider(buildingHit.Collider);
        else if (tag == "ExpansionUnlock")
            unlock = GetExpansionUnlockFromCollider(buildingHit.Collider);
    }

    // Collects up to MaxHits vehicle hits instead of just the nearest, since the nearest is not
    // necessarily the one closest to the finger on screen.
    const int hitCount = platform::Physics::RaycastNonAlloc(
        ray, m_rayHits.data(), MaxHits, platform::Mathf::Infinity, m_layerMaskVehiclesCitizens);
    // The bias lets a vehicle slightly behind the building surface still win. With the building
    // hit at 20, the limit is 21: a car at 20.6 counts, one at 21 or beyond does not. Without a
    // building hit there is no limit.
    const float depthLimit =
        hitBuildingLayer ? buildingHit.Distance + VehicleCitizenDepthBias : platform::Mathf::Infinity;
    if (const int chosen = ChooseVehicleHit(screenPos, hitCount, depthLimit, showDebug); chosen >= 0) {
        const platform::RaycastHit& hit = m_rayHits[static_cast<size_t>(chosen)];
        // If the collider has no Vehicle above it, the pick falls through to the building or
        // expansion already found.
        if (Vehicle* vehicle = GetVehicleFromCollider(hit.Collider)) {
            chosenVehicle = vehicle;
            return hit.Point;
        }
    }
    if (building != nullptr) {
        chosenBuilding = building;
        return buildingHit.Point;
    }
    if (unlock != nullptr) {
        chosenExpansion = unlock;
        return buildingHit.Point;
    }
    // Zero can also be a real point in the world, so callers should test the three outputs, not
    // the position, to learn whether something was hit.
    return platform::Vector3::Zero();
}

// Works in two passes: the first drops hits at or beyond depthLimit and finds the nearest
// distance, the second picks among those close to that distance by nearness to the finger. The
// hits need not arrive sorted. With hits at 10, 10.6 and 11.2 and no building, the range ends at
// 11, so 11.2 is out and the first two compete on screen distance.
int GameCollision::ChooseVehicleHit(platform::Vector2 screenPos, int hitCount, float depthLimit,
                                    bool showDebug) {
    m_candidateIndex.clear();
    float nearest = platform::Mathf::Infinity;
    for (int i = 0; i < hitCount; ++i) {
        const platform::RaycastHit& hit = m_rayHits[static_cast<size_t>(i)];
        if (hit.Distance >= depthLimit)
            continue;
        m_candidateIndex.push_back(i);
        nearest = std::min(nearest, hit.Distance);
        // Drawn only for hits that passed the depth limit, so the lines show the candidates and
        // not everything the ray met.
        if (showDebug) {
            const platform::Vector3 centre = GetWorldPosition(hit.Collider);
            DebugGraphics::DrawLine(centre, centre + platform::Vector3::Up(), platform::Color::Green(),
                                    kDebugLineWidth);
        }
    }
    if (m_candidateIndex.empty())
        return -1;
    // A lone candidate wins without projecting its centre to the screen.
    if (m_candidateIndex.size() == 1)
        return m_candidateIndex.front();
    int best = -1;
    float bestSqrDistance = platform::Mathf::Infinity;
    for (const int index : m_candidateIndex) {
        const platform::RaycastHit& hit = m_rayHits[static_cast<size_t>(index)];
        if (hit.Distance >= nearest + VehicleCitizenDepthRange)
            continue;
        // Squared lengths order the same way as lengths, so no square root is needed. Distance is
        // measured to the collider's centre, not to the point the ray struck.
        const float sqrDistance = (GetScreenPosition(hit.Collider) - screenPos).SqrMagnitude();
        // Testing best < 0 accepts the first eligible hit whatever its distance; on a tie the
        // earlier one stays.
        if (best < 0 || sqrDistance < bestSqrDistance) {
            best = index;
            bestSqrDistance = sqrDistance;
        }
    }
    return best;
}

Building* GameCollision::GetBuildingFromCollider(const platform::Collider* collider) {
    const platform::Transform* parent = collider != nullptr ? ParentOf(collider->GetTransform()) : nullptr;
    Building* building = ComponentOf<Building>(parent);
    // The error is logged only after both levels fail, so a building found on the grandparent
    // leaves no message.
    if (building == nullptr)
        building = ComponentOf<Building>(ParentOf(parent));
    if (building == nullptr)
        LogNotFound("Building", collider);
    return building;
}

ExpansionUnlock* GameCollision::GetExpansionUnlockFromCollider(const platform::Collider* collider) {
    ExpansionUnlock* unlock = collider != nullptr ? collider->GetComponent<ExpansionUnlock>() : nullptr;
    if (unlock == nullptr)
        LogNotFound("ExpansionUnlock", collider);
    return unlock;
}

// Looks at one level only, with no fallback as for buildings: a vehicle whose collider sits at
// another depth logs an error and cannot be picked.
Vehicle* GameCollision::GetVehicleFromCollider(const platform::Collider* collider) {
    const platform::Transform* parent = collider != nullptr ? ParentOf(collider->GetTransform()) : nullptr;
    Vehicle* vehicle = ComponentOf<Vehicle>(ParentOf(parent));
    if (vehicle == nullptr)
        LogNotFound("Vehicle", collider);
    return vehicle;
}

// The centre is in the collider's own space. A null collider fails all three casts and takes the
// same path as an unsupported type.
platform::Vector3 GameCollision::GetLocalCentre(const platform::Collider* collider) {
    if (const auto* capsule = dynamic_cast<const platform::CapsuleCollider*>(collider))
        return capsule->Center();
    if (const auto* box = dynamic_cast<const platform::BoxCollider*>(collider))
        return box->Center();
    if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(collider))
        return sphere->Center();
    platform::Log::Error("collider not handled");
    return platform::Vector3::Zero();
}

// For an object at (5, 0, 3), unrotated and unscaled, a local centre of (0, 1, 0) becomes (5, 1,
// 3). An unsupported type ends up at the object's origin, and null gives zero.
platform::Vector3 GameCollision::GetWorldPosition(const platform::Collider* collider) {
    const platform::Vector3 local = GetLocalCentre(collider);
    if (collider == nullptr)
        return local;
    return collider->GetTransform()->TransformPoint(local);
}

platform::Vector2 GameCollision::GetScreenPosition(const platform::Collider* collider) {
    const platform::Camera* camera = Game::MainCamera();
    if (camera == nullptr)
        return platform::Vector2();
    const platform::Vector3 screen = camera->WorldToScreenPoint(GetWorldPosition(collider));
    return platform::Vector2(screen.x, screen.y);
}
