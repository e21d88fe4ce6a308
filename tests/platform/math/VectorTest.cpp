/*
 * Checks the two-, three- and four-component vectors with small cases that can be worked by hand:
 * equality, handedness, angles, clamped movement, projection and interpolation. EXPECT_EQ on
 * vectors goes through their tolerant equality, so it accepts tiny differences. Where that would
 * hide an error, the tests compare plain floats instead.
 */
#include "MathTestUtil.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <gtest/gtest.h>

using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

TEST(VectorTest, EqualityIsWithinOneHundredThousandth) {
    // The inner parentheses are needed because the preprocessor would split the macro argument at
    // the commas inside the braces.
    EXPECT_TRUE((Vector3{1, 2, 3} == Vector3{1, 2, 3.000009f}));
    EXPECT_FALSE((Vector3{1, 2, 3} == Vector3{1, 2, 3.00002f}));
    EXPECT_TRUE((Vector3{1, 2, 3} != Vector3{1, 2.00002f, 3}));
    EXPECT_TRUE((Vector2{5, 5} == Vector2{5.000005f, 5}));
    EXPECT_FALSE((Vector2{5, 5} == Vector2{5.00002f, 5}));
    EXPECT_TRUE((Vector4{1, 1, 1, 1} == Vector4{1, 1, 1, 1.000005f}));
}

TEST(VectorTest, BasisIsLeftHanded) {
    // The three checks go round the cycle right, up, forward; swapping the operands of a cross
    // product would negate the result.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
}

TEST(VectorTest, NormalizedTreatsTinyVectorsAsZero) {
    // Comparing the squared length demands an exact zero. Vector equality would also accept the
    // unchanged input of 1e-6.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized().SqrMagnitude(), 0.0f);
    EXPECT_EQ(Vector2(0, 1e-6f).Normalized().SqrMagnitude(), 0.0f);
    EXPECT_NEAR(Vector3(3, 4, 12).Normalized().Magnitude(), 1.0f, 1e-6f);
    EXPECT_EQ(Vector3(3, 4, 0).Magnitude(), 5.0f);
}

TEST(VectorTest, Angles) {
    // The unsigned angle lies between 0 and 180; the signed one adds a direction as seen about the
    // up axis.
    struct Case {
        Vector3 from, to;
        float angle;
        float signedAboutUp;
    };
    // Forward to right counts as positive. Opposite directions have a zero cross product, and the
    // signed result must then be +180 rather than 0. A zero vector gives 0 because it has no
    // direction.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90, 90},  {Vector3::Forward(), Vector3::Left(), 90, -90},
        {Vector3::Forward(), Vector3::Back(), 180, 180}, {{1, 0, 1}, Vector3::Forward(), 45, -45},
        {Vector3::Zero(), Vector3::Right(), 0, 0},       {{2, 0, 0}, {5, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f) << c.from << " " << c.to;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::Up()), c.signedAboutUp, 1e-3f)
            << c.from << c.to;
    }
    // In two dimensions the turn from right to up is the positive one.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-3f);
}

TEST(VectorTest, MovementAndClamping) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    // The target is only about 1.41 away, so a step of 5 stops on it without overshooting.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 1, 0}, 5), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, -4}, 1), Vector2(0, -1));
    // The length is 10, so the vector is halved; the next one is shorter than 5 and stays as it
    // is.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 1}, 5), Vector3(0, 1, 1));
    // Lerp clamps the factor to 1, while the unclamped form extrapolates to one and a half times
    // the end value.
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), Vector3(10, 20, 30));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, 1.5f), Vector3(15, 30, 45));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6));
}

TEST(VectorTest, ProjectionsAndReflection) {
    // The axis need not have unit length: 8 / 4 = 2, and twice (0, 2, 0) is (0, 4, 0). A zero axis
    // must not lead to a division by zero.
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::Up()), Vector3(3, 0, 5));
    // Only the part along the normal changes sign, so y goes from -1 to 1.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
}

TEST(VectorTest, SlerpTurnsDirectionAndLerpsLength) {
    Vector3 mid = Vector3::Slerp(Vector3::Forward(), Vector3::Right() * 2.0f, 0.5f);
    // Halfway, the direction has turned 45 degrees and the length is the mean of 1 and 2.
    EXPECT_TRUE(Near(mid, Vector3{1, 0, 1}.Normalized() * 1.5f));
    Vector3 opposite = Vector3::Slerp(Vector3::Right(), Vector3::Left(), 0.5f);
    // Opposite ends leave the plane of the turn open, so the test only asks for a unit vector at
    // right angles to the start.
    EXPECT_NEAR(opposite.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(opposite, Vector3::Right()), 0.0f, 1e-5f);
    EXPECT_EQ(Vector3::Slerp(Vector3::Up(), Vector3::Up() * 3.0f, 0.5f), Vector3(0, 2, 0));
}

TEST(VectorTest, SmoothDampSettlesOnTarget) {
    Vector3 position;
    Vector3 velocity;
    Vector3 target{4, -2, 8};
    float previous = Vector3::Distance(position, target);
    // The 180 frames cover 3 seconds, twelve times the smoothing time of 0.25. The velocity is
    // updated by each call and must be kept between frames.
    for (int frame = 0; frame < 180; ++frame) {
        position =
            Vector3::SmoothDamp(position, target, velocity, 0.25f, platform::Mathf::Infinity, 1.0f / 60.0f);
        float distance = Vector3::Distance(position, target);
        // Distance may not grow from frame to frame, which rules out swinging past the target;
        // 1e-5 allows for rounding.
        EXPECT_LE(distance, previous + 1e-5f);
        previous = distance;
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));

    Vector2 p2;
    Vector2 v2;
    for (int frame = 0; frame < 180; ++frame) {
        p2 = Vector2::SmoothDamp(p2, {3, 3}, v2, 0.25f, platform::Mathf::Infinity, 1.0f / 60.0f);
    }
    EXPECT_NEAR(p2.x, 3.0f, 1e-3f);
}

} // namespace
