/*
 * Checks rays, planes, boxes and rectangles against values that can be worked out by hand. The
 * cases concentrate on the edges where such code tends to differ: touching faces, parallel rays,
 * origins inside a box and negative sizes. Tables carry a name per row so that a failure says
 * which case broke.
 */
#include "MathTestUtil.h"
#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"

#include <gtest/gtest.h>

using platform::Bounds;
using platform::Plane;
using platform::Ray;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;

namespace {

TEST(GeometryTest, RayKeepsAUnitDirection) {
    // The constructor scales (0, 0, 10) to length 1, so GetPoint(4) moves 4 units, from z = 3 to
    // 7, and not 40.
    Ray ray({1, 2, 3}, {0, 0, 10});
    EXPECT_EQ(ray.direction, Vector3::Forward());
    EXPECT_EQ(ray.GetPoint(4), Vector3(1, 2, 7));
}

TEST(GeometryTest, PlaneDistancesSidesAndRaycasts) {
    Plane ground(Vector3::Up(), Vector3{0, 2, 0});
    // The stored distance is minus the point's height along the normal. A point at y = 5 is then 5
    // + (-2) = 3 above the plane.
    EXPECT_FLOAT_EQ(ground.distance, -2.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 5, 5}), 3.0f);
    EXPECT_TRUE(ground.GetSide({0, 3, 0}));
    EXPECT_FALSE(ground.GetSide({0, 1, 0}));
    EXPECT_EQ(ground.ClosestPointOnPlane({4, 9, -1}), Vector3(4, 2, -1));
    // The order of the three points sets the side the normal faces; swapping two of them would
    // turn it down.
    EXPECT_EQ(Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}).normal, Vector3::Up());

    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float enter;
    };
    // `enter` is expected on misses too: -8 for a plane behind the origin, 0 for a parallel ray.
    // The slanted ray drops 2 units along a unit diagonal, so it travels 2 * sqrt(2) = 2.828.
    const Case cases[] = {
        {"straight down", Ray({0, 10, 0}, Vector3::Down()), true, 8},
        {"slanted", Ray({0, 4, 0}, {1, -1, 0}), true, 2.8284271f},
        {"plane behind", Ray({0, 10, 0}, Vector3::Up()), false, -8},
        {"parallel", Ray({0, 10, 0}, Vector3::Right()), false, 0},
        {"from below", Ray({0, -1, 0}, Vector3::Up()), true, 3},
    };
    for (const auto& c : cases) {
        // A value no case expects, so a Raycast that left it unwritten would fail the check.
        float enter = -99;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.name;
        EXPECT_NEAR(enter, c.enter, 1e-4f) << c.name;
    }
}

TEST(GeometryTest, BoundsContainEncapsulateAndIntersect) {
    Bounds box({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(box.extents, Vector3(1, 1, 1));
    EXPECT_EQ(box.Min(), Vector3(-1, -1, -1));
    EXPECT_TRUE(box.Contains({1, 0, 0}));
    EXPECT_FALSE(box.Contains({1.01f, 0, 0}));

    Bounds grown = box;
    // Only the x maximum grows, from 1 to 3, and the centre moves to (-1 + 3) / 2 = 1.
    grown.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(grown.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(grown.Max(), Vector3(3, 1, 1));
    EXPECT_EQ(grown.center, Vector3(1, 0, 0));
    // This box reaches down to -5 - 0.5 = -5.5 and is inside the grown one on the other axes.
    grown.Encapsulate(Bounds({0, -5, 0}, {1, 1, 1}));
    EXPECT_EQ(grown.Min(), Vector3(-1, -5.5f, -1));
    EXPECT_EQ(Bounds::FromMinMax({0, 0, 0}, {4, 2, 6}).Size(), Vector3(4, 2, 6));

    EXPECT_TRUE(box.Intersects(Bounds({2, 0, 0}, {2, 2, 2}))) << "touching faces";
    // The second box starts at 2.1 - 1 = 1.1, just past the face at 1.
    EXPECT_FALSE(box.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(box.Intersects(Bounds({0, 0, 0}, {0.5f, 0.5f, 0.5f}))) << "nested";
}

TEST(GeometryTest, BoundsIntersectRay) {
    Bounds box({0, 0, 0}, {2, 2, 2});
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    };
    // The diagonal ray goes from (-5, -5) to the edge at (-1, -1), which is 4 * sqrt(2) = 5.657.
    // An origin inside the box counts as a hit at distance 0.
    const Case cases[] = {
        {"head on", Ray({-5, 0, 0}, Vector3::Right()), true, 4},
        {"diagonal onto a corner region", Ray({-5, -5, 0}, {1, 1, 0}), true, 5.656854f},
        {"origin inside", Ray({0.5f, 0, 0}, Vector3::Up()), true, 0},
        {"pointing away", Ray({-5, 0, 0}, Vector3::Left()), false, 0},
        {"passes beside", Ray({-5, 1.5f, 0}, Vector3::Right()), false, 0},
        {"parallel outside the slab", Ray({0, 3, 0}, Vector3::Forward()), false, 0},
    };
    for (const auto& c : cases) {
        float distance = -1;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.name;
        // The distance is compared on hits only; its value after a miss is left open.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
        }
    }
}

TEST(GeometryTest, RectEdgesAndOverlap) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.XMax(), 40.0f);
    EXPECT_EQ(r.YMax(), 60.0f);
    EXPECT_EQ(r.Center(), Vector2(25, 40));
    EXPECT_TRUE(r.Contains(Vector2{10, 20}));
    EXPECT_FALSE(r.Contains(Vector2{40, 30})) << "the maximum edge is outside";
    // The other rectangle starts at (39, 59), one unit inside the maximum corner (40, 60).
    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5))) << "touching edges do not overlap";
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
    // (25 - 10) / 30 = 0.5 and (60 - 20) / 40 = 1; the next check runs the same numbers backwards.
    EXPECT_EQ(r.PointToNormalized({25, 60}), Vector2(0.5f, 1.0f));
    EXPECT_EQ(r.NormalizedToPoint({0.5f, 1.0f}), Vector2(25, 60));

    // Negative sizes extend towards smaller values: x covers 6 to 10 and y covers 8 to 10.
    Rect flipped(10, 10, -4, -2);
    EXPECT_EQ(flipped.XMin(), 6.0f);
    EXPECT_EQ(flipped.YMax(), 10.0f);
    EXPECT_TRUE(flipped.Contains(Vector2{7, 9}));

    Rect moved = r;
    // Moving the left edge keeps the right one at 40, so the width grows from 30 to 40.
    moved.SetXMin(0);
    EXPECT_EQ(moved.width, 40.0f);
    EXPECT_EQ(moved.XMax(), 40.0f);
}

} // namespace
