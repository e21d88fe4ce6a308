#pragma once

#include "platform/math/Vector3.h"

namespace platform {

// Unit quaternion rotations in the left-handed, Y-up world. Angles are degrees. Euler angles apply Z, then X,
// then Y (q = qY * qX * qZ); a positive yaw turns clockwise seen from above (+Z towards +X).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 eulerDeg) { return Euler(eulerDeg.x, eulerDeg.y, eulerDeg.z); }
    // Each component in [0, 360).
    Vector3 EulerAngles() const;

    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Angle in degrees (0..360) and unit axis; identity gives angle 0 and axis +X.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    // Rotation whose +Z is `forward` and whose +Y lies in the plane of forward and `up`. A zero forward gives
    // the identity; an up parallel to forward is replaced by another axis.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two orientations (0..180).
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Normalize(Quaternion q) { return q.Normalized(); }
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }
};

// Composition: (a * b) applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Same orientation (q and -q included) within floating-point noise.
constexpr bool operator==(Quaternion a, Quaternion b) {
    float dot = Quaternion::Dot(a, b);
    return (dot < 0.0f ? -dot : dot) > 1.0f - 1e-6f;
}
constexpr bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}
// Exact, component by component: unlike ==, any change at all counts (q and -q differ).
constexpr bool SameExactly(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace platform
