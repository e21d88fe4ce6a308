/*
 * Pins the scalar math helpers to exact or near-exact results: wrapping, angles, rounding,
 * comparison and damping. The simple functions are checked through tables of finished values,
 * while SmoothDamp is run frame by frame because it carries its velocity from one call to the
 * next.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

namespace Mathf = platform::Mathf;

namespace {

// `actual` is already computed when the table is built, so `expression` is what identifies the
// call in a failure message.
struct ScalarCase {
    const char* expression;
    float actual;
    float expected;
};

TEST(MathfTest, ScalarHelpers) {
    // Wrapping results are never negative: PingPong(-4, 3) lands on 2. DeltaAngle takes the short
    // way and gives +180 for a half turn. LerpAngle does not wrap its result, so halfway from 350
    // to 10 is 350 + 20 / 2 = 360. SmoothStep at 0.25 is 0.25 * 0.25 * (3 - 0.5) = 0.15625 of the
    // range, 1.5625 out of 10.
    const ScalarCase cases[] = {
        {"Lerp(0, 10, 0.25)", Mathf::Lerp(0, 10, 0.25f), 2.5f},
        {"Lerp clamps above", Mathf::Lerp(0, 10, 2), 10},
        {"Lerp clamps below", Mathf::Lerp(0, 10, -1), 0},
        {"LerpUnclamped(0, 10, 2)", Mathf::LerpUnclamped(0, 10, 2), 20},
        {"InverseLerp equal ends", Mathf::InverseLerp(5, 5, 7), 0},
        {"InverseLerp(0, 10, 2.5)", Mathf::InverseLerp(0, 10, 2.5f), 0.25f},
        {"InverseLerp reversed", Mathf::InverseLerp(10, 0, 2.5f), 0.75f},
        {"InverseLerp clamps", Mathf::InverseLerp(0, 10, 20), 1},
        {"Clamp01(-0.5)", Mathf::Clamp01(-0.5f), 0},
        {"Clamp01(1.5)", Mathf::Clamp01(1.5f), 1},
        {"Clamp(5, 0, 3)", Mathf::Clamp(5.0f, 0.0f, 3.0f), 3},
        {"Clamp with int bounds stays float", Mathf::Clamp(0.5f, 0, 1), 0.5f},
        {"Max(0, float)", Mathf::Max(0, 0.25f), 0.25f},
        {"Min(float, int)", Mathf::Min(-0.25f, 0), -0.25f},
        {"Repeat(7, 3)", Mathf::Repeat(7, 3), 1},
        {"Repeat(-1, 3)", Mathf::Repeat(-1, 3), 2},
        {"Repeat(-3, 3)", Mathf::Repeat(-3, 3), 0},
        {"Repeat(3, 3)", Mathf::Repeat(3, 3), 0},
        {"Repeat(-0.5, 360)", Mathf::Repeat(-0.5f, 360), 359.5f},
        {"PingPong(1, 3)", Mathf::PingPong(1, 3), 1},
        {"PingPong(4, 3)", Mathf::PingPong(4, 3), 2},
        {"PingPong(6, 3)", Mathf::PingPong(6, 3), 0},
        {"PingPong(-1, 3)", Mathf::PingPong(-1, 3), 1},
        {"PingPong(-4, 3)", Mathf::PingPong(-4, 3), 2},
        {"MoveTowards(0, 10, 3)", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards stops at target", Mathf::MoveTowards(0, 2, 3), 2},
        {"MoveTowards downwards", Mathf::MoveTowards(10, 0, 3), 7},
        {"MoveTowards negative delta moves away", Mathf::MoveTowards(0, 10, -3), -3},
        {"Sign(0)", Mathf::Sign(0), 1},
        {"Sign(-2)", Mathf::Sign(-2), -1},
        {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle(0, -180)", Mathf::DeltaAngle(0, -180), 180},
        {"DeltaAngle(0, 720 + 90)", Mathf::DeltaAngle(0, 810), 90},
        {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"MoveTowardsAngle(350, 10, 5)", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle reaches", Mathf::MoveTowardsAngle(350, 10, 25), 10},
        {"SmoothStep(0, 10, 0.5)", Mathf::SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep(0, 10, 0.25)", Mathf::SmoothStep(0, 10, 0.25f), 1.5625f},
        {"SmoothStep clamps", Mathf::SmoothStep(0, 10, 3), 10},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.expression;
    }
}

TEST(MathfTest, IntegerRoundingHalvesToEven) {
    struct Case {
        float value;
        int round, floor, ceil;
    };
    // Halves go to the even neighbour on both sides of zero: 2.5 and 1.5 both give 2, -2.5 gives
    // -2. At 10000001 floats are one whole unit apart, so adding 0.5 and taking the floor would
    // give 10000002; the last row rules that out.
    const Case cases[] = {
        {0.5f, 0, 0, 1},
        {1.5f, 2, 1, 2},
        {2.5f, 2, 2, 3},
        {3.5f, 4, 3, 4},
        {2.4f, 2, 2, 3},
        {2.6f, 3, 2, 3},
        {-0.5f, 0, -1, 0},
        {-1.5f, -2, -2, -1},
        {-2.5f, -2, -3, -2},
        {-2.6f, -3, -3, -2},
        {7.0f, 7, 7, 7},
        {-7.0f, -7, -7, -7},
        {1e7f + 1, 10000001, 10000001, 10000001},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
}

TEST(MathfTest, ConstantsAreTheSinglePrecisionValues) {
    EXPECT_EQ(Mathf::Deg2Rad, 0.017453292f);
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
    EXPECT_EQ(Mathf::PI, 3.14159274f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Halving reaches zero only when no smaller positive float is left, so this pins Epsilon to
    // the smallest one.
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // Floats near a million are 0.0625 apart, so the two values really differ and pass only
    // because the tolerance grows with them.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Near zero the tolerance shrinks as well, so even 1e-30 does not count as zero.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershootAndHonoursMaxSpeed) {
    float position = 0.0f;
    // Passed by reference and updated by each call; the same variable must go into every step of
    // one motion.
    float velocity = 0.0f;
    float previous = position;
    for (int frame = 0; frame < 120; ++frame) {
        position = Mathf::SmoothDamp(position, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        EXPECT_GE(position, previous);
        EXPECT_LE(position, 10.0f);
        previous = position;
    }
    // 120 frames are 2 s, more than six times the smoothing time of 0.3 s, enough to settle within
    // 0.01.
    EXPECT_NEAR(position, 10.0f, 0.01f);

    // Position and velocity are both reset, or the speed of the first motion would leak into this
    // one.
    position = 0.0f;
    velocity = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        position = Mathf::SmoothDamp(position, 100.0f, velocity, 0.3f, 2.0f, 1.0f / 60.0f);
    }
    // 60 frames are one second, so a top speed of 2 allows 2 units at most. The lower bound shows
    // that the motion gets going at all.
    EXPECT_LE(position, 2.0f + 1e-3f);
    EXPECT_GT(position, 1.0f);

    // A step of zero time must return the position as it was and leave the velocity alone.
    velocity = 5.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 5.0f);
}

} // namespace
