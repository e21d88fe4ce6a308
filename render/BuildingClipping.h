#pragma once

#include "platform/math/Bounds.h"
#include "platform/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <vector>

class ClippableBuilding;

namespace platform {
class Camera;
class Collider;
} // namespace platform

// Finds the buildings at the camera itself: those reaching into a thin box just below the near plane, and
// those in the column above that box. The camera would show them from inside, so they are drawn invisible
// for the frame. The queries write into fixed buffers; nothing is allocated per frame.
class BuildingClipping {
public:
    static constexpr int MaxHits = 20;
    static constexpr float kBoxDrop = 3.0f;
    static constexpr float kBoxMargin = 0.1f;
    static constexpr float kBoxHalfDepth = 0.1f;
    static constexpr float kColumnHeight = 10.0f;
    static constexpr float kColumnRadius = 0.1f;
    static constexpr const char* kBuildingTag = "Building";

    // Refills ClippedBuildings with the buildings found this frame, each once, in query order, and has
    // each of them drawn invisible for the frame. The queries run again only when the camera or a collider
    // of the building layers moved, came or went; otherwise the last frame's list is asked again. A camera
    // that moves (tracking a car) with no building collider's bounds near the queried space finds nothing
    // without asking the physics.
    void Run(const platform::Camera& camera);
    const std::vector<ClippableBuilding*>& ClippedBuildings() const { return m_buildingList; }

    // The building on the collider's parent, else on its grandparent; logs an error when there is none.
    static ClippableBuilding* GetBuildingFromCollider(const platform::Collider& collider);

private:
    // The clipping box below the near plane; the column rises from its centre.
    struct ClipSpace {
        platform::Vector3 Centre;
        platform::Vector3 HalfExtents;
    };
    static constexpr float kReachMargin = 0.01f;

    static ClipSpace ClipSpaceOf(const platform::Camera& camera);
    void EnsureBuffers();
    void Query(const platform::Camera& camera);
    void AddBuildingOf(const platform::Collider* collider);
    // What the queries depend on: the camera's placement and lens.
    std::uint64_t CameraFingerprint(const platform::Camera& camera) const;
    // The placement of every queryable collider of the mask; refreshes their bounds when it changed.
    std::uint64_t CollidersFingerprint();
    // The space both queries sweep, in world axes, or false when no collider's bounds reach into it.
    bool AnyColliderNear(const platform::Camera& camera) const;

    // World bounds of the queryable colliders as of the last colliders fingerprint.
    std::vector<platform::Bounds> m_colliderBounds;
    std::uint64_t m_collidersFingerprint = 0;
    bool m_hasColliderBounds = false;

    std::array<platform::Collider*, MaxHits> m_buildingColliders{};
    std::array<platform::RaycastHit, MaxHits> m_buildingRaycastHits{};
    std::vector<ClippableBuilding*> m_buildingList;
    int m_buildingLayerMask = 0;
    std::uint64_t m_lastFingerprint = 0;
    bool m_hasResult = false;
};
