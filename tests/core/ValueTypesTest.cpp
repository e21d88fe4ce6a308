/*
 * Pins the exact behaviour of small value types: integer vectors, angles in degrees, an inclusive
 * integer range and two sentinel constants. Tables of inputs and expected results are walked in
 * loops, and single checks cover what a table does not suit. The tests share only the two integer
 * limits below, so they can run in any order. Many float results are compared exactly, so a change
 * in the order of the arithmetic inside a type can fail a test even when the result is off by a
 * single rounding step.
 */
#include "core/Angle.h"
#include "core/IntRange.h"
#include "core/Invalid.h"
#include "core/Vector2i.h"
#include "platform/storage/JsonText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The sum wraps in 32 bits. For (1, 2) it is 8993 + 23 + 2 = 9018. For (kMax, 0), 23 * kMax wraps
// to 2^31 - 23, and adding 8993 passes the top of the range and comes out as -2147474678. For
// (kMin, kMin) the two parts add up to 24 * 2^31, which is 0 in 32 bits, so 8993 is left.
TEST(Vector2iTest, HashIs8993Plus23XPlusYWrapping) {
    struct Case {
        Vector2i V;
        int32_t Hash;
    };
    const std::vector<Case> cases = {
        {{0, 0}, 8993},     {{1, 2}, 9018},           {{-1, -1}, 8969},
        {{100, -7}, 11286}, {{kMax, 0}, -2147474678}, {{kMin, kMin}, 8993},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.V.GetHashCode(), c.Hash) << c.V.ToString();
    }
    // The repeated (1, 2) must collapse into one entry, which needs hash and equality to agree,
    // while (2, 1) stays separate because x and y weigh differently in the hash: 9018 against
    // 9040.
    const std::unordered_set<Vector2i> tiles = {{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(tiles.size(), 2u);
}

TEST(Vector2iTest, ArithmeticAndComparison) {
    struct Case {
        Vector2i Actual;
        Vector2i Expected;
    };
    // Division cuts towards zero, so -7 / 2 gives -3 and not the -4 of rounding down. The rows
    // with kMin and kMax expect wrapping: kMax + 1 becomes kMin, and both kMin / -1 and -kMin stay
    // kMin. Plain signed arithmetic in C++ leaves these cases undefined, so the operators have to
    // handle them on purpose.
    const std::vector<Case> cases = {
        {Vector2i(1, 2) + Vector2i(3, -5), {4, -3}},
        {Vector2i(1, 2) - Vector2i(3, -5), {-2, 7}},
        {-Vector2i(4, -9), {-4, 9}},
        {Vector2i(3, -2) * 3, {9, -6}},
        {-2 * Vector2i(3, -2), {-6, 4}},
        {Vector2i(-7, 5) / 2, {-3, 2}},
        {Vector2i(7, -5) / -2, {-3, 2}},
        {Vector2i(kMax, kMin) + Vector2i::one, {kMin, kMin + 1}},
        {Vector2i(kMin, 0) / -1, {kMin, 0}},
        {-Vector2i(kMin, 0), {kMin, 0}},
        {Vector2i::zero, {0, 0}},
        {Vector2i::one, {1, 1}},
        {Vector2i::minusOne, {-1, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Actual, c.Expected) << c.Actual.ToString();
    }
    EXPECT_TRUE(Vector2i(1, 2) != Vector2i(1, 3));
    EXPECT_FALSE(Vector2i(1, 2) != Vector2i(1, 2));

    Vector2i v(1, 1);
    v += Vector2i(2, 3);
    v -= Vector2i::one;
    EXPECT_EQ(v, Vector2i(2, 3));
}

// The outcome depends on the build: with NDEBUG the quotient is the zero vector, otherwise the
// process must die with a message containing "division by zero". EXPECT_DEATH runs the division in
// a child process, so the test program itself survives.
TEST(Vector2iTest, DivisionByZeroIsCaughtInDebugAndZeroInRelease) {
#ifdef NDEBUG
    EXPECT_EQ(Vector2i(3, 4) / 0, Vector2i::zero);
#else
    EXPECT_DEATH((void)(Vector2i(3, 4) / 0), "division by zero");
#endif
}

TEST(Vector2iTest, LengthsAndText) {
    EXPECT_EQ(Vector2i::Dot({2, 3}, {4, -5}), -7);
    EXPECT_EQ(Vector2i(3, 4).SqrMagnitude(), 25);
    EXPECT_EQ(Vector2i::SqrMagnitude({-3, 4}), 25);
    EXPECT_EQ(Vector2i(3, 4).Magnitude(), 5.0f);
    // Compared exactly with std::sqrt in float; a length computed in another precision or by
    // another formula could differ in the last bit.
    EXPECT_EQ(Vector2i::Magnitude({1, 1}), std::sqrt(2.0f));
    EXPECT_EQ(Vector2i::Distance({1, 1}, {4, 5}), 5.0f);

    EXPECT_EQ(Vector2i(3, -2).ToString(), "(3, -2)");
    EXPECT_EQ(Vector2i(0, 12345).ToString(), "(0, 12345)");
    // The format applies to each component by itself and pads with zeros: 3 becomes 003 and 45
    // becomes 045.
    EXPECT_EQ(Vector2i(3, 45).ToString("000"), "(003, 045)");
}

TEST(Vector2iTest, JsonFormIsXThenY) {
    EXPECT_EQ(platform::ToJsonText(Vector2i(3, -2), false), R"({"x":3,"y":-2})");
    EXPECT_EQ(platform::FromJsonText<Vector2i>(R"({"y":7,"x":-1})"), Vector2i(-1, 7));
    // A missing key reads as 0, whereas a value of the wrong type, as in the next check, makes the
    // whole read fail instead of falling back to 0.
    EXPECT_EQ(platform::FromJsonText<Vector2i>(R"({"x":5})"), Vector2i(5, 0));
    EXPECT_FALSE(platform::FromJsonText<Vector2i>(R"({"x":"5"})").has_value());
}

// The stored range includes -180 but not 180, so each direction has one stored value. 540 - 720
// gives -180, -190 + 360 gives 170, and 179.99995 lies just below the end and is kept as it is.
TEST(AngleTest, NormalisesIntoMinus180To180) {
    struct Case {
        float Input;
        float Stored;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f},    {180.0f, -180.0f},  {540.0f, -180.0f}, {-180.0f, -180.0f},       {-190.0f, 170.0f},
        {359.5f, -0.5f}, {-540.0f, -180.0f}, {720.25f, 0.25f},  {179.99995f, 179.99995f}, {-181.0f, 179.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Angle(c.Input).Degrees(), c.Stored) << c.Input;
        EXPECT_EQ(Angle::Normalize(c.Input), c.Stored) << c.Input;
    }
    // This float is pi to the nearest step and converts to 180 degrees, which is then stored as
    // -180: radians go through the same normalising as degrees.
    EXPECT_EQ(Angle(3.1415927f, Angle::Units::Radians).Degrees(), -180.0f);
    EXPECT_EQ(Angle(1.0f, Angle::Units::Radians).Degrees(), 57.29578f);
    EXPECT_EQ(Angle(90.0f, Angle::Units::Degrees).Radians(), 90.0f * 0.017453292f);
    EXPECT_EQ(static_cast<float>(Angle(-190.0f)), 170.0f);
}

TEST(AngleTest, ToleranceOfEqualityAndExactEquals) {
    struct Case {
        float A, B;
        bool Tolerant, Exact;
    };
    // The operators accept a gap of 0.00005 but not one of 0.001, and they measure it across the
    // seam: 179.99995 and -180 are neighbours although their stored numbers lie almost 360 apart.
    // Equals compares the stored values without tolerance, so -90 and 270 match only because both
    // are stored as -90.
    const std::vector<Case> cases = {
        {179.99995f, -180.0f, true, false}, {10.0f, 10.00005f, true, false}, {10.0f, 10.001f, false, false},
        {-90.0f, 270.0f, true, true},       {0.0f, -0.0f, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Angle(c.A) == Angle(c.B), c.Tolerant) << c.A << " " << c.B;
        EXPECT_EQ(Angle(c.A) != Angle(c.B), !c.Tolerant) << c.A << " " << c.B;
        EXPECT_EQ(Angle(c.A).Equals(Angle(c.B)), c.Exact) << c.A << " " << c.B;
    }
    // Equals treats 0 and -0 as the same although their bits differ, so their hashes must match
    // too.
    EXPECT_EQ(Angle(0.0f).GetHashCode(), Angle(-0.0f).GetHashCode());
    EXPECT_NE(Angle(1.0f).GetHashCode(), Angle(2.0f).GetHashCode());
}

TEST(AngleTest, StepTowards) {
    struct Case {
        float From, To, Step;
        int Direction; // 0: the shorter way
        std::vector<float> Steps;
    };
    // From 170 to -170 the shorter way is 20 degrees up over the seam: 175, -180, -175, -170, and
    // then it stays. A step of 30 stops at the target. An exact half turn goes down, as 180 is
    // stored as -180. A step of -4 moves like 4, and a gap of 0.00001 is closed even by a step of
    // zero.
    const std::vector<Case> cases = {
        {170.0f, -170.0f, 5.0f, 0, {175.0f, -180.0f, -175.0f, -170.0f, -170.0f}},
        {170.0f, -170.0f, 30.0f, 0, {-170.0f}},
        {0.0f, 180.0f, 10.0f, 0, {-10.0f, -20.0f}},
        {10.0f, 0.0f, 10.0f, 1, {20.0f, 30.0f}},
        {10.0f, 0.0f, -4.0f, 0, {6.0f, 2.0f, 0.0f}},
        {10.0f, 20.0f, 4.0f, -1, {6.0f, 2.0f}},
        {50.0f, 60.0f, 0.0f, 0, {50.0f}},
        {50.0f, 50.00001f, 0.0f, 0, {50.00001f}},
    };
    for (const auto& c : cases) {
        Angle angle(c.From);
        for (float expected : c.Steps) {
            // Each result is the start of the next step, so a wrong step also shifts the rows
            // after it.
            angle = c.Direction == 0 ? angle.StepTowards(c.To, c.Step)
                                     : angle.StepTowards(c.To, c.Step, c.Direction);
            EXPECT_EQ(angle.Degrees(), expected) << c.From << " -> " << c.To << " by " << c.Step;
        }
    }
}

TEST(AngleTest, LerpTowardsAndTurns) {
    struct Case {
        float From, To, Lerp;
        int Direction; // 0: the shorter way
        float Expected;
    };
    // Half of the 20 degree arc from 170 gives 180, stored as -180. A factor of 1.2 is held at 1
    // and ends on the target. Direction -1 takes the long arc of -340, so half of it gives 170 -
    // 170 = 0; from 10 up to 0 the arc is 350, and 10 + 175 = 185 is stored as -175.
    const std::vector<Case> cases = {
        {170.0f, -170.0f, 0.5f, 0, -180.0f}, {170.0f, -170.0f, 0.0f, 0, 170.0f},
        {170.0f, -170.0f, 1.2f, 0, -170.0f}, {170.0f, -170.0f, 0.25f, 0, 175.0f},
        {170.0f, -170.0f, 0.5f, -1, 0.0f},   {10.0f, 0.0f, 0.5f, 1, -175.0f},
        {0.0f, 180.0f, 0.5f, 0, -90.0f},     {-20.0f, 40.0f, 0.5f, 0, 10.0f},
    };
    for (const auto& c : cases) {
        const Angle from(c.From);
        const Angle result =
            c.Direction == 0 ? from.LerpTowards(c.To, c.Lerp) : from.LerpTowards(c.To, c.Lerp, c.Direction);
        EXPECT_EQ(result.Degrees(), c.Expected) << c.From << " -> " << c.To << " at " << c.Lerp;
    }

    EXPECT_EQ(Angle(170.0f).ShortestAngleTo(-170.0f).Degrees(), 20.0f);
    EXPECT_EQ(Angle(0.0f).ShortestAngleTo(180.0f).Degrees(), -180.0f);
    // AngleTo returns a plain float outside the stored range, which is how it can tell 350 up from
    // 10 down.
    EXPECT_EQ(Angle(10.0f).AngleTo(0.0f, 1), 350.0f);
    EXPECT_EQ(Angle(10.0f).AngleTo(0.0f, -1), -10.0f);
    // Passed explicitly, direction 0 turns downwards here, unlike the 0 in the tables above, which
    // picks the overload without a direction.
    EXPECT_EQ(Angle(0.0f).AngleTo(10.0f, 0), -350.0f);
    EXPECT_EQ(Angle(0.0f).AngleTo(10.0f, 1), 10.0f);
    // Equal angles are 0 apart in either direction, never a full turn.
    EXPECT_EQ(Angle(10.0f).AngleTo(10.0f, 1), 0.0f);
    EXPECT_EQ(Angle(10.0f).AngleTo(10.0f, -1), 0.0f);
}

TEST(AngleTest, OperatorsTrigonometryAndText) {
    struct Case {
        Angle Actual;
        float Expected;
    };
    // Results are normalised again after each operation: 170 + 20 = 190 becomes -170, and 100 * 2
    // = 200 becomes -160. Negating -180 gives 180, which is stored as -180 again.
    const std::vector<Case> cases = {
        {Angle(170.0f) + Angle(20.0f), -170.0f},
        {Angle(-170.0f) - Angle(20.0f), 170.0f},
        {Angle(-170.0f) - 20.0f, 170.0f},
        {Angle(100.0f) + 100.0f, -160.0f},
        {-Angle(-180.0f), -180.0f},
        {-Angle(30.0f), -30.0f},
        {Angle(100.0f) * 2.0f, -160.0f},
        {Angle(100.0f) / 2.0f, 50.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Actual.Degrees(), c.Expected);
    }
    EXPECT_TRUE(Angle(-180.0f) == 180.0f);

    EXPECT_FLOAT_EQ(Angle(30.0f).Sin(), 0.5f);
    EXPECT_FLOAT_EQ(Angle(60.0f).Cos(), 0.5f);
    EXPECT_FLOAT_EQ(Angle(45.0f).Tan(), 1.0f);

    EXPECT_EQ(Angle(12.3456f).ToString(), "12.346");
    EXPECT_EQ(Angle(-180.0f).ToString(), "-180.000");
    EXPECT_EQ(Angle(12.3456f).ToString("F1"), "12.3");
}

TEST(AngleTest, JsonKeepsTheNormalisedDegrees) {
    EXPECT_EQ(platform::ToJsonText(Angle(-90.5f), false), R"({"_normalizedDegrees":-90.5})");
    const auto read = platform::FromJsonText<Angle>(R"({"_normalizedDegrees":0.1})");
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->Equals(Angle(0.1f)));
    // Reading normalises as well, so 270 in the text arrives as -90; an empty object reads as 0,
    // but a bare number is refused.
    EXPECT_EQ(platform::FromJsonText<Angle>(R"({"_normalizedDegrees":270})")->Degrees(), -90.0f);
    EXPECT_EQ(platform::FromJsonText<Angle>(R"({})")->Degrees(), 0.0f);
    EXPECT_FALSE(platform::FromJsonText<Angle>(R"(45)").has_value());
}

TEST(IntRangeTest, BothEndsIncluded) {
    const IntRange range{2, 5};
    EXPECT_TRUE(range.IsInRange(2));
    EXPECT_TRUE(range.IsInRange(5));
    EXPECT_FALSE(range.IsInRange(1));
    EXPECT_FALSE(range.IsInRange(6));
    // With the ends swapped no value can be at least 5 and at most 2, so the range is empty rather
    // than being turned round.
    const IntRange inverted{5, 2};
    for (int value = 0; value <= 7; ++value) {
        EXPECT_FALSE(inverted.IsInRange(value)) << value;
    }
}

TEST(InvalidTest, Sentinels) {
    EXPECT_EQ(Invalid::WorldPos, platform::Vector3(0.0f, 20.0f, 0.0f));
    EXPECT_EQ(Invalid::TilePos, Vector2i(-1, -1));
}

} // namespace
