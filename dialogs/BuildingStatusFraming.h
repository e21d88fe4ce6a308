#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

#include <optional>
#include <string>

// Where the status dialog's framing rays meet the ground.
namespace BuildingStatusFraming {

struct GroundHit {
    platform::Vector3 Point;
    std::string Name;
};

// The first collider of the mask along the ray within the length, else the ground plane y = 0 when the
// ray comes down to it within the length; none when it finds neither.
std::optional<GroundHit> GroundUnder(const platform::Ray& ray, int layerMask, float maxDistance);
// The world offset that moves a point seen under the target to under the dialog's centre; none when
// either ray found no ground (a miss is not a hit at the world origin).
std::optional<platform::Vector3> Offset(const std::optional<GroundHit>& underDialog,
                                        const std::optional<GroundHit>& underTarget);

} // namespace BuildingStatusFraming
