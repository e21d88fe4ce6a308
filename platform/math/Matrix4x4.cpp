/*
 * Builds, combines, inverts and takes apart 4x4 transforms stored column by column, with the
 * translation in m[12] to m[14]. Rotate and LookAt are built on TRS, and Inverse and Determinant
 * share Adjugate. For a camera, LookAt gives the placement, WorldToCamera turns that into a view
 * matrix, and Perspective or Ortho maps view space to clip space. The builders rely on a new
 * Matrix4x4 being all zeros and write only the other elements.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace platform {

namespace {

// Transposed cofactors of `a` into `inv`; returns the determinant.
float Adjugate(const float* a, float* inv) {
    // Each element is a signed 3x3 minor, already in its transposed place. `inv` must not overlap
    // `a`, because later lines still read elements of `a` that earlier ones would have
    // overwritten.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Column 0 of `a` times row 0 of the adjugate. For Scale({2, 3, 4}), inv[0] is 12 and the
    // result is 2 * 12 = 24.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

} // namespace

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r = Identity();
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    return TRS(Vector3::Zero(), q, Vector3::One());
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r;
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    // Keeps w at 1 for points, so translations applied afterwards still take effect.
    r.m[15] = 1.0f;
    return r;
}

// The formulas need a unit quaternion; another length distorts the axes. Each scale factor
// multiplies a whole column, which is what makes scaling happen before rotation. For 90 degrees
// about Z, zz = wz = 0.5, so column 0 becomes (0, 1, 0) and X turns into Y.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    r.m[1] = 2.0f * (xy + wz) * scale.x;
    r.m[2] = 2.0f * (xz - wy) * scale.x;
    r.m[4] = 2.0f * (xy - wz) * scale.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r.m[6] = 2.0f * (yz + wx) * scale.y;
    r.m[8] = 2.0f * (xz + wy) * scale.z;
    r.m[9] = 2.0f * (yz - wx) * scale.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    r.m[15] = 1.0f;
    return r;
}

// Needs a non-zero aspect and zNear different from zFar. With near 1 and far 3, depth is -2 and
// row 2 holds -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (zFar + zNear) / depth;
    r.At(2, 3) = 2.0f * zFar * zNear / depth;
    // Makes w equal to -z, so the later divide shrinks distant points. m[15] has to stay 0, which
    // is why this does not start from Identity().
    r.At(3, 2) = -1.0f;
    return r;
}

// Opposite bounds must differ, since each difference is a divisor. With left 0 and right 800, x is
// scaled by 0.0025 and shifted by -1, so 800 maps to 1. w stays 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = Identity();
    r.At(0, 0) = 2.0f / (right - left);
    r.At(1, 1) = 2.0f / (top - bottom);
    r.At(2, 2) = -2.0f / (zFar - zNear);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

// The flip stands on the left so that it acts after the inverse, in camera space: with an identity
// placement, (0, 0, 5) becomes (0, 0, -5). A singular placement yields a zero matrix.
Matrix4x4 Matrix4x4::WorldToCamera(const Matrix4x4& cameraToWorld) {
    return Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.Inverse();
}

Matrix4x4 Matrix4x4::Inverse() const {
    float inv[16];
    float det = Adjugate(m, inv);
    // Only an exact zero counts as singular; a nearly singular matrix passes and gives very large
    // elements.
    if (det == 0.0f) {
        return Zero();
    }
    float invDet = 1.0f / det;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) {
        r.m[i] = inv[i] * invDet;
    }
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.At(row, col) = At(col, row);
        }
    }
    return r;
}

// Does the full adjugate work and discards it, so it costs almost as much as Inverse.
float Matrix4x4::Determinant() const {
    float inv[16];
    return Adjugate(m, inv);
}

// Exact comparison: a matrix times its own inverse can fail this through rounding.
bool Matrix4x4::IsIdentity() const {
    return *this == Identity();
}

Vector4 Matrix4x4::GetColumn(int col) const {
    return {At(0, col), At(1, col), At(2, col), At(3, col)};
}
Vector4 Matrix4x4::GetRow(int row) const {
    return {At(row, 0), At(row, 1), At(row, 2), At(row, 3)};
}

void Matrix4x4::SetColumn(int col, Vector4 v) {
    for (int row = 0; row < 4; ++row) {
        At(row, col) = v[row];
    }
}

void Matrix4x4::SetRow(int row, Vector4 v) {
    for (int col = 0; col < 4; ++col) {
        At(row, col) = v[col];
    }
}

// Requires a transformed w other than 0. For an affine matrix w is 1 and MultiplyPoint3x4 gives
// the same point with less work.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p, 1.0f};
    float invW = 1.0f / r.w;
    return {r.x * invW, r.y * invW, r.z * invW};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, so directions do not shift with position. Surface normals
// under uneven scale need the inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Quaternion Matrix4x4::GetRotation() const {
    Vector3 c0 = GetColumn(0).ToVector3().Normalized();
    Vector3 c1 = GetColumn(1).ToVector3().Normalized();
    Vector3 c2 = GetColumn(2).ToVector3().Normalized();
    // A column scaled to zero has lost its direction, so no rotation can be recovered.
    if (c0.SqrMagnitude() == 0.0f || c1.SqrMagnitude() == 0.0f || c2.SqrMagnitude() == 0.0f) {
        return Quaternion::Identity();
    }
    // Column 0 is only checked above; LookRotation rebuilds the right axis from the other two, so
    // a mirrored matrix still comes back as a pure rotation.
    return Quaternion::LookRotation(c2, c1);
}

// Lengths carry no sign: a scale of -2 reads back as 2.
Vector3 Matrix4x4::GetScale() const {
    return {GetColumn(0).ToVector3().Magnitude(), GetColumn(1).ToVector3().Magnitude(),
            GetColumn(2).ToVector3().Magnitude()};
}

// `b` acts first. Translate by 5 times Scale by 2 takes x = 1 to 7; the reverse order gives 12.
// Writing into a separate `r` lets the caller assign the result over either operand.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r.At(row, col) = a.At(row, 0) * b.At(0, col) + a.At(row, 1) * b.At(1, col) +
                             a.At(row, 2) * b.At(2, col) + a.At(row, 3) * b.At(3, col);
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// A matrix containing NaN is unequal even to itself, while 0 and -0 match.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) {
            return false;
        }
    }
    return true;
}

} // namespace platform
