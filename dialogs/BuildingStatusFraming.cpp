/*
 * Finds where a ray meets the ground, and the offset between two such points. GroundUnder asks
 * physics first and falls back to the plane y = 0; Offset subtracts two of its results.
 */
#include "dialogs/BuildingStatusFraming.h"

#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace BuildingStatusFraming {

std::optional<GroundHit> GroundUnder(const platform::Ray& ray, int layerMask, float maxDistance) {
    platform::RaycastHit hit;
    // A mask of 0 skips physics and goes straight to the plane.
    if (layerMask != 0 && platform::Physics::Raycast(ray, hit, maxDistance, layerMask)) {
        const platform::Transform* transform = hit.GetTransform();
        return GroundHit{hit.Point,
                         transform != nullptr ? transform->GetGameObject()->GetName() : std::string()};
    }
    const platform::Vector3 origin = ray.origin;
    const platform::Vector3 direction = ray.direction;
    // Level or rising rays never come down, and this also keeps the division below away from 0.
    if (direction.y > -0.0001f || origin.y < 0.0f) {
        return std::nullopt;
    }
    // Counted in lengths of direction: height 10 and direction.y -0.5 give 20.
    const float distance = -origin.y / direction.y;
    if (distance > maxDistance) {
        return std::nullopt;
    }
    platform::Vector3 point = origin + direction * distance;
    point.y = 0.0f;
    return GroundHit{point, "ground plane"};
}

std::optional<platform::Vector3> Offset(const std::optional<GroundHit>& underDialog,
                                        const std::optional<GroundHit>& underTarget) {
    if (!underDialog || !underTarget) {
        return std::nullopt;
    }
    return underDialog->Point - underTarget->Point;
}

} // namespace BuildingStatusFraming
