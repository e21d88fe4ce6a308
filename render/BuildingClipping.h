#pragma once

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
    // of the building layers moved, came or went; otherwise the last frame's list is asked again.
    void Run(const platform::Camera& camera);
    const std::vector<ClippableBuilding*>& ClippedBuildings() const { return m_buildingList; }

    // The building on the collider's parent, else on its grandparent; logs an error when there is none.
    static ClippableBuilding* GetBuildingFromCollider(const platform::Collider& collider);

private:
    void EnsureBuffers();
    void Query(const platform::Camera& camera);
    void AddBuildingOf(const platform::Collider* collider);
    // What the queries depend on: the camera's placement and lens, and the placement of every queryable
    // collider of the mask.
    std::uint64_t Fingerprint(const platform::Camera& camera) const;

    std::array<platform::Collider*, MaxHits> m_buildingColliders{};
    std::array<platform::RaycastHit, MaxHits> m_buildingRaycastHits{};
    std::vector<ClippableBuilding*> m_buildingList;
    int m_buildingLayerMask = 0;
    std::uint64_t m_lastFingerprint = 0;
    bool m_hasResult = false;
};
