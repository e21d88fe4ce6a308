/*
 * Converts rotations between quaternions, Euler angles, axis and angle, and direction pairs, and
 * blends between them. Angles are degrees at the interface and half-angle radians inside. A
 * quaternion and its negation are the same rotation, so the blends flip one input when needed and
 * Angle ignores the sign. Conversions from a basis and all blends end in Normalized, which keeps
 * rounding error from building up.
 */
#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace platform {

namespace {

// Adds or removes a single turn, enough for atan2 results in [-180, 180]: -90 becomes 270.
float WrapDegrees(float deg) {
    if (deg < 0.0f) {
        deg += 360.0f;
    }
    // A tiny negative angle rounds to exactly 360 when wrapped.
    if (deg >= 360.0f) {
        deg -= 360.0f;
    }
    return deg;
}

// Rotation from an orthonormal basis given as its three columns.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is safely away from zero, with s being four
    // times it, because the others are divided by s. A half turn about X has trace -1 and m00 = 1,
    // so s = 4 and the result is (1, 0, 0, 0).
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    // EulerAngles assumes this same product order, so the two must change together.
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Elements of the rotation matrix R = Ry * Rx * Rz: R12 = -sin(x), R02 = sin(y)cos(x), R22 =
    // cos(y)cos(x), R10 = cos(x)sin(z), R11 = cos(x)cos(z).
    float r12 = 2.0f * (y * z - x * w);
    float r02 = 2.0f * (x * z + y * w);
    float r22 = 1.0f - 2.0f * (x * x + y * y);
    float r10 = 2.0f * (x * y + z * w);
    float r11 = 1.0f - 2.0f * (x * x + z * z);
    // Being a root, this is never negative, so pitch lies within 90 degrees of level before
    // wrapping. Euler(120, 0, 0) reads back as about (60, 180, 180), the same rotation.
    float cosX = std::sqrt(r02 * r02 + r22 * r22);
    // atan2 stays accurate near +-90 degrees of pitch, where asin loses most of its digits.
    float angleX = std::atan2(-r12, cosX);
    float angleY;
    float angleZ;
    // The limit is reached about 0.03 degrees from vertical; closer in, the atan2 arguments below
    // would be mostly rounding noise.
    if (cosX > 5e-4f) {
        angleY = std::atan2(r02, r22);
        angleZ = std::atan2(r10, r11);
    } else {
        // Gimbal lock: only y - z (pitch +90) or y + z (pitch -90) is defined; put it all in Y.
        float r00 = 1.0f - 2.0f * (y * y + z * z);
        // With Z fixed at 0, column 0 of the matrix is (cos(y), 0, -sin(y)).
        float r20 = 2.0f * (x * z - y * w);
        angleY = std::atan2(-r20, r00);
        angleZ = 0.0f;
    }
    return {WrapDegrees(angleX * Mathf::Rad2Deg), WrapDegrees(angleY * Mathf::Rad2Deg),
            WrapDegrees(angleZ * Mathf::Rad2Deg)};
}

// The axis may have any non-zero length. 90 degrees about Y gives (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalized();
    // Rounding can push w just past 1, where acos returns NaN. A negative w gives an angle above
    // 180.
    float cosHalf = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angleDeg = 2.0f * std::acos(cosHalf) * Mathf::Rad2Deg;
    float sinHalf = std::sqrt(Mathf::Max(0.0f, 1.0f - cosHalf * cosHalf));
    // Near 0 or 360 degrees the axis is undefined and the division would blow up, so a fixed unit
    // axis is returned.
    if (sinHalf < 1e-6f) {
        axis = Vector3::Right();
        return;
    }
    axis = Vector3{q.x / sinHalf, q.y / sinHalf, q.z / sinHalf};
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    Vector3 from = fromDirection.Normalized();
    Vector3 to = toDirection.Normalized();
    if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    float dot = Vector3::Dot(from, to);
    // For opposite directions both the cross product and 1 + dot vanish, so a half turn about a
    // perpendicular axis is used.
    if (dot < -0.999999f) {
        return AngleAxis(180.0f, Vector3::AnyPerpendicular(from));
    }
    Vector3 c = Vector3::Cross(from, to);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which normalise to the
    // half-angle form without trigonometry. Perpendicular inputs give 1 and 1, hence 0.7071 each:
    // 90 degrees.
    return Quaternion{c.x, c.y, c.z, 1.0f + dot}.Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    // `up` need not be unit length or perpendicular to forward; it only picks the roll. A very
    // short `up` also falls under the limit below and is treated as parallel.
    Vector3 right = Vector3::Cross(up, f);
    if (right.SqrMagnitude() < 1e-12f) {
        // Up is parallel to forward: any roll is as good as another, keep it stable.
        right = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Back(), f);
    }
    right = right.Normalized();
    Vector3 trueUp = Vector3::Cross(f, right);
    return FromBasis(right, trueUp, f);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // Below about 3.6 degrees of rotation sinTheta nears zero, and the straight blend is
    // practically the same.
    if (dot > 0.9995f) {
        return LerpUnclamped(a, b, t);
    }
    float theta = std::acos(Mathf::Min(dot, 1.0f));
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    // Normalising a straight blend follows the same arc as Slerp but at uneven speed.
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
}

// The step becomes a fraction of the remaining angle: 90 degrees apart with a step of 30 gives t =
// 1/3. Min prevents overshoot, while a negative step turns away from the target.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float sqr = Dot(q, q);
    if (sqr == 0.0f) {
        return Identity();
    }
    // Dividing by the squared length inverts non-unit input too: (0, 0, 0, 2) gives w = 0.5.
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // Differences under about 0.16 degrees count as none, so RotateTowards snaps to its target
    // there whatever the step.
    if (dot > 1.0f - 1e-6f) {
        return 0.0f;
    }
    return std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalized() const {
    float mag = std::sqrt(Dot(*this, *this));
    // Epsilon is the smallest denormal, so this catches only a length of exactly 0, including
    // components so small that their squares underflow.
    if (mag < Mathf::Epsilon) {
        return Identity();
    }
    return {x / mag, y / mag, z / mag, w / mag};
}

} // namespace platform
