/*
 * Checks the numeric helpers of Utils against results worked out by hand: remainders, angles,
 * rotations, line and ray intersections, direction limits, easing and damping. Several tests walk
 * a table of local Case rows and print the row's index or inputs on failure, so a new edge case is
 * usually a new row. EXPECT_EQ pins an exact result, while the near and float forms leave room for
 * rounding. Some output arguments start with marker values, so an output left alone can be told
 * from one written. Where a helper reports bad input through the log, a LogCapture is in scope
 * during the call.
 */
#include "core/Utils.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "support/MathPrinters.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

using platform::LogCapture;
using platform::LogLevel;
using platform::Quaternion;
using platform::Ray;
using platform::Vector2;
using platform::Vector3;

namespace {

// The C++ remainder takes the sign of the dividend, and a negative one gets the divisor added
// once: -1 % 4 is -1, and -1 + 4 = 3. A negative divisor therefore pushes it further down: -7 % -3
// is -1 and becomes -4, while 7 % -3 is 1 and stays.
TEST(UtilsModTest, NegativeRemaindersAreLiftedByTheDivisor) {
    struct Case {
        int64_t X, D, Expected;
    };
    const std::vector<Case> cases = {
        {-1, 4, 3},
        {-4, 4, 0},
        {5, 4, 1},
        {0, 7, 0},
        {86399 + 86400, 86400, 86399},
        {-86401, 86400, 86399},
        {7, -3, 1},
        {-7, -3, -4},
        {std::numeric_limits<int32_t>::min(), -1, 0},
    };
    // Each row runs through both the 32-bit and the 64-bit overload. The last row matters in 32
    // bits, where the quotient of the smallest int and -1 overflows and the built-in remainder is
    // undefined; Mod must still give 0.
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::Mod(static_cast<int32_t>(c.X), static_cast<int32_t>(c.D)), c.Expected)
            << c.X << " % " << c.D;
        EXPECT_EQ(Utils::Mod(c.X, c.D), c.Expected) << c.X << " % " << c.D;
    }
    // This divisor does not fit in 32 bits, so the check fails if the 64-bit overload narrows its
    // arguments on the way.
    EXPECT_EQ(Utils::Mod(int64_t{-1}, int64_t{10000000000}), int64_t{9999999999});
}

TEST(UtilsModTest, ZeroDivisorIsCaughtInDebugAndZeroInRelease) {
#ifdef NDEBUG
    EXPECT_EQ(Utils::Mod(5, 0), 0);
    EXPECT_EQ(Utils::Mod(int64_t{5}, int64_t{0}), 0);
#else
    // EXPECT_DEATH runs the call in a child process and matches the text against its error output,
    // so the assertion does not end the test run itself.
    EXPECT_DEATH((void)Utils::Mod(5, 0), "must not be 0");
#endif
}

TEST(UtilsAngleTest, DifferencesAndTrigonometryOfDegrees) {
    struct Case {
        float A0, A1, Expected;
    };
    // Differences are wrapped into the range from -180 up to, but not including, 180. From 170 to
    // -170 the raw difference is -340, and adding 360 gives 20. A half turn comes out as -180
    // whichever way it is given: 0 to 540 is 540, less 360 is 180, which wraps to -180.
    const std::vector<Case> degrees = {
        {170.0f, -170.0f, 20.0f},  {0.0f, 180.0f, -180.0f}, {0.0f, -180.0f, -180.0f},
        {-170.0f, 170.0f, -20.0f}, {10.0f, 30.0f, 20.0f},   {0.0f, 540.0f, -180.0f},
        {350.0f, 10.0f, 20.0f},    {0.0f, 179.5f, 179.5f},
    };
    for (const auto& c : degrees) {
        EXPECT_EQ(Utils::AngleDiff(c.A0, c.A1), c.Expected) << c.A0 << " -> " << c.A1;
    }
    const float pi = 3.1415927f;
    EXPECT_EQ(Utils::AngleDiff_Rad(0.0f, pi), -pi);
    EXPECT_EQ(Utils::AngleDiff_Rad(0.0f, -pi), -pi);
    // The radian form wraps by a full turn too: -3 - 3 = -6, and -6 + 6.2831855 is about 0.283.
    EXPECT_FLOAT_EQ(Utils::AngleDiff_Rad(3.0f, -3.0f), 6.2831855f - 6.0f);
    EXPECT_EQ(Utils::AngleDiff_Rad(1.0f, 1.5f), 0.5f);

    // Exact equality holds only if the helper converts with this same float factor and calls the
    // float cosine; going through double could change the last bit.
    EXPECT_EQ(Utils::Cos(60.0f), std::cos(60.0f * 0.017453292f));
    EXPECT_EQ(Utils::Sin(30.0f), std::sin(30.0f * 0.017453292f));
    EXPECT_FLOAT_EQ(Utils::Sin(30.0f), 0.5f);
}

TEST(UtilsRotationTest, RotationDeltasAndAngularVelocity) {
    const Quaternion from = Quaternion::Euler(0.0f, 30.0f, 0.0f);
    const Quaternion to = Quaternion::Euler(0.0f, 75.0f, 0.0f);
    // The delta is multiplied on the left of the starting rotation, so the order of the factors is
    // part of the contract. Here it is a 45 degree turn about the up axis.
    EXPECT_TRUE(Utils::RotationDelta(from, to) * from == to);
    EXPECT_TRUE(Utils::RotationDelta(Vector3::Forward(), Vector3::Right()) * Vector3::Forward() ==
                Vector3::Right());

    // An angular velocity is in degrees per second, and its direction is the axis: 90 degrees per
    // second for 0.5 s turns 45 degrees.
    EXPECT_TRUE(Utils::RotationDelta(Vector3(0.0f, 90.0f, 0.0f), 0.5f) ==
                Quaternion::AngleAxis(45.0f, Vector3::Up()));
    // The turn is 0.001 * 0.05 = 0.00005 degrees, small enough that the helper must answer with
    // the exact identity. A quaternion built from that angle would have a tiny but non-zero y.
    const Quaternion tiny = Utils::RotationDelta(Vector3(0.0f, 0.001f, 0.0f), 0.05f);
    EXPECT_EQ(tiny.w, 1.0f);
    EXPECT_EQ(tiny.y, 0.0f);

    // The inverse direction: 30 degrees in 0.5 s is 60 degrees per second about the up axis.
    const Vector3 velocity = Utils::AngularVelocity(Quaternion::AngleAxis(30.0f, Vector3::Up()), 0.5f);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 60.0f, 1e-3f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-4f);
}

TEST(UtilsLineTest, PlaneAndGroundIntersections) {
    Vector3 hit(9.0f, 9.0f, 9.0f);
    // The line falls one unit per step, so it goes from height 5 to the plane at height 2 in three
    // steps, moving x from 0 to 3.
    EXPECT_TRUE(Utils::LinePlaneIntersection({0, 5, 0}, {1, -1, 0}, {0, 2, 0}, Vector3::Up(), hit));
    EXPECT_EQ(hit, Vector3(3.0f, 2.0f, 0.0f));
    hit = Vector3(9.0f, 9.0f, 9.0f);
    // A slope of 0.00005 against the plane counts as parallel, although an exact solution exists
    // far away. The call returns false and must leave hit as it was.
    EXPECT_FALSE(Utils::LinePlaneIntersection({0, 5, 0}, {1, 0.00005f, 0}, {0, 2, 0}, Vector3::Up(), hit));
    EXPECT_EQ(hit, Vector3(9.0f, 9.0f, 9.0f));

    {
        LogCapture log;
        EXPECT_EQ(Utils::LineGroundIntersection({1, 10, 2}, {0, -2, 1}), Vector3(1.0f, 0.0f, 7.0f));
        // The line extends both ways: this ray climbs from height 4, so the ground point lies four
        // steps behind its origin. That is not an error, as the count below confirms.
        EXPECT_EQ(Utils::LineGroundIntersection(Ray({0, 4, 0}, {0, 1, 1})), Vector3(0.0f, 0.0f, -4.0f));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    LogCapture log;
    // A horizontal line never meets the ground, so the error is logged and the origin comes back
    // with its height set to 0.
    EXPECT_EQ(Utils::LineGroundIntersection({1, 10, 2}, {1, 0, 0}), Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "line doesn't intersect ground"));

    EXPECT_EQ(Utils::ProjectVectorToPlane({3, 4, 5}, Vector3::Up()), Vector3(3.0f, 0.0f, 5.0f));
}

TEST(UtilsLineTest, CameraGroundIntersectionIsTheGroundPointAtTheCentreOfTheView) {
    platform::Engine engine;
    platform::GameObject* object = platform::GameObject::Create("Camera");
    const platform::Camera* camera = object->AddComponent<platform::Camera>();
    object->GetTransform()->SetPosition({2.0f, 10.0f, -10.0f});
    object->GetTransform()->SetRotation(Quaternion::Euler(45.0f, 0.0f, 0.0f));
    // Pitched 45 degrees down from height 10, the view moves forward as far as it drops, so z goes
    // from -10 to 0 while x stays 2.
    EXPECT_EQ(Utils::CameraGroundIntersection(*camera), Vector3(2.0f, 0.0f, 0.0f));
}

TEST(UtilsLineTest, SegmentIntersections) {
    // Close1 and Close2 are the points at the crossing's position along each segment, clamped to
    // its ends. In the fourth row the lines cross at (3, 0), which clamps to (1, 0) on the first
    // segment and (3, 1) on the second.
    struct Case {
        Vector2 S1, E1, S2, E2;
        bool Intersects; // the two-output form
        bool Crosses;    // the four-output form's result
        bool Segments;   // the four-output form's segmentsIntersect
        Vector2 Crossing, Close1, Close2;
    };
    const std::vector<Case> cases = {
        // A plain X.
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, true, true, {1, 1}, {1, 1}, {1, 1}},
        // Meeting only at the first segment's end point (t = 1).
        {{0, 0}, {1, 0}, {1, -1}, {1, 1}, true, true, true, {1, 0}, {1, 0}, {1, 0}},
        // The lines cross beyond the end of the first segment.
        {{0, 0}, {1, 0}, {3, -1}, {3, 1}, false, true, false, {3, 0}, {1, 0}, {3, 0}},
        // Beyond both segments.
        {{0, 0}, {1, 0}, {3, 1}, {3, 2}, false, true, false, {3, 0}, {1, 0}, {3, 1}},
        // Parallel.
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, false, false, {}, {}, {}},
        // Collinear and overlapping: treated as no crossing.
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false, false, false, {}, {}, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Vector2 point(-9.0f, -9.0f);
        EXPECT_EQ(Utils::LineIntersection(c.S1, c.E1, c.S2, c.E2, point), c.Intersects) << "case " << i;
        if (c.Intersects) {
            EXPECT_EQ(point, c.Crossing) << "case " << i;
        }
        Vector2 crossing, close1, close2;
        // Starting from the opposite of the expected flag makes the check fail if the helper
        // forgets to write it.
        bool segments = !c.Segments;
        EXPECT_EQ(Utils::LineIntersection(c.S1, c.E1, c.S2, c.E2, crossing, segments, close1, close2),
                  c.Crosses)
            << "case " << i;
        if (c.Crosses) {
            EXPECT_EQ(segments, c.Segments) << "case " << i;
            EXPECT_EQ(crossing, c.Crossing) << "case " << i;
            EXPECT_EQ(close1, c.Close1) << "case " << i;
            EXPECT_EQ(close2, c.Close2) << "case " << i;
        }
    }
}

TEST(UtilsRayTest, SpheresAndCircles) {
    // Entry is the first point where the ray meets the surface, and is empty for a miss. For x = 1
    // and radius 2 it lies at z = -sqrt(4 - 1). Touching at x = 2 counts as a hit, but a sphere
    // behind the origin or around it does not.
    struct Case {
        Vector3 Origin, Direction, Centre;
        float Radius;
        std::optional<Vector3> Entry;
    };
    const std::vector<Case> cases = {
        {{0, 0, -10}, {0, 0, 1}, {0, 0, 0}, 2.0f, Vector3(0, 0, -2)},
        {{1, 0, -10}, {0, 0, 1}, {0, 0, 0}, 2.0f, Vector3(1, 0, -std::sqrt(3.0f))},
        {{2, 0, -10}, {0, 0, 1}, {0, 0, 0}, 2.0f, Vector3(2, 0, 0)},
        {{2.1f, 0, -10}, {0, 0, 1}, {0, 0, 0}, 2.0f, std::nullopt},
        {{0, 0, 10}, {0, 0, 1}, {0, 0, 0}, 2.0f, std::nullopt},
        {{0, 0.5f, 0}, {0, 0, 1}, {0, 0, 0}, 2.0f, std::nullopt},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Utils::DoesRayHitSphere(c.Origin, c.Direction, c.Centre, c.Radius), c.Entry.has_value())
            << "case " << i;
        const std::optional<Vector3> entry =
            Utils::RaycastToSphere(c.Origin, c.Direction, c.Centre, c.Radius);
        ASSERT_EQ(entry.has_value(), c.Entry.has_value()) << "case " << i;
        if (entry) {
            EXPECT_EQ(*entry, *c.Entry) << "case " << i;
        }
        // The same row is tested as a circle by dropping y, so the circle's second coordinate is
        // the sphere's z. This works because the rows' rays run along z and their hits have y = 0.
        Vector2 hit(-9.0f, -9.0f);
        const bool circleHit =
            Utils::RaycastToCircle({c.Origin.x, c.Origin.z}, {c.Direction.x, c.Direction.z},
                                   {c.Centre.x, c.Centre.z}, c.Radius, hit);
        EXPECT_EQ(circleHit, c.Entry.has_value()) << "case " << i;
        if (circleHit) {
            EXPECT_EQ(hit, Vector2(c.Entry->x, c.Entry->z)) << "case " << i;
        }
    }
    // The ray forms normalise their direction first.
    Ray ray({0, 0, -10}, {0, 0, 1});
    // The member is assigned after construction to give the ray a direction of length 5, which the
    // helpers must scale back to 1 themselves.
    ray.direction = Vector3(0, 0, 5);
    EXPECT_TRUE(Utils::DoesRayHitSphere(ray, Vector3::Zero(), 2.0f));
    EXPECT_EQ(Utils::RaycastToSphere(ray, Vector3::Zero(), 2.0f), Vector3(0, 0, -2));
}

TEST(UtilsVectorTest, UnitVectorsAndText) {
    EXPECT_TRUE(Utils::IsUnitVector({0, 1, 0}));
    EXPECT_TRUE(Utils::IsUnitVector({0, 1.0000004f, 0}));
    EXPECT_FALSE(Utils::IsUnitVector({0, 1.001f, 0}));
    EXPECT_EQ(Utils::GetUnitVector({0, 3, 4}), Vector3(0.0f, 0.6f, 0.8f));
    // A vector this short has no dependable direction, so the result is zero instead of a blown-up
    // unit vector.
    EXPECT_EQ(Utils::GetUnitVector({0, 0.000001f, 0}), Vector3::Zero());
    const Vector3 almost(0.0f, 1.0000004f, 0.0f);
    // A vector within the unit tolerance is returned as it is; dividing by its length would have
    // changed y.
    EXPECT_EQ(Utils::GetUnitVector(almost).y, almost.y);

    EXPECT_EQ(Utils::UnitVectorString({0, 0.5f, 0}), "unit vector (0, 0.5, 0)  mag = 0.5");
    // Components are printed as doubles with enough digits to read back exactly, which exposes the
    // rounding of 0.1 as a float.
    EXPECT_EQ(Utils::UnitVectorString({0.1f, 0, 0}),
              "unit vector (0.10000000149011612, 0, 0)  mag = 0.10000000149011612");
}

TEST(UtilsVectorTest, AngleLimits) {
    const Vector3 up = Vector3::Up();
    const Vector3 tilted = Vector3(1, 1, 0).Normalized();

    EXPECT_EQ(Utils::LimitAngleFromVector(tilted, up, 0.0f), up);
    EXPECT_EQ(Utils::LimitAngleFromVector(tilted, up, 45.0f), tilted);
    // Right is 90 degrees from up. Being 30 degrees from up and 60 from right adds up to 90, so
    // the result stays in the plane of the two vectors.
    const Vector3 limited = Utils::LimitAngleFromVector(Vector3::Right(), up, 30.0f);
    EXPECT_NEAR(Vector3::Angle(limited, up), 30.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(limited, Vector3::Right()), 60.0f, 1e-3f);
    {
        LogCapture log;
        // Opposite vectors have a zero cross product and so no axis to turn about. The direction
        // is returned unchanged and the error is logged.
        EXPECT_EQ(Utils::LimitAngleFromVector(Vector3::Down(), up, 30.0f), Vector3::Down());
        EXPECT_TRUE(log.Contains(
            LogLevel::Error, "no rotation axis: dirVec=(0.00, -1.00, 0.00) refDirection=(0.00, 1.00, 0.00)"));
    }

    // A direction 60 degrees above the ground plane limited to 20 degrees of elevation.
    const Vector3 steep(0.5f, std::sqrt(3.0f) / 2.0f, 0.0f);
    const Vector3 flattened = Utils::LimitAngleFromPlane(steep, up, 20.0f);
    EXPECT_NEAR(Vector3::Angle(flattened, Vector3::Right()), 20.0f, 1e-3f);
    EXPECT_GT(flattened.y, 0.0f);
    LogCapture log;
    // A direction along the plane's normal has no heading within the plane to tilt towards, so it
    // is returned unchanged with an error.
    EXPECT_EQ(Utils::LimitAngleFromPlane(up, up, 20.0f), up);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "gimbal lock"));
}

TEST(UtilsEaseTest, EaseCurves) {
    struct Case {
        float T;
        int Order;
        float Expected;
    };
    // The values match the quadratic ease applied order - 1 times. For t = 0.25, one pass gives 2
    // * 0.0625 = 0.125, a second 2 * 0.015625 = 0.03125 and a third 0.001953125. Orders 0 and 1
    // leave t alone.
    const std::vector<Case> orders = {
        {0.25f, 1, 0.25f},        {0.25f, 0, 0.25f},    {0.25f, 2, 0.125f},
        {0.75f, 2, 0.875f},       {0.25f, 3, 0.03125f}, {0.75f, 3, 0.96875f},
        {0.25f, 4, 0.001953125f}, {0.0f, 3, 0.0f},      {1.0f, 3, 1.0f},
    };
    for (const auto& c : orders) {
        EXPECT_EQ(Utils::EaseInOut(c.T, c.Order), c.Expected) << c.T << " order " << c.Order;
    }
    for (int order = 2; order <= 12; ++order) {
        EXPECT_EQ(Utils::EaseInOut(0.5f, order), 0.5f) << order;
    }

    EXPECT_EQ(Utils::EaseInOut(0.5f), 0.5f);
    // Without an order the curve is 3t^2 - 2t^3: 0.1875 - 0.03125 = 0.15625.
    EXPECT_EQ(Utils::EaseInOut(0.25f), 0.15625f);
    EXPECT_EQ(Utils::EaseInOut(1.0f), 1.0f);

    EXPECT_EQ(Utils::EaseInOut(0.3f, 1.0f), 0.3f);
    // A float exponent selects another curve, (2t)^p / 2 below the middle and its mirror image
    // above. At 0.25 with 3 this is 0.125 / 2 = 0.0625, where the integer order 3 gives 0.03125,
    // so the literal's type matters.
    EXPECT_EQ(Utils::EaseInOut(0.25f, 3.0f), 0.0625f);
    EXPECT_EQ(Utils::EaseInOut(0.75f, 3.0f), 0.9375f);
    EXPECT_FLOAT_EQ(Utils::EaseInOut(0.25f, 0.5f), std::sqrt(0.5f) / 2.0f);
}

TEST(UtilsSmoothDampTest, ApproachesWithoutOvershootInDoublePrecision) {
    double velocity = 0.0;
    double value = 0.0;
    // Neighbouring floats near 1e12 are 65536 apart, so ending within 1.0 of the target needs
    // double arithmetic. The speed limit is set too high to take part.
    const double target = 1e12;
    double previous = value;
    for (int i = 0; i < 600; ++i) {
        value = Utils::SmoothDamp(value, target, velocity, 0.5f, 1e15f, 1.0f / 60.0f);
        ASSERT_GE(value, previous);
        ASSERT_LE(value, target);
        previous = value;
    }
    EXPECT_NEAR(value, target, 1.0);

    // One step by hand: omega 4, x = 0.5, change clamped to maxSpeed * smoothTime = 1.
    velocity = 0.0;
    // The clamped change moves the working target to 1 and temp is -0.5, so the step ends near
    // 0.0906 with a velocity near 1.213.
    const double x = 0.5;
    const double e = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    const double temp = (0.0 + 4.0 * -1.0) * 0.125;
    EXPECT_DOUBLE_EQ(Utils::SmoothDamp(0.0, 10.0, velocity, 0.5f, 2.0f, 0.125f),
                     (0.0 + 1.0) + (-1.0 + temp) * e);
    EXPECT_DOUBLE_EQ(velocity, (0.0 - 4.0 * temp) * e);

    // A smoothing time this close to zero jumps straight to the target. The incoming velocity is
    // replaced by the distance over the step: (5 - 2) / 0.5 = 6.
    velocity = 3.0;
    EXPECT_EQ(Utils::SmoothDamp(2.0, 5.0, velocity, 0.00005f, 10.0f, 0.5f), 5.0);
    EXPECT_EQ(velocity, 6.0);

    // A step that would pass the target lands on it.
    velocity = 100.0;
    EXPECT_EQ(Utils::SmoothDamp(0.0, 1.0, velocity, 0.1f, 100.0f, 0.5f), 1.0);
    // The velocity is what the shortened move amounts to, 1 / 0.5 = 2, and not the 100 passed in.
    EXPECT_EQ(velocity, 2.0);
}

} // namespace
