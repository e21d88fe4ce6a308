#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <cassert>

namespace platform {

// Column-major 4x4 matrix acting on column vectors (p' = M * p); element (row, col) is m[col * 4 + row], the
// layout OpenGL uploads directly.
struct Matrix4x4 {
    float m[16] = {};

    constexpr float& At(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4 && "Matrix4x4 index out of range");
        return m[col * 4 + row];
    }
    constexpr float At(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4 && "Matrix4x4 index out of range");
        return m[col * 4 + row];
    }

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Scale first, then rotate, then translate.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    // Right-handed view space looking down -Z into OpenGL clip space (z in [-w, w]).
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world placement at `eye` whose +Z faces `target` (not a view matrix; see WorldToCamera).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
    // The view matrix of a camera placed by cameraToWorld: the camera looks along its +Z in the world,
    // which becomes -Z in view space so Perspective/Ortho apply unchanged.
    static Matrix4x4 WorldToCamera(const Matrix4x4& cameraToWorld);

    // The zero matrix when this matrix is singular.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    bool IsIdentity() const;

    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, Vector4 v);
    void SetRow(int row, Vector4 v);

    // Full projective transform (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: ignores the projective row.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(Vector3 v) const;

    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Assumes a TRS matrix with positive scale.
    Quaternion GetRotation() const;
    Vector3 GetScale() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
// Exact element-wise comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

} // namespace platform
