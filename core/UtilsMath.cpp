/*
 * Gives Utils its numeric helpers: wrapped angles and remainders, rotations, intersections, vector
 * limits and easing. The functions keep no state; SmoothDamp's velocity lives with the caller and
 * is updated through a reference. Many build on one another: the ground helpers end in one line
 * test, the sphere tests share one raycast, and both rest on removing a vector's component along a
 * unit direction. Intersection tests that can miss report it by returning false or an empty
 * optional, and write their output references only on success.
 */
#include "core/Utils.h"
#include "platform/render/Camera.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cassert>
#include <cmath>

using platform::Quaternion;
using platform::Ray;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

template <typename I>
I ModOf(I x, I d) {
    assert(d != 0 && "Utils::Mod: divisor must not be 0");
    // -1 divides everything; skipping it also avoids the trap of MIN % -1.
    if (d == 0 || d == -1) {
        return 0;
    }
    // C++ remainders take the sign of x, so a negative one is shifted up by d: for x = -7 and d =
    // 5, r is -2 and the result 3.
    const I r = x % d;
    return r < 0 ? r + d : r;
}

std::string VectorText(Vector3 v) {
    return platform::Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z);
}

// Removes the part of vec along normal. This holds only for a normal of length 1, since the dot
// product is not divided by its squared length.
Vector2 ProjectVectorToLine2D(Vector2 vec, Vector2 normal) {
    return vec - normal * Vector2::Dot(vec, normal);
}

} // namespace

int32_t Utils::Mod(int32_t x, int32_t d) {
    return ModOf(x, d);
}

int64_t Utils::Mod(int64_t x, int64_t d) {
    return ModOf(x, d);
}

// Signed shortest turn from angle0 to angle1, in [-180, 180). From 350 to 10, fmod leaves -340,
// and adding 360 gives 20. A half turn comes out as -180 in either direction.
float Utils::AngleDiff(float angle0, float angle1) {
    float d = std::fmod(angle1 - angle0, 360.0f);
    if (d < -180.0f) {
        d += 360.0f;
    } else if (d >= 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float Utils::AngleDiff_Rad(float angle0, float angle1) {
    // fmod leaves a value strictly within one turn of zero, so a single correction is enough to
    // land in [-pi, pi).
    float d = std::fmod(angle1 - angle0, kTwoPi);
    if (d < -kPi) {
        d += kTwoPi;
    } else if (d >= kPi) {
        d -= kTwoPi;
    }
    return d;
}

float Utils::Cos(float degrees) {
    return std::cos(degrees * kDegreesToRadians);
}

float Utils::Sin(float degrees) {
    return std::sin(degrees * kDegreesToRadians);
}

Quaternion Utils::RotationDelta(Vector3 from, Vector3 to) {
    return Quaternion::FromToRotation(from, to);
}

Quaternion Utils::RotationDelta(Quaternion from, Quaternion to) {
    // The delta goes on the left: result * from gives to.
    return to * Quaternion::Inverse(from);
}

Quaternion Utils::RotationDelta(Vector3 angularVelocity, float deltaTime) {
    const float speed = angularVelocity.Magnitude();
    const float angle = speed * deltaTime;
    // A still body has speed 0 and must leave here, before the axis is found by dividing by speed.
    if (angle < 0.0001f) {
        return Quaternion::Identity();
    }
    return Quaternion::AngleAxis(angle, angularVelocity / speed);
}

// Reverse of the velocity overload of RotationDelta: the turn's angle spread over deltaTime, along
// its axis. deltaTime must not be 0.
Vector3 Utils::AngularVelocity(Quaternion deltaRot, float deltaTime) {
    float angle = 0.0f;
    Vector3 axis;
    deltaRot.ToAngleAxis(angle, axis);
    return axis * (angle / deltaTime);
}

bool Utils::LinePlaneIntersection(Vector3 pointOnLine, Vector3 lineDirection, Vector3 pointOnPlane,
                                  Vector3 planeNormal, Vector3& hitPoint) {
    const float d = Vector3::Dot(lineDirection, planeNormal);
    // The line runs almost within the plane, and dividing by d would throw the point far away or
    // fail. hitPoint keeps its old value.
    if (std::fabs(d) <= 0.0001f) {
        return false;
    }
    // The factor may be negative, so a point behind pointOnLine counts too. From (0, 10, 0) along
    // (0, -2, 0) to the plane y = 0, it is -10 / -2 = 5.
    hitPoint = pointOnLine + lineDirection * (Vector3::Dot(pointOnPlane - pointOnLine, planeNormal) / d);
    return true;
}

Vector3 Utils::LineGroundIntersection(Vector3 pointOnLine, Vector3 lineDirection) {
    if (std::fabs(lineDirection.y) > 0.0001f) {
        const Vector3 p = pointOnLine + lineDirection * (-pointOnLine.y / lineDirection.y);
        // Height is written as exactly 0, because the sum above can leave a rounding remainder.
        return {p.x, 0.0f, p.z};
    }
    platform::Log::Error("line doesn't intersect ground");
    // A nearly level line yields the spot directly below or above its start, so callers get a
    // point even without a crossing.
    return {pointOnLine.x, 0.0f, pointOnLine.z};
}

Vector3 Utils::LineGroundIntersection(const Ray& ray) {
    return LineGroundIntersection(ray.origin, ray.direction);
}

Vector3 Utils::CameraGroundIntersection(const platform::Camera& camera) {
    const platform::Transform* transform = camera.GetTransform();
    return LineGroundIntersection(transform->Position(), transform->Forward());
}

Vector3 Utils::ProjectVectorToPlane(Vector3 vec, Vector3 planeNormal) {
    return vec - planeNormal * Vector3::Dot(vec, planeNormal);
}

namespace {

// Parameters of the crossing of the infinite lines along each segment; false when they are parallel or
// collinear (t is then infinite or not a number).
bool CrossingParameters(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2, float& t, float& u) {
    const Vector2 r = end1 - start1;
    const Vector2 s = end2 - start2;
    const float denominator = r.x * s.y - r.y * s.x;
    // The 2D cross product of the directions is also 0 when either segment has no length.
    if (denominator == 0.0f) {
        return false;
    }
    const Vector2 q = start2 - start1;
    // Crossing both sides of start1 + r * t = start2 + s * u with s removes u, and with r removes
    // t. For (0, 0)-(4, 0) and (1, -1)-(1, 3), the denominator is 16 and t = u = 4 / 16 = 0.25,
    // which is the point (1, 0).
    t = (q.x * s.y - q.y * s.x) / denominator;
    u = (q.x * r.y - q.y * r.x) / denominator;
    return std::isfinite(t);
}

bool IsWithinSegment(float parameter) {
    return parameter >= 0.0f && parameter <= 1.0f;
}

} // namespace

bool Utils::LineIntersection(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2,
                             Vector2& intersection) {
    float t = 0.0f;
    float u = 0.0f;
    if (!CrossingParameters(start1, end1, start2, end2, t, u)) {
        return false;
    }
    if (!IsWithinSegment(t) || !IsWithinSegment(u)) {
        return false;
    }
    intersection = start1 + (end1 - start1) * t;
    return true;
}

// Returns true whenever the infinite lines cross; segmentsIntersect tells whether the crossing
// lies on both segments.
bool Utils::LineIntersection(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2,
                             Vector2& intersection, bool& segmentsIntersect, Vector2& close1,
                             Vector2& close2) {
    float t = 0.0f;
    float u = 0.0f;
    if (!CrossingParameters(start1, end1, start2, end2, t, u)) {
        return false;
    }
    intersection = start1 + (end1 - start1) * t;
    segmentsIntersect = IsWithinSegment(t) && IsWithinSegment(u);
    if (segmentsIntersect) {
        close1 = intersection;
        close2 = intersection;
        return true;
    }
    // Clamping picks the point of each segment nearest to the crossing, not the pair nearest to
    // each other. With t = 1.5, close1 is end1.
    close1 = start1 + (end1 - start1) * std::clamp(t, 0.0f, 1.0f);
    close2 = start2 + (end2 - start2) * std::clamp(u, 0.0f, 1.0f);
    return true;
}

bool Utils::DoesRayHitSphere(Vector3 rayOrigin, Vector3 rayDirection, Vector3 sphereCentre,
                             float sphereRadius) {
    return RaycastToSphere(rayOrigin, rayDirection, sphereCentre, sphereRadius).has_value();
}

bool Utils::DoesRayHitSphere(const Ray& ray, Vector3 sphereCentre, float sphereRadius) {
    return DoesRayHitSphere(ray.origin, ray.direction.Normalized(), sphereCentre, sphereRadius);
}

// Gives the entry point, and needs a rayDirection of length 1. The Ray overload normalizes it
// first; this one does not.
std::optional<Vector3> Utils::RaycastToSphere(Vector3 rayOrigin, Vector3 rayDirection, Vector3 sphereCentre,
                                              float sphereRadius) {
    const Vector3 v = rayOrigin - sphereCentre;
    const float radiusSquared = sphereRadius * sphereRadius;
    // A start inside the sphere, or a ray heading away from the centre, is a miss.
    if (v.SqrMagnitude() < radiusSquared || Vector3::Dot(v, rayDirection) > 0.0f) {
        return std::nullopt;
    }
    // p leads from the centre to the ray's closest approach. With radius 5, centre at the origin
    // and a ray from (0, 3, -10) along +z, p is (0, 3, 0); stepping back sqrt(25 - 9) = 4 gives
    // the hit (0, 3, -4).
    const Vector3 p = ProjectVectorToPlane(v, rayDirection);
    const float offAxisSquared = p.SqrMagnitude();
    if (offAxisSquared > radiusSquared) {
        return std::nullopt;
    }
    return sphereCentre + p - rayDirection * std::sqrt(radiusSquared - offAxisSquared);
}

std::optional<Vector3> Utils::RaycastToSphere(const Ray& ray, Vector3 sphereCentre, float sphereRadius) {
    return RaycastToSphere(ray.origin, ray.direction.Normalized(), sphereCentre, sphereRadius);
}

bool Utils::RaycastToCircle(Vector2 rayOrigin, Vector2 rayDirection, Vector2 circleCentre, float circleRadius,
                            Vector2& hitPoint) {
    const Vector2 v = rayOrigin - circleCentre;
    const float radiusSquared = circleRadius * circleRadius;
    if (v.SqrMagnitude() < radiusSquared || Vector2::Dot(v, rayDirection) > 0.0f) {
        return false;
    }
    // Same construction as RaycastToSphere, in two dimensions, so rayDirection must have length 1
    // here too.
    const Vector2 p = ProjectVectorToLine2D(v, rayDirection);
    const float offAxisSquared = p.SqrMagnitude();
    if (offAxisSquared > radiusSquared) {
        return false;
    }
    hitPoint = circleCentre + p - rayDirection * std::sqrt(radiusSquared - offAxisSquared);
    return true;
}

bool Utils::IsUnitVector(Vector3 v) {
    return std::fabs(v.SqrMagnitude() - 1.0f) <= 0.000001f;
}

Vector3 Utils::GetUnitVector(Vector3 v) {
    if (IsUnitVector(v)) {
        return v;
    }
    const float length = v.Magnitude();
    // Too short to have a dependable direction; callers must expect a zero vector.
    if (length <= 0.00001f) {
        return Vector3::Zero();
    }
    return v / length;
}

std::string Utils::UnitVectorString(Vector3 v) {
    return platform::Format("unit vector ({0}, {1}, {2})  mag = {3}", static_cast<double>(v.x),
                            static_cast<double>(v.y), static_cast<double>(v.z),
                            static_cast<double>(v.Magnitude()));
}

Vector3 Utils::LimitAngleFromVector(Vector3 dirVec, Vector3 refDirection, float limitDegrees) {
    if (limitDegrees <= 0.0f) {
        return refDirection;
    }
    if (Vector3::Angle(refDirection, dirVec) <= limitDegrees) {
        return dirVec;
    }
    const Vector3 axis = Vector3::Cross(refDirection, dirVec);
    // Opposite directions have no single axis to turn about, so dirVec comes back unlimited.
    if (axis.SqrMagnitude() < 1e-10f) {
        platform::Log::Error("no rotation axis: dirVec=" + VectorText(dirVec) +
                             " refDirection=" + VectorText(refDirection));
        return dirVec;
    }
    // Turns refDirection towards dirVec by the limit, so the result has the length of
    // refDirection, not of dirVec.
    return Quaternion::AngleAxis(limitDegrees, axis.Normalized()) * refDirection;
}

Vector3 Utils::LimitAngleFromPlane(Vector3 dirVec, Vector3 planeNormal, float limitDegrees) {
    const Vector3 onPlane = ProjectVectorToPlane(dirVec, planeNormal);
    // dirVec stands perpendicular to the plane, so no direction within the plane is left to
    // measure from.
    if (onPlane == Vector3::Zero()) {
        platform::Log::Error("gimbal lock");
        return dirVec;
    }
    return LimitAngleFromVector(dirVec, onPlane.Normalized(), limitDegrees);
}

float Utils::EaseInOut(float t) {
    // Flat at both ends for t from 0 to 1, which is not clamped: 0.25 gives 0.1875 - 0.03125 =
    // 0.15625.
    return 3.0f * t * t - 2.0f * t * t * t;
}

float Utils::EaseInOut(float t, int order) {
    if (order < 2) {
        return t;
    }
    const bool firstHalf = t < 0.5f;
    float base = firstHalf ? 2.0f * t : 2.0f * (1.0f - t);
    // Each pass squares the last result, so the exponent doubles: order 2 gives 2, order 3 gives
    // 4, order 4 gives 8.
    for (int i = 1; i < order; ++i) {
        base *= base;
    }
    return firstHalf ? base / 2.0f : 1.0f - base / 2.0f;
}

float Utils::EaseInOut(float t, float power) {
    if (power == 1.0f) {
        return t;
    }
    if (t < 0.5f) {
        return std::pow(2.0f * t, power) / 2.0f;
    }
    // Mirrors the first half, and both meet at 0.5. For t outside 0 to 1 the base is negative, and
    // pow gives NaN unless power is whole.
    return 1.0f - std::pow(2.0f * (1.0f - t), power) / 2.0f;
}

// Moves current towards target like a critically damped spring. Pass the same currentVelocity on
// each step, and a deltaTime other than 0, as some paths divide by it.
double Utils::SmoothDamp(double current, double target, double& currentVelocity, float smoothTime,
                         float maxSpeed, float deltaTime) {
    if (smoothTime < 0.0001f) {
        currentVelocity = (target - current) / deltaTime;
        return target;
    }
    const double omega = 2.0 / smoothTime;
    const double x = omega * deltaTime;
    // Approximates exp(-x) by a polynomial, which keeps long steps stable.
    const double e = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    // Capping the distance still to cover is what limits the speed.
    const double maxChange = static_cast<double>(maxSpeed) * smoothTime;
    double change = current - target;
    if (change < -maxChange) {
        change = -maxChange;
    } else if (change > maxChange) {
        change = maxChange;
    }
    const double temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * e;
    const double output = (current - change) + (change + temp) * e;
    // True when the step passed the target from either side; snapping to it prevents oscillation.
    if ((target - current > 0.0) == (output > target)) {
        currentVelocity = (target - current) / deltaTime;
        return target;
    }
    return output;
}
