/*
 * Checks the 4x4 matrix type: storage layout, composition from position, rotation and scale,
 * inversion, projections and camera matrices. One table of placements feeds both the composition
 * and the inverse tests, which build each matrix from Euler angles through a quaternion. Expected
 * points come from quaternion and vector arithmetic, so a failure here can also start in those
 * types.
 */
#include "platform/math/Matrix4x4.h"

#include "MathTestUtil.h"

#include <cmath>

#include <gtest/gtest.h>

using platform::Matrix4x4;
using platform::Quaternion;
using platform::Vector3;
using platform::Vector4;

namespace {

// The slack of 2e-4 absorbs the float error of multiplying a matrix by its computed inverse. A
// failure prints the row and column of the bad element.
void ExpectNearIdentity(const Matrix4x4& m) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_NEAR(m.At(row, col), row == col ? 1.0f : 0.0f, 2e-4f) << row << "," << col;
        }
    }
}

struct Placement {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows grow harder: identity, a plain yaw, a non-uniform scale with three angles, then a small
// scale far from the origin. Keep scales non-zero, because the inverse test needs each placement
// to be invertible.
const Placement kPlacements[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{3, -2, 7}, {0, 90, 0}, {1, 1, 1}},
    {{-1.5f, 4, 0.25f}, {30, -60, 15}, {2, 0.5f, 3}},
    {{100, 0, -50}, {-80, 200, 45}, {0.1f, 0.1f, 0.1f}},
};

TEST(Matrix4x4Test, LayoutIsColumnMajor) {
    // In column-major order an element sits at col * 4 + row, so the translation in column 3
    // starts at index 3 * 4 + 0 = 12.
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t.At(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3).z, 3.0f);
    EXPECT_EQ(t.GetRow(2).w, 3.0f);
    EXPECT_TRUE(Matrix4x4::Identity().IsIdentity());
    EXPECT_EQ(t.Transpose().Transpose(), t);
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, -1}, {-3, 0.5f, 4}};
    for (const auto& p : kPlacements) {
        Quaternion q = Quaternion::Euler(p.euler);
        Matrix4x4 m = Matrix4x4::TRS(p.position, q, p.scale);
        // The rightmost factor acts on a point first, which pins the order scale, rotate,
        // translate.
        EXPECT_TRUE(
            Near(m, Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(p.scale)));
        for (Vector3 v : points) {
            Vector3 expected = p.position + q * Vector3::Scale(p.scale, v);
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), expected, 1e-3f)) << v;
            EXPECT_TRUE(Near(m.MultiplyPoint(v), expected, 1e-3f)) << v;
            // A direction has no position, so the translation is left out of the expected value.
            EXPECT_TRUE(Near(m.MultiplyVector(v), q * Vector3::Scale(p.scale, v), 1e-3f)) << v;
        }
        // Rotation and translation do not change the determinant, so it is the product of the
        // scales: 2 * 0.5 * 3 = 3 for the third placement.
        EXPECT_NEAR(m.Determinant(), p.scale.x * p.scale.y * p.scale.z, 1e-4f);
    }
}

TEST(Matrix4x4Test, InverseRoundTripsAndDecomposes) {
    for (const auto& p : kPlacements) {
        Quaternion q = Quaternion::Euler(p.euler);
        Matrix4x4 m = Matrix4x4::TRS(p.position, q, p.scale);
        Matrix4x4 inverse = m.Inverse();
        ExpectNearIdentity(m * inverse);
        ExpectNearIdentity(inverse * m);
        Vector3 v{0.5f, -7, 2};
        EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(v)), v, 1e-3f));

        EXPECT_TRUE(Near(m.GetPosition(), p.position));
        EXPECT_TRUE(Near(m.GetScale(), p.scale));
        EXPECT_TRUE(m.GetRotation() == q) << p.euler;
    }
    // Flattening y makes the determinant 0, so no inverse exists and the zero matrix is the agreed
    // answer.
    Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(singular.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4Test, ProjectionsMapTheViewVolumeToGlClipSpace) {
    const float fov = 60.0f, aspect = 16.0f / 9.0f, zNear = 0.5f, zFar = 100.0f;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // Half the height of the near plane: 0.5 * tan(30 degrees), about 0.289. Multiplied by the
    // aspect it gives the half width, so the two locate the top right corner that must land on (1,
    // 1, -1).
    float halfHeight = zNear * std::tan(fov * 0.5f * platform::Mathf::Deg2Rad);
    // The view looks down negative z, so visible depths are passed in negated.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -zNear}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -zFar}), {0, 0, 1}, 1e-3f));
    EXPECT_TRUE(Near(p.MultiplyPoint({halfHeight * aspect, halfHeight, -zNear}), {1, 1, -1}));

    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -3, -0.1f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, -50}), {1, 1, 1}));
}

TEST(Matrix4x4Test, CameraLooksAlongItsWorldForward) {
    Vector3 eye{0, 10, -10};
    Vector3 target{0, 0, 0};
    Matrix4x4 cameraToWorld = Matrix4x4::LookAt(eye, target, Vector3::Up());
    EXPECT_TRUE(Near(cameraToWorld.GetPosition(), eye));
    EXPECT_TRUE(Near(cameraToWorld.MultiplyVector(Vector3::Forward()), (target - eye).Normalized()));
    // Eye to target is (0, -10, 10), which is forward pitched down by 45 degrees.
    EXPECT_TRUE(cameraToWorld.GetRotation() == Quaternion::Euler(45, 0, 0));

    Matrix4x4 view = Matrix4x4::WorldToCamera(cameraToWorld);
    float distance = Vector3::Distance(eye, target);
    // The view matrix flips z: the target is sqrt(200), about 14.14, ahead of the camera and comes
    // out at z = -14.14.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(target), {0, 0, -distance}));
    EXPECT_GT(view.MultiplyPoint3x4({5, 0, 0}).x, 0.0f) << "world right stays right on screen";
    EXPECT_GT(view.MultiplyPoint3x4({0, 1, 0}).y, 0.0f) << "world up stays up on screen";

    Matrix4x4 clip = Matrix4x4::Perspective(60, 1, 0.3f, 1000) * view;
    Vector3 ndc = clip.MultiplyPoint(target);
    EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
}

TEST(Matrix4x4Test, ProductMatchesSequentialTransforms) {
    Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Matrix4x4 b = Matrix4x4::TRS({-4, 0, 1}, Quaternion::Euler(0, -45, 90), {1, 3, 0.5f});
    Vector3 v{0.25f, -1, 6};
    EXPECT_TRUE(Near((a * b).MultiplyPoint3x4(v), a.MultiplyPoint3x4(b.MultiplyPoint3x4(v)), 1e-3f));
    Vector4 h = (a * b) * Vector4{v, 1.0f};
    EXPECT_TRUE(Near(h.ToVector3(), a.MultiplyPoint3x4(b.MultiplyPoint3x4(v)), 1e-3f));
    // Both factors have the bottom row (0, 0, 0, 1), so w stays exactly 1.
    EXPECT_EQ(h.w, 1.0f);
}

} // namespace
