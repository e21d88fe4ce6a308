/*
 * Runs the easing functions through one table that pairs each ease with its value at half time.
 * The table drives both the check of start, middle and end and the check for jumps around the
 * midpoint, so a new ease is covered by both once it has a row. Clamping and parsing by name are
 * tested apart from it.
 */
#include "platform/tween/Ease.h"

#include <set>

#include <gtest/gtest.h>

namespace platform {
namespace {

// One row of the table. An out ease mirrors its in ease, so their two values at half time add up
// to 1, as in 0.234375 + 0.765625 for the bounce pair.
struct EaseCase {
    Ease Type;
    float AtHalf;
};

// Values at t = 0.5 worked out by hand from each equation.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::QuadraticEaseIn, 0.25f},
    {Ease::QuadraticEaseOut, 0.75f},
    {Ease::QuadraticEaseInOut, 0.5f},
    {Ease::CubicEaseIn, 0.125f},
    {Ease::CubicEaseOut, 0.875f},
    {Ease::CubicEaseInOut, 0.5f},
    {Ease::QuarticEaseIn, 0.0625f},
    {Ease::QuarticEaseOut, 0.9375f},
    {Ease::QuarticEaseInOut, 0.5f},
    {Ease::QuinticEaseIn, 0.03125f},
    {Ease::QuinticEaseOut, 0.96875f},
    {Ease::QuinticEaseInOut, 0.5f},
    {Ease::SineEaseIn, 0.29289322f},
    {Ease::SineEaseOut, 0.70710678f},
    {Ease::SineEaseInOut, 0.5f},
    {Ease::CircularEaseIn, 0.13397460f},
    {Ease::CircularEaseOut, 0.86602540f},
    {Ease::CircularEaseInOut, 0.5f},
    {Ease::ExponentialEaseIn, 0.03125f},
    {Ease::ExponentialEaseOut, 0.96875f},
    {Ease::ExponentialEaseInOut, 0.5f},
    // sin(13pi/4) / 32 and 1 + sin(pi/4) / 32: the elastic eases swing past their ends.
    {Ease::ElasticEaseIn, -0.02209709f},
    {Ease::ElasticEaseOut, 1.02209709f},
    {Ease::ElasticEaseInOut, 0.5f},
    // 0.25 (2.70158 * 0.5 - 1.70158): back eases overshoot.
    {Ease::BackEaseIn, -0.08769750f},
    {Ease::BackEaseOut, 1.08769750f},
    {Ease::BackEaseInOut, 0.5f},
    {Ease::BounceEaseIn, 0.234375f},
    {Ease::BounceEaseOut, 0.765625f},
    {Ease::BounceEaseInOut, 0.5f},
};

TEST(EaseTest, EveryEaseStartsAtZeroPassesItsMidpointAndEndsAtOne) {
    // A set, so that a row entered twice cannot hide a missing ease when the sizes are compared at
    // the end.
    std::set<Ease> covered;
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(EnumToString(c.Type));
        covered.insert(c.Type);
        // The two ends are compared exactly, unlike the middle, so a tween lands on its end value
        // without a rounding remainder.
        EXPECT_EQ(Easing::Evaluate(c.Type, 0.0f), 0.0f);
        EXPECT_NEAR(Easing::Evaluate(c.Type, 0.5f), c.AtHalf, 1e-5f);
        EXPECT_EQ(Easing::Evaluate(c.Type, 1.0f), 1.0f);
    }
    EXPECT_EQ(covered.size(), EnumValues<Ease>().size()) << "every member of the enumeration is in the table";
}

// These two eases leave the unit range between their ends, so the input has to be clamped and not
// the result: 1.5 is treated as time 1.
TEST(EaseTest, InputOutsideTheUnitRangeIsClamped) {
    EXPECT_EQ(Easing::Evaluate(Ease::ElasticEaseOut, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(Ease::BackEaseIn, 1.5f), 1.0f);
}

TEST(EaseTest, InOutEasesAreContinuousAtTheirMidpoint) {
    // All rows are probed, not just the in-out ones. The steepest, circular in-out, gives about
    // 0.4968 and 0.5032 here, a gap of 0.0063 that still fits the tolerance of 0.01.
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(EnumToString(c.Type));
        // Circular in-out is vertical at its midpoint, so the probes sit very close to it.
        EXPECT_NEAR(Easing::Evaluate(c.Type, 0.49999f), Easing::Evaluate(c.Type, 0.50001f), 0.01f);
    }
}

// The name must match the enumerator in full. A shortened one gives an empty optional, not a
// default ease.
TEST(EaseTest, ContentNamesParseToTheirEase) {
    EXPECT_EQ(EnumParse<Ease>("BounceEaseOut"), Ease::BounceEaseOut);
    EXPECT_EQ(EnumParse<Ease>("ElasticEaseOut"), Ease::ElasticEaseOut);
    EXPECT_EQ(EnumParse<Ease>("CubicEaseOut"), Ease::CubicEaseOut);
    EXPECT_EQ(EnumParse<Ease>("QuadraticEaseOut"), Ease::QuadraticEaseOut);
    EXPECT_EQ(EnumParse<Ease>("SineEaseInOut"), Ease::SineEaseInOut);
    EXPECT_FALSE(EnumParse<Ease>("BounceOut").has_value());
}

} // namespace
} // namespace platform
