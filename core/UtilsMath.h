#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Camera;
} // namespace platform

// The game's small numeric helpers: modulo, angle differences, rotation deltas, intersections with the
// ground plane y = 0, 2D segments, rays against spheres and circles, unit vectors, angle limits, ease
// curves and a double-precision smoothing step. Angles are degrees unless a name says radians.
struct Utils {
    // x modulo d, lifted by d when negative: in [0, d) for d > 0. d must not be 0 (asserted; 0 in release
    // builds).
    static int32_t Mod(int32_t x, int32_t d);
    static int64_t Mod(int64_t x, int64_t d);

    // Signed shortest turn from angle0 to angle1, in [-180, 180).
    static float AngleDiff(float angle0, float angle1);
    // The same in radians, in [-pi, pi).
    static float AngleDiff_Rad(float angle0, float angle1);
    static float Cos(float degrees);
    static float Sin(float degrees);

    static platform::Quaternion RotationDelta(platform::Vector3 from, platform::Vector3 to);
    static platform::Quaternion RotationDelta(platform::Quaternion from, platform::Quaternion to);
    // The rotation of an angular velocity (degrees per second) over deltaTime; identity below 0.0001 degrees.
    static platform::Quaternion RotationDelta(platform::Vector3 angularVelocity, float deltaTime);
    static platform::Vector3 AngularVelocity(platform::Quaternion deltaRot, float deltaTime);

    // False, with hitPoint untouched, when the line runs (nearly) parallel to the plane.
    static bool LinePlaneIntersection(platform::Vector3 pointOnLine, platform::Vector3 lineDirection,
                                      platform::Vector3 pointOnPlane, platform::Vector3 planeNormal,
                                      platform::Vector3& hitPoint);
    // The point where the line meets y = 0. A (nearly) horizontal line logs an error and yields its point
    // dropped to the ground.
    static platform::Vector3 LineGroundIntersection(platform::Vector3 pointOnLine,
                                                    platform::Vector3 lineDirection);
    static platform::Vector3 LineGroundIntersection(const platform::Ray& ray);
    // The ground point at the centre of the camera's view.
    static platform::Vector3 CameraGroundIntersection(const platform::Camera& camera);
    // planeNormal must be of unit length.
    static platform::Vector3 ProjectVectorToPlane(platform::Vector3 vec, platform::Vector3 planeNormal);

    // Crossing of two 2D segments, end points included. Parallel (and collinear) segments never intersect.
    static bool LineIntersection(platform::Vector2 start1, platform::Vector2 end1, platform::Vector2 start2,
                                 platform::Vector2 end2, platform::Vector2& intersection);
    // Crossing of the two infinite lines; close1 and close2 are the nearest points of each segment to it
    // (both the crossing when the segments intersect). False only for parallel lines.
    static bool LineIntersection(platform::Vector2 start1, platform::Vector2 end1, platform::Vector2 start2,
                                 platform::Vector2 end2, platform::Vector2& intersection,
                                 bool& segmentsIntersect, platform::Vector2& close1,
                                 platform::Vector2& close2);

    // Ray directions must be of unit length; the Ray forms normalise theirs. A ray starting inside the
    // sphere or pointing away from it misses.
    static bool DoesRayHitSphere(platform::Vector3 rayOrigin, platform::Vector3 rayDirection,
                                 platform::Vector3 sphereCentre, float sphereRadius);
    static bool DoesRayHitSphere(const platform::Ray& ray, platform::Vector3 sphereCentre,
                                 float sphereRadius);
    // The entry point on the sphere, or nothing under the conditions that make DoesRayHitSphere false.
    static std::optional<platform::Vector3> RaycastToSphere(platform::Vector3 rayOrigin,
                                                            platform::Vector3 rayDirection,
                                                            platform::Vector3 sphereCentre,
                                                            float sphereRadius);
    static std::optional<platform::Vector3>
    RaycastToSphere(const platform::Ray& ray, platform::Vector3 sphereCentre, float sphereRadius);
    static bool RaycastToCircle(platform::Vector2 rayOrigin, platform::Vector2 rayDirection,
                                platform::Vector2 circleCentre, float circleRadius,
                                platform::Vector2& hitPoint);

    static bool IsUnitVector(platform::Vector3 v);
    // v itself when already of unit length; the zero vector when too short to have a direction.
    static platform::Vector3 GetUnitVector(platform::Vector3 v);
    static std::string UnitVectorString(platform::Vector3 v);
    // dirVec turned back towards refDirection so that they are at most limitDegrees apart.
    static platform::Vector3 LimitAngleFromVector(platform::Vector3 dirVec, platform::Vector3 refDirection,
                                                  float limitDegrees);
    // dirVec with its elevation above the plane limited to limitDegrees.
    static platform::Vector3 LimitAngleFromPlane(platform::Vector3 dirVec, platform::Vector3 planeNormal,
                                                 float limitDegrees);

    // 3t^2 - 2t^3.
    static float EaseInOut(float t);
    // Symmetric ease with exponent 2^(order - 1): order 2 is quadratic, order 3 the fourth power.
    static float EaseInOut(float t, int order);
    static float EaseInOut(float t, float power);

    // Critically damped step towards target, in double precision.
    static double SmoothDamp(double current, double target, double& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime);
};
