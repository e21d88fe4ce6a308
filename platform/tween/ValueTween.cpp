/*
 * Rewrites a rotation's end as start plus the shorter signed turn per axis, so 350 to 10 degrees
 * runs to 370.
 */
#include "platform/tween/ValueTween.h"

#include "platform/math/Mathf.h"

namespace platform {

void EulerTween::PrepareEndpoints(Vector3& start, Vector3& end) {
    end = {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
           start.z + Mathf::DeltaAngle(start.z, end.z)};
}

} // namespace platform
