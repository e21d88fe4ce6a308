/*
 * Checks the seeded random source, its global counterpart and the ranges and shapes drawn from
 * them. To reach the edges of a range without luck, helpers run the generator's output formula
 * backwards and build a state whose next raw output is a chosen value. Other tests use fixed
 * seeds, so their statistical bounds give the same outcome on each run.
 */
#include "platform/math/Random.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

using platform::Random;
using platform::RandomSource;
using platform::RandomState;

namespace {

// Undoes a left rotation by k. It needs k from 1 to 31, since k = 0 would shift by the full 32
// bits, which is undefined.
uint32_t RotateRight(uint32_t v, int k) {
    return (v >> k) | (v << (32 - k));
}

// xoshiro128** outputs rotl(s1 * 5, 7) * 9, so s1 alone decides the next output: solve for it.
RandomState StateYielding(uint32_t output) {
    // These are inverses modulo 2^32: 9 * 0x38e38e39 and 5 * 0xcccccccd both wrap to 1, so
    // multiplying by them undoes the multiplications by 9 and 5.
    const uint32_t inverseOf9 = 0x38e38e39u;
    const uint32_t inverseOf5 = 0xcccccccdu;
    RandomState state;
    // The steps are undone in reverse order. For output 9: times the inverse of 9 gives 1,
    // rotating right by 7 gives 0x02000000, and times the inverse of 5 gives 0x9a000000. The other
    // words are non-zero because an all-zero state would never leave zero.
    state.Words = {1u, RotateRight(output * inverseOf9, 7) * inverseOf5, 2u, 3u};
    return state;
}

RandomSource SourceYielding(uint32_t output) {
    RandomSource source;
    source.SetState(StateYielding(output));
    return source;
}

TEST(RandomTest, GeneratorMatchesTheReferenceSequence) {
    RandomSource source;
    RandomState state;
    state.Words = {1, 2, 3, 4};
    source.SetState(state);
    // The first value follows from the second state word, 2: 2 * 5 = 10, rotated left by 7 is
    // 1280, times 9 is 11520.
    const uint32_t expected[] = {11520u, 0u, 5927040u, 70819200u, 2031721883u, 1637235492u};
    for (uint32_t value : expected) {
        EXPECT_EQ(source.NextUInt(), value);
    }
    EXPECT_EQ(SourceYielding(0xdeadbeefu).NextUInt(), 0xdeadbeefu);
}

TEST(RandomTest, SameSeedSameSequence) {
    RandomSource a(1234);
    RandomSource b(1234);
    RandomSource c(1235);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        uint32_t va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        differences += va != c.NextUInt() ? 1 : 0;
    }
    // Neighbouring seeds must give unrelated sequences; a few chance matches are tolerated.
    EXPECT_GT(differences, 90);

    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(Random::Range(0, 1000));
    }
    // The state is saved before the next draw, so restoring it must produce that same float again.
    RandomState saved = Random::GetState();
    float next = Random::Value();
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::Range(0, 1000), first[i]);
    }
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), next);
}

// The bulk form must stay interchangeable with single draws, rejections included: seeded callers rely on the
// sequence.
TEST(RandomTest, BulkDrawsMatchSingleDraws) {
    // 0x80000001 fits only once into the 32-bit range, so removing bias means discarding nearly
    // half of the raw values, which exercises the rejection path heavily.
    for (uint32_t bound : {0u, 1u, 1000u, 0x80000001u}) {
        RandomSource single(11);
        RandomSource bulk(11);
        std::vector<uint32_t> expected(3000);
        for (uint32_t& value : expected) {
            value = single.NextBelow(bound);
        }
        std::vector<uint32_t> drawn(expected.size());
        bulk.NextBelow(bound, drawn);
        EXPECT_EQ(drawn, expected) << bound;
        // Equal next outputs show that both forms consumed the same number of raw values, not just
        // that they returned the same results.
        EXPECT_EQ(bulk.NextUInt(), single.NextUInt()) << bound;
    }
}

TEST(RandomTest, IntegerRangesExcludeTheMaximum) {
    // The largest raw value must map to the last integer. Scaling gives 9 here, whereas a
    // remainder would give 4294967295 % 10 = 5.
    EXPECT_EQ(SourceYielding(0xffffffffu).Range(0, 10), 9);
    EXPECT_EQ(SourceYielding(0u).Range(0, 10), 0);
    EXPECT_EQ(SourceYielding(0xffffffffu).Range(-5, -2), -3);
    // The width of this range is 4294967295, which does not fit in a signed int, so the arithmetic
    // must not overflow.
    EXPECT_EQ(SourceYielding(0xffffffffu).Range(INT32_MIN, INT32_MAX), INT32_MAX - 1);

    RandomSource source(7);
    EXPECT_EQ(source.Range(5, 5), 5);
    EXPECT_EQ(source.Range(7, 3), 7) << "an empty range answers its minimum";

    std::array<int, 4> counts{};
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        int v = source.Range(0, 4);
        // These assertions end the test before a bad value could index outside the array.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        ++counts[v];
    }
    for (int count : counts) {
        // Each bucket expects 10000 draws, give or take 1000.
        EXPECT_NEAR(count, draws / 4, draws / 40);
    }
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    EXPECT_EQ(SourceYielding(0u).Value(), 0.0f);
    EXPECT_EQ(SourceYielding(0xffffffffu).Value(), 1.0f);
    EXPECT_EQ(SourceYielding(0u).Range(2.5f, 7.25f), 2.5f);
    EXPECT_EQ(SourceYielding(0xffffffffu).Range(2.5f, 7.25f), 7.25f);
    // The maximum must come back exactly, although computing min + (max - min) * 1 in floats can
    // round away from it.
    EXPECT_EQ(SourceYielding(0xffffffffu).Range(0.1f, 0.4f), 0.4f);
    EXPECT_EQ(SourceYielding(0xffffffffu).Range(5.0f, 1.0f), 1.0f) << "reversed ends still both reachable";
    EXPECT_EQ(SourceYielding(0xffffffffu).Range(0, 2.5f), 2.5f) << "a mixed call draws a float";

    RandomSource source(99);
    // Both start at the opposite end, so the first draw replaces them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = source.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
        float r = source.Range(-3.0f, 0.5f);
        ASSERT_GE(r, -3.0f);
        ASSERT_LE(r, 0.5f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(RandomTest, GeometricDrawsStayInTheirShapes) {
    RandomSource source(3);
    for (int i = 0; i < 2000; ++i) {
        // Points inside a shape may have any length up to 1, while surface points and rotations
        // must have length 1. The slack covers float rounding.
        ASSERT_LE(source.InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-5f);
        ASSERT_LE(source.InsideUnitSphere().SqrMagnitude(), 1.0f + 1e-5f);
        ASSERT_NEAR(source.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
        platform::Quaternion q = source.Rotation();
        ASSERT_NEAR(platform::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(RandomTest, SharedSourcesAreIndependentAndReproducible) {
    RandomSource::SeedShared(500);
    // Each call takes a new seed from the shared generator, so creation order decides which
    // sequence a source gets.
    RandomSource a = RandomSource::FromShared();
    RandomSource b = RandomSource::FromShared();
    uint32_t firstA = a.NextUInt();
    EXPECT_NE(firstA, b.NextUInt());

    RandomSource::SeedShared(500);
    EXPECT_EQ(RandomSource::FromShared().NextUInt(), firstA);

    // The global generator is separate: drawing from it does not shift the shared seeds.
    RandomSource::SeedShared(500);
    Random::InitState(1);
    Random::Value();
    EXPECT_EQ(RandomSource::FromShared().NextUInt(), firstA);
}

} // namespace
