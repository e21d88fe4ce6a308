/*
 * Four-float value type with componentwise arithmetic, lengths, interpolation and a tolerant
 * comparison. Vectors are passed by value and most results are new vectors; the compound
 * assignments, Normalize and the mutable index operator act on the object itself. Lengths rest on
 * SqrMagnitude: Magnitude takes its root, Normalized and Distance build on Magnitude, while
 * MoveTowards and operator== test the squared length directly.
 */
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cassert>
#include <cmath>

namespace platform {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    // Explicit, so a Vector3 cannot turn into a Vector4 unnoticed in a call or an assignment.
    constexpr explicit Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Valid indices are 0 to 3. The chain picks the member by comparison instead of stepping a
    // pointer on from x, because pointer arithmetic across separate members is undefined.
    float& operator[](int i) {
        assert(i >= 0 && i < 4 && "Vector4 index out of range");
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4 && "Vector4 index out of range");
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    constexpr Vector3 ToVector3() const { return {x, y, z}; }
    constexpr Vector2 ToVector2() const { return {x, y}; }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector4 Normalized() const {
        float mag = Magnitude();
        // Keeps the division away from zero and tiny lengths: at 1e-5 or below the result is the
        // zero vector, so callers cannot count on a unit length. A NaN length fails the comparison
        // too and also gives zero. For example (3, 0, 4, 0) has length 5 and becomes (0.6, 0, 0.8,
        // 0).
        if (mag > 1e-5f) {
            return {x / mag, y / mag, z / mag, w / mag};
        }
        return Zero();
    }
    void Normalize() { *this = Normalized(); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) {
        Vector4 d{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
        return d.Magnitude();
    }
    // A t outside 0 to 1 extrapolates along the line through both points: from 2 to 6 with t = 1.5
    // a component becomes 8.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 d{target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w};
        float sqr = d.SqrMagnitude();
        // The zero test comes first so that the division below never sees a zero distance,
        // whatever the sign of the step. The sign test is needed because squaring would make a
        // step of -2 look like a reach of 2; a negative step instead falls through and moves away
        // from the target.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // From the origin to (3, 4, 0, 0) with a step of 2, sqr is 25, scale is 2 / 5 = 0.4 and
        // the result is (1.2, 1.6, 0, 0).
        float scale = maxDistanceDelta / std::sqrt(sqr);
        return {current.x + d.x * scale, current.y + d.y * scale, current.z + d.z * scale,
                current.w + d.w * scale};
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Works per component, so the result can differ from both inputs: (1, 5, 0, 0) and (3, 2, 0,
    // 0) give (1, 2, 0, 0).
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(Vector4 v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, Vector4 v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(Vector4 v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
// Approximate: equal when closer than 1e-5.
constexpr bool operator==(Vector4 a, Vector4 b) {
    // Compares squared lengths to spare the root; the constant is 1e-5 squared as a float. The
    // relation is not transitive, since two vectors can both equal a third without equalling each
    // other, so it does not suit hashing or sorting. A vector with a NaN component is unequal even
    // to itself.
    return (a - b).SqrMagnitude() < 9.99999944e-11f;
}
constexpr bool operator!=(Vector4 a, Vector4 b) {
    return !(a == b);
}

} // namespace platform
