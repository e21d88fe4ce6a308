#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

#include <array>
#include <vector>

namespace platform {
class Collider;
} // namespace platform

class Building;
class ExpansionUnlock;
class Vehicle;

// Tells the world controls what lies under a finger: one ray from the main camera through the building
// layers, and a second that collects every vehicle hit, so that a car in front of (or just behind) a
// building wins over it. Also maps colliders back to their entities. A pick allocates nothing.
class GameCollision {
public:
    static constexpr float VehicleCitizenDepthBias = 1.0f;
    static constexpr float VehicleCitizenDepthRange = 1.0f;
    static constexpr int MaxHits = 50;

    // At most one output is set; all null and zero returned when nothing was hit.
    static platform::Vector3 GetWorldObject(platform::Vector2 screenPos, Building*& chosenBuilding,
                                            Vehicle*& chosenVehicle, ExpansionUnlock*& chosenExpansion,
                                            bool showDebug);

    // On the collider's parent, else its grandparent.
    static Building* GetBuildingFromCollider(const platform::Collider* collider);
    // On the collider's own object.
    static ExpansionUnlock* GetExpansionUnlockFromCollider(const platform::Collider* collider);
    // On the collider's grandparent.
    static Vehicle* GetVehicleFromCollider(const platform::Collider* collider);

    // Capsule, box and sphere colliders only; anything else logs "collider not handled" and gives zero.
    static platform::Vector3 GetLocalCentre(const platform::Collider* collider);
    static platform::Vector3 GetWorldPosition(const platform::Collider* collider);
    // Screen pixels (x, y) through the main camera.
    static platform::Vector2 GetScreenPosition(const platform::Collider* collider);

    // Layer names are per engine: tests that rename layers start again from here.
    static void ResetLayerMasks();

private:
    // Index into m_rayHits of the vehicle hit to pick, or -1.
    static int ChooseVehicleHit(platform::Vector2 screenPos, int hitCount, float depthLimit, bool showDebug);
    static void BuildLayerMasks();

    static inline std::array<platform::RaycastHit, MaxHits> m_rayHits{};
    static inline std::vector<int> m_candidateIndex;
    static inline int m_layerMaskBuildings = 0;
    static inline int m_layerMaskVehiclesCitizens = 0;
    static inline bool m_layerMasksBuilt = false;
};
