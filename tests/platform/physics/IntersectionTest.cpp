/*
 * Checks ray casts, sphere sweeps, overlap tests and squared distances against results worked out
 * by hand. Shapes are placed so that the answer follows from a radius, a half size or a right
 * triangle, and many come in pairs just inside and just outside the limit. Casts return whether
 * they hit and fill a CastResult, whose distance and normal are read after a hit.
 */
#include "platform/physics/Intersection.h"

#include <cmath>

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr float kTolerance = 1e-4f;

// Compares each component with the tolerance, since normals come out of square roots and rotations
// and need not match exactly.
void ExpectVector(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// The last triple holds half sizes. Turned by 45 degrees, the box reaches sqrt(2), about 1.414,
// along X and Z, while its top stays at y = 1.
const OrientedBox kTurnedBox{{0, 0, 10}, Quaternion::Euler(0, 45, 0), {1, 1, 1}};
const Capsule kUprightCapsule{{5, -1, 0}, {5, 1, 0}, 0.5f};

TEST(RayAgainstShapesTest, Sphere) {
    Sphere sphere{{0, 0, 10}, 2};
    CastResult result;
    ASSERT_TRUE(Intersection::RaySphere({0, 0, 0}, {0, 0, 1}, sphere, 100, result));
    // The centre is 10 away and the radius is 2, so the surface is met at 8. That is why a limit
    // of 7.9 below must miss.
    EXPECT_NEAR(result.Distance, 8.0f, kTolerance);
    ExpectVector(result.Normal, {0, 0, -1});
    EXPECT_FALSE(Intersection::RaySphere({0, 0, 0}, {0, 0, 1}, sphere, 7.9f, result))
        << "beyond max distance";
    // A ray that starts inside the shape reports no hit, and the box test below expects the same.
    EXPECT_FALSE(Intersection::RaySphere({0, 0, 10}, {0, 0, 1}, sphere, 100, result)) << "starts inside";
    EXPECT_FALSE(Intersection::RaySphere({0, 0, 0}, {0, 0, -1}, sphere, 100, result)) << "behind the ray";
    EXPECT_FALSE(Intersection::RaySphere({0, 2.01f, 0}, {0, 0, 1}, sphere, 100, result)) << "passes above";
}

TEST(RayAgainstShapesTest, TurnedBoxHitsItsEdgeAndFaces) {
    CastResult result;
    // A box turned 45 degrees about Y shows its vertical edge to a ray along +Z.
    ASSERT_TRUE(Intersection::RayBox({0, 0, 0}, {0, 0, 1}, kTurnedBox, 100, result));
    // About 8.586. The normal is not checked here, because two faces meet at this edge and either
    // could be reported.
    EXPECT_NEAR(result.Distance, 10.0f - std::sqrt(2.0f), kTolerance);
    // From above it shows its top face.
    ASSERT_TRUE(Intersection::RayBox({0, 5, 10}, {0, -1, 0}, kTurnedBox, 100, result));
    EXPECT_NEAR(result.Distance, 4.0f, kTolerance);
    ExpectVector(result.Normal, {0, 1, 0});
    EXPECT_FALSE(Intersection::RayBox({0, 0, 10}, {0, 0, 1}, kTurnedBox, 100, result)) << "starts inside";
    // x = 1.5 lies just beyond the turned box's reach of 1.414.
    EXPECT_FALSE(Intersection::RayBox({1.5f, 0, 0}, {0, 0, 1}, kTurnedBox, 100, result)) << "misses beside";
}

TEST(RayAgainstShapesTest, CapsuleBodyAndCaps) {
    CastResult result;
    ASSERT_TRUE(Intersection::RayCapsule({0, 0, 0}, {1, 0, 0}, kUprightCapsule, 100, result));
    EXPECT_NEAR(result.Distance, 4.5f, kTolerance);
    ExpectVector(result.Normal, {-1, 0, 0});
    ASSERT_TRUE(Intersection::RayCapsule({5, 10, 0}, {0, -1, 0}, kUprightCapsule, 100, result));
    EXPECT_NEAR(result.Distance, 8.5f, kTolerance) << "enters through the top cap";
    ExpectVector(result.Normal, {0, 1, 0});
    ASSERT_TRUE(Intersection::RayCapsule({0, 1.3f, 0}, {1, 0, 0}, kUprightCapsule, 100, result));
    // At y = 1.3 the ray passes 0.3 above the cap's centre, so half the chord is sqrt(0.25 - 0.09)
    // = 0.4 and the hit is at 4.6.
    EXPECT_NEAR(result.Distance, 5.0f - std::sqrt(0.25f - 0.09f), kTolerance) << "grazes the cap sphere";
    // y = 1.6 is above the capsule's top at 1.5.
    EXPECT_FALSE(Intersection::RayCapsule({0, 1.6f, 0}, {1, 0, 0}, kUprightCapsule, 100, result));
}

TEST(RayAgainstShapesTest, TriangleIsTwoSided) {
    Triangle floor{{-1, 0, -1}, {-1, 0, 1}, {1, 0, 0}};
    CastResult result;
    ASSERT_TRUE(Intersection::RayTriangle({0, 3, 0}, {0, -1, 0}, floor, 100, result));
    EXPECT_NEAR(result.Distance, 3.0f, kTolerance);
    ExpectVector(result.Normal, {0, 1, 0});
    ASSERT_TRUE(Intersection::RayTriangle({0, -2, 0}, {0, 1, 0}, floor, 100, result));
    // Hit from below, the same triangle reports the opposite normal: it faces the side the ray
    // came from.
    ExpectVector(result.Normal, {0, -1, 0});
    // The ray meets the plane at (1, 0, 0.9). That is within the triangle's bounding rectangle but
    // outside the triangle, which at x = 1 has narrowed to a point.
    EXPECT_FALSE(Intersection::RayTriangle({1, 3, 0.9f}, {0, -1, 0}, floor, 100, result))
        << "outside the edge";
}

TEST(SweepSphereTest, AgainstBoxFaceEdgeAndCorner) {
    OrientedBox box{{0, 0, 10}, Quaternion::Identity(), {1, 1, 1}};
    struct Case {
        const char* Name;
        Vector3 Origin;
        float Distance;
    } cases[] = {
        {"face", {0, 0, 0}, 8.5f},
        // Offset 1.3 sideways: the sphere meets the vertical edge at x = 1.
        {"edge", {1.3f, 0, 0}, 9.0f - std::sqrt(0.25f - 0.09f)},
        {"corner", {1.2f, 1.2f, 0}, 9.0f - std::sqrt(0.25f - 0.08f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CastResult result;
        ASSERT_TRUE(Intersection::SweepSphereBox(c.Origin, {0, 0, 1}, 0.5f, box, 100, result));
        EXPECT_NEAR(result.Distance, c.Distance, kTolerance);
    }
    CastResult result;
    EXPECT_FALSE(Intersection::SweepSphereBox({1.6f, 0, 0}, {0, 0, 1}, 0.5f, box, 100, result));
    // Repeats the edge case to get a result from a hit, after the miss above.
    ASSERT_TRUE(Intersection::SweepSphereBox({1.3f, 0, 0}, {0, 0, 1}, 0.5f, box, 100, result));
    // The normal points from the edge to the sphere's centre: (0.3, 0, -0.4) / 0.5 = (0.6, 0,
    // -0.8).
    ExpectVector(result.Normal, Vector3{0.3f, 0, -std::sqrt(0.25f - 0.09f)} / 0.5f);
}

TEST(SweepSphereTest, AgainstTriangleFaceAndEdge) {
    Triangle floor{{-1, 0, -1}, {-1, 0, 1}, {1, 0, 0}};
    CastResult result;
    ASSERT_TRUE(Intersection::SweepSphereTriangle({0, 3, 0}, {0, -1, 0}, 0.5f, floor, 100, result));
    EXPECT_NEAR(result.Distance, 2.5f, kTolerance);
    ASSERT_TRUE(Intersection::SweepSphereTriangle({-1.3f, 3, 0}, {0, -1, 0}, 0.5f, floor, 100, result));
    // The sphere's centre comes down 0.3 outside the edge, so it touches at height 0.4 after
    // travelling 2.6.
    EXPECT_NEAR(result.Distance, 3.0f - std::sqrt(0.25f - 0.09f), kTolerance) << "rolls over the edge x = -1";
}

TEST(OverlapTest, BoxAgainstEachShape) {
    OrientedBox query{{0, 0, 0}, Quaternion::Euler(0, 45, 0), {1, 1, 1}};
    const float reach = std::sqrt(2.0f);
    // Turned by 45 degrees, the box has a face looking this way at distance 1. A sphere centred
    // 1.5 out is 0.5 from it, so radius 0.55 touches and 0.45 does not.
    const Vector3 faceNormal = Vector3{1, 0, 1}.Normalized();
    // The calls run while the table is being filled. Offsets from reach leave small margins: a box
    // of half size 0.5 centred 0.55 beyond the corner misses by 0.05, and at 0.45 it overlaps by
    // 0.05. The capsules' ends lie far above and below, so their middle decides. The crossing
    // triangle has its vertices outside the box and still cuts through it.
    struct Case {
        const char* Name;
        bool Expected;
        bool Actual;
    } cases[] = {
        {"box beyond the turned corner", false,
         Intersection::BoxBox(query, {{reach + 0.55f, 0, 0}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f}})},
        {"box touching the turned corner", true,
         Intersection::BoxBox(query, {{reach + 0.45f, 0, 0}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f}})},
        {"box above", false,
         Intersection::BoxBox(query, {{0, 1.8f, 0}, Quaternion::Euler(30, 10, 0), {0.5f, 0.5f, 0.5f}})},
        {"sphere near the face", true, Intersection::BoxSphere(query, {faceNormal * 1.5f, 0.55f})},
        {"sphere off the face", false, Intersection::BoxSphere(query, {faceNormal * 1.5f, 0.45f})},
        {"capsule passing by the corner", true,
         Intersection::BoxCapsule(query, {{reach + 0.2f, -5, 0}, {reach + 0.2f, 5, 0}, 0.25f})},
        {"capsule passing wide", false,
         Intersection::BoxCapsule(query, {{reach + 0.3f, -5, 0}, {reach + 0.3f, 5, 0}, 0.25f})},
        {"triangle crossing", true, Intersection::BoxTriangle(query, {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 0}})},
        {"triangle beside", false,
         Intersection::BoxTriangle(query, {{-5, 1.2f, -5}, {-5, 1.2f, 5}, {5, 1.2f, 0}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Actual, c.Expected) << c.Name;
    }
}

TEST(OverlapTest, DistancesToPointSets) {
    Triangle tri{{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
    EXPECT_NEAR(Intersection::SqrDistancePointTriangle({0.5f, 1, 0.5f}, tri), 1.0f, kTolerance)
        << "above the face";
    // The nearest point is the corner at the origin, and the squared distance is 1 + 1 = 2.
    EXPECT_NEAR(Intersection::SqrDistancePointTriangle({-1, 0, -1}, tri), 2.0f, kTolerance) << "off a corner";
    // The long edge is the line x + z = 2, whose nearest point is (1, 0, 1), again giving 2.
    EXPECT_NEAR(Intersection::SqrDistancePointTriangle({2, 0, 2}, tri), 2.0f, kTolerance)
        << "off the long edge";
    EXPECT_NEAR(Intersection::SqrDistancePointSegment({1, 1, 0}, {0, 0, 0}, {2, 0, 0}), 1.0f, kTolerance);
    // The point lies on the segment's line but 1 beyond its end. Measuring to the endless line
    // would give 0, so this shows that the nearest point is kept within the segment.
    EXPECT_NEAR(Intersection::SqrDistancePointSegment({3, 0, 0}, {0, 0, 0}, {2, 0, 0}), 1.0f, kTolerance);
}

} // namespace
} // namespace platform
