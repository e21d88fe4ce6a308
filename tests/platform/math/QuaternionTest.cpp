/*
 * Pins the rotation conventions of the quaternion type: degrees, left-handed turns, Euler angles
 * applied in the order Z, X, Y, and products that apply their right factor first. Most tests build
 * a rotation and then either turn a known direction with it or compare it with an Euler rotation.
 * Those comparisons use the type's own equality, which ignores the overall sign and small angles,
 * so the test of that equality underpins the others.
 */
#include "platform/math/Quaternion.h"

#include "MathTestUtil.h"

#include <gtest/gtest.h>

using platform::Quaternion;
using platform::Vector3;

namespace {

// One row of the direction table: turning input by the Euler angles must give expected, and name
// labels a failure.
struct RotateCase {
    const char* name;
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// The last row can be worked by hand: a pitch of 30 takes forward to (0, -0.5, 0.866), then a yaw
// of 45 splits 0.866 evenly into x and z, giving 0.612 each. In the pitch-then-yaw row, the
// opposite order would end at right instead of down, because pitch leaves the right axis alone.
TEST(QuaternionTest, EulerRotatesDirectionsLeftHandedInZXYOrder) {
    const RotateCase cases[] = {
        {"yaw +90 turns forward right", {0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {"yaw -90 turns forward left", {0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        {"yaw 180 turns forward back", {0, 180, 0}, Vector3::Forward(), Vector3::Back()},
        {"yaw +90 turns right back", {0, 90, 0}, Vector3::Right(), Vector3::Back()},
        {"yaw keeps up", {0, 90, 0}, Vector3::Up(), Vector3::Up()},
        {"pitch +90 turns forward down", {90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {"roll +90 turns right up", {0, 0, 90}, Vector3::Right(), Vector3::Up()},
        // These distinguish the order: X before Y, and Z before Y and X.
        {"pitch then yaw", {90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        {"roll then yaw", {0, 90, 90}, Vector3::Right(), Vector3::Up()},
        {"roll then pitch", {90, 0, 90}, Vector3::Right(), Vector3::Forward()},
        {"general", {30, 45, 0}, Vector3::Forward(), {0.6123724f, -0.5f, 0.6123724f}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(Near(q * c.input, c.expected)) << c.name;
    }
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 euler;
        Vector3 expected;
    };
    // Negative and oversized angles must wrap: -90 reads back as 270, and 450 as 450 - 360 = 90.
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},   {{0, 90, 0}, {0, 90, 0}},
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},     {{0, 450, 0}, {0, 90, 0}},
        {{0, 0, 0}, {0, 0, 0}},       {{-45, 0, 0}, {315, 0, 0}},
    };
    for (const auto& c : cases) {
        Vector3 back = Quaternion::Euler(c.euler).EulerAngles();
        // 360 and 0 are the same heading; compare on the circle but insist on the [0, 360) range.
        for (int axis = 0; axis < 3; ++axis) {
            // The range is checked apart from the value, because a result such as -0.0001 would
            // pass the tolerance below yet lie outside the range.
            EXPECT_GE(back[axis], 0.0f) << c.euler;
            EXPECT_LT(back[axis], 360.0f) << c.euler;
        }
        EXPECT_TRUE(Near(back, c.expected, 2e-3f)) << c.euler;
    }
}

TEST(QuaternionTest, EulerRoundTripsToTheSameRotation) {
    // The grid includes pitches of -90 and 90, where yaw and roll turn about the same axis and
    // many angle triples describe one rotation. The test therefore compares the rebuilt rotations,
    // not the angles. The steps are whole numbers that floats hold exactly, so the loops do reach
    // their end values.
    for (float x = -180.0f; x <= 180.0f; x += 45.0f) {
        for (float y = -180.0f; y <= 360.0f; y += 60.0f) {
            for (float z = -90.0f; z <= 180.0f; z += 30.0f) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 back = q.EulerAngles();
                EXPECT_TRUE(Quaternion::Euler(back) == q) << Vector3{x, y, z} << " read back " << back;
            }
        }
    }
}

TEST(QuaternionTest, EqualityIsByOrientationWithinTolerance) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // Negating all four components gives the same rotation, so equality has to accept it.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // The tolerance lies between these two cases: a turn of 0.1 degrees counts as equal, a turn of
    // 1 degree does not.
    EXPECT_TRUE(Quaternion::Euler(0, 0.1f, 0) == Quaternion::Identity());
    EXPECT_FALSE(Quaternion::Euler(0, 1, 0) == Quaternion::Identity());
}

TEST(QuaternionTest, AngleAxisMatchesEulerAndReadsBack) {
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3::Up()) == Quaternion::Euler(0, 90, 0));
    // The axis need not have unit length, and a zero axis gives the identity.
    EXPECT_TRUE(Quaternion::AngleAxis(90, {0, 5, 0}) == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Quaternion::AngleAxis(30, Vector3::Zero()) == Quaternion::Identity());

    float angle = 0;
    Vector3 axis;
    // The angle comes back in degrees and the axis normalized, both through the arguments.
    Quaternion::AngleAxis(70, {1, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3{1, 1, 0}.Normalized()));
}

TEST(QuaternionTest, LookRotationFacesForwardWithUpKept) {
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Right()) == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Forward()) == Quaternion::Identity());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()) == Quaternion::Identity());
    EXPECT_TRUE(Quaternion::LookRotation({0, -1, 1}) == Quaternion::Euler(45, 0, 0));

    // The last two directions are parallel to the up hint, and the third almost is, so the hint
    // alone cannot fix the roll there. The result must still face forward and keep its own up axis
    // perpendicular to that direction.
    const Vector3 forwards[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0, -1, 0.001f}, Vector3::Up(), Vector3::Down()};
    for (Vector3 forward : forwards) {
        Quaternion q = Quaternion::LookRotation(forward, Vector3::Up());
        EXPECT_TRUE(Near(q * Vector3::Forward(), forward.Normalized())) << forward;
        Vector3 up = q * Vector3::Up();
        EXPECT_NEAR(Vector3::Dot(up, forward.Normalized()), 0.0f, 1e-4f) << forward;
        // Only away from the vertical is the hint decisive. There the top must point upwards and
        // the right axis must stay level; (1, 2, 3) qualifies with a normalized y of about 0.53.
        if (std::fabs(forward.Normalized().y) < 0.99f) {
            EXPECT_GT(up.y, 0.0f) << forward;
            EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), Vector3::Up()), 0.0f, 1e-4f)
                << "no roll " << forward;
        }
    }
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoAnother) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // Opposite directions have a zero cross product and so no unique turning axis. The checks
    // accept any axis that lands on the target with a turn of 180 degrees. The tripled vector
    // shows that length does not matter.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {Vector3::Up(), Vector3::Down()},
        {Vector3::Right(), Vector3::Left()},
        {Vector3::Right(), Vector3::Right() * 3.0f},
        {{1, 2, 3}, {-3, 1, 0.5f}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized())) << c.from << " -> " << c.to;
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 0.05f);
    }
}

TEST(QuaternionTest, SlerpAndLerpInterpolateAlongTheShortArc) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    // This is the same orientation as b but has a negative dot product with a, so interpolation
    // must flip the sign to avoid the long way round.
    Quaternion bFlipped{-b.x, -b.y, -b.z, -b.w};

    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Slerp(a, bFlipped, 0.5f) == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.25f) == Quaternion::Euler(0, 22.5f, 0));
    // Slerp clamps the factor to 1 and stops at b, while the unclamped form carries on to 2 * 90 =
    // 180 degrees.
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Quaternion::SlerpUnclamped(a, b, 2.0f) == Quaternion::Euler(0, 180, 0));
    // With equal ends the angle between them is 0, a case where the usual division by its sine
    // would break down.
    EXPECT_TRUE(Quaternion::Slerp(b, b, 0.3f) == b);

    Quaternion mid = Quaternion::Lerp(a, bFlipped, 0.5f);
    EXPECT_TRUE(mid == Quaternion::Euler(0, 45, 0));
    // A component-wise blend is shorter than unit length, so Lerp has to normalize its result.
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
}

TEST(QuaternionTest, InverseUndoesAndCompositionAppliesRightFirst) {
    Quaternion q = Quaternion::Euler(25, -70, 110);
    Vector3 v{1, -2, 0.5f};
    EXPECT_TRUE(Quaternion::Inverse(q) * q == Quaternion::Identity());
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));

    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // Pitch acts first and turns forward down, which yaw then leaves alone. Swapped, yaw turns
    // forward right and pitch leaves that alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(yaw * yaw == Quaternion::Euler(0, 180, 0));
}

TEST(QuaternionTest, AngleAndRotateTowards) {
    Quaternion target = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), target), 90.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(target, target), 0.0f);
    // The step limit is in degrees: 30 covers a third of the way, and 200 exceeds the 90
    // available, so it stops at the target.
    EXPECT_TRUE(Quaternion::RotateTowards(Quaternion::Identity(), target, 30) == Quaternion::Euler(0, 30, 0));
    EXPECT_TRUE(Quaternion::RotateTowards(Quaternion::Identity(), target, 200) == target);
}

} // namespace
