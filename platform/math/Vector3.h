/*
 * Provides the three-float value type for positions and directions, with its products,
 * projections, angles and interpolation. Short operations are defined in the class, while longer
 * ones follow the free operators they are written with. Several build on each other:
 * ProjectOnPlane subtracts Project, SignedAngle adds a sign to Angle, and Slerp clamps t before
 * SlerpUnclamped, which may call AnyPerpendicular. Near-zero lengths are handled before dividing
 * in these helpers, but not in the division operators.
 */
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/SmoothDampVector.h"
#include "platform/math/Vector2.h"

#include <cassert>
#include <cmath>

namespace platform {

// Left-handed, Y up: X right, Y up, Z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    // Explicit, so a Vector2 never turns into a Vector3 unnoticed; ToVector2 goes the other way
    // and drops z.
    constexpr explicit Vector3(Vector2 v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    // A neutral start for a running Min, as any finite component replaces it; NegativeInfinity
    // does the same for Max.
    static constexpr Vector3 PositiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector3 NegativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // Without assert, any index other than 0 or 1 reaches z.
    float& operator[](int i) {
        assert(i >= 0 && i < 3 && "Vector3 index out of range");
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 3 && "Vector3 index out of range");
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr Vector2 ToVector2() const { return {x, y}; }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero rather than to noise.
    Vector3 Normalized() const {
        float mag = Magnitude();
        if (mag > 1e-5f) {
            return {x / mag, y / mag, z / mag};
        }
        return Zero();
    }
    void Normalize() { *this = Normalized(); }
    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // A zero s is not checked and yields infinities or NaN under IEEE floats.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping a and b negates the result. Right cross Up gives Forward, and
    // parallel inputs give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Normalize(Vector3 v) { return v.Normalized(); }
    static float Magnitude(Vector3 v) { return v.Magnitude(); }
    static constexpr float SqrMagnitude(Vector3 v) { return v.SqrMagnitude(); }
    static float Distance(Vector3 a, Vector3 b) {
        Vector3 d{a.x - b.x, a.y - b.y, a.z - b.z};
        return d.Magnitude();
    }
    // t is not limited, so values outside [0, 1] extrapolate beyond a or b.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to);
    // Angle from `from` to `to`, positive when turning clockwise about `axis` (left-handed).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Project(Vector3 vector, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal);
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
    // 3, 0).
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // Turns direction about the common axis and interpolates the length, clamping t to [0, 1].
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    // Some unit vector perpendicular to v (v must not be zero).
    static Vector3 AnyPerpendicular(Vector3 v);
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, Vector3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
// Approximate: equal when closer than 1e-5.
constexpr bool operator==(Vector3 a, Vector3 b) {
    // Infinite components subtract to NaN, so PositiveInfinity() compares unequal even to itself
    // here; SameExactly does match it.
    return (a - b).SqrMagnitude() < 9.99999944e-11f;
}
constexpr bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}
// Exact, component by component: unlike ==, any change at all counts.
constexpr bool SameExactly(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sqr = d.SqrMagnitude();
    // Within reach the exact target is returned, so repeated calls settle on it without overshoot.
    // The zero test also protects the division below when the delta is negative, a case that moves
    // away from target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    float dist = std::sqrt(sqr);
    return current + d / dist * maxDistanceDelta;
}

inline float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can carry the cosine slightly outside [-1, 1], where acos would return NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

// Only the side of axis on which the cross product falls matters, so axis need not be unit length.
// From Forward to Right about Up, the cross product is (0, 1, 0) and the result is +90.
inline float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
    return Angle(from, to) * sign;
}

// Dividing by the squared length means onNormal need not be normalized: (2, 3, 0) onto (0, 2, 0)
// is scaled by 6 / 4 and gives (0, 3, 0). A near-zero onNormal gives zero instead of a division by
// almost nothing.
inline Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    float sqr = onNormal.SqrMagnitude();
    if (sqr < Mathf::Epsilon) {
        return Zero();
    }
    return onNormal * (Dot(vector, onNormal) / sqr);
}

// With a near-zero planeNormal, Project returns zero and the vector comes back unchanged.
inline Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - Project(vector, planeNormal);
}

// Expects a unit normal. Being constexpr, it must be defined before any constant expression that
// uses it.
constexpr Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return normal * (-2.0f * Dot(normal, direction)) + direction;
}

// Expects maxLength >= 0, since a negative limit passes through the square but reverses the scaled
// vector. Zero vectors return early and never reach the division.
inline Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) {
        return v;
    }
    return v * (maxLength / std::sqrt(sqr));
}

// The caller owns currentVelocity and must carry it from step to step; a deltaTime of zero or less
// returns current and leaves it untouched.
inline Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                                   float smoothTime, float maxSpeed, float deltaTime) {
    return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

inline Vector3 Vector3::AnyPerpendicular(Vector3 v) {
    // Crossing with a nearly parallel axis would leave only noise. Right is used unless x makes up
    // at least 0.9 of the length, and then Up is far enough from v. For v = (0, 0, 1), Right is
    // chosen and the result is (0, 1, 0).
    Vector3 axis = std::fabs(v.x) < 0.9f * v.Magnitude() ? Right() : Up();
    return Cross(v, axis).Normalized();
}

inline Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float magA = a.Magnitude();
    float magB = b.Magnitude();
    // A vector this short has no dependable direction to turn, so blend the components directly.
    if (magA < 1e-5f || magB < 1e-5f) {
        return LerpUnclamped(a, b, t);
    }
    Vector3 dirA = a / magA;
    Vector3 dirB = b / magB;
    float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    float angle = std::acos(dot);
    // Length is interpolated separately from direction, so a t far enough outside [0, 1] can make
    // it negative and flip the result.
    float magnitude = magA + (magB - magA) * t;
    // For almost equal directions the orthogonal part below would be mostly rounding error, while
    // a straight blend is accurate.
    if (angle < 1e-5f) {
        return LerpUnclamped(dirA, dirB, t).Normalized() * magnitude;
    }
    // Removing the part of dirB along dirA leaves the direction of the turn, at right angles to
    // dirA.
    Vector3 orthogonal = dirB - dirA * dot;
    // Opposite directions leave nothing here, since dot is -1 and the parts cancel. Any
    // perpendicular then serves, and the half turn passes through an arbitrary side.
    orthogonal = orthogonal.SqrMagnitude() > 1e-12f ? orthogonal.Normalized() : AnyPerpendicular(dirA);
    float turned = angle * t;
    // From (2, 0, 0) to (0, 4, 0) at t = 0.5, the turn is 45 degrees and the length 3, giving
    // about (2.12, 2.12, 0).
    return (dirA * std::cos(turned) + orthogonal * std::sin(turned)) * magnitude;
}

} // namespace platform
