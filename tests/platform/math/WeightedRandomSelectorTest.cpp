/*
 * Checks a selector that keeps integer keys with integer weights and draws a key in proportion to
 * its weight. Tests first set up weights, then check the bookkeeping or the drawn keys; refused
 * operations must report an error and leave the contents alone. Explicit seeds make the counts
 * repeatable, and one test instead seeds the shared generator that default-constructed selectors
 * draw from.
 */
#include "platform/math/WeightedRandomSelector.h"

#include "platform/scene/Log.h"

#include <map>

#include <gtest/gtest.h>

using platform::LogCapture;
using platform::LogLevel;
using platform::RandomSource;
using platform::WeightedRandomSelector;

namespace {

TEST(WeightedRandomSelectorTest, SetWeightAddsAndUpdatesKeys) {
    WeightedRandomSelector selector{RandomSource(1)};
    EXPECT_EQ(selector.GetWeight(3), 0);
    EXPECT_FALSE(selector.Contains(3));
    EXPECT_TRUE(selector.SetWeight(3, 10));
    EXPECT_TRUE(selector.SetWeight(1, 5));
    // Setting an existing key replaces its weight, so the total is 7 + 5 = 12, not 22.
    EXPECT_TRUE(selector.SetWeight(3, 7));
    EXPECT_EQ(selector.Count(), 2u);
    EXPECT_EQ(selector.GetWeight(3), 7);
    EXPECT_EQ(selector.TotalWeight(), 12);
    // Key 1 was added second but comes first, so the entries do not follow insertion order.
    EXPECT_EQ(selector.Entries().front().first, 1);
    EXPECT_TRUE(selector.Remove(1));
    // Removing a key that is no longer there reports false and leaves the total alone.
    EXPECT_FALSE(selector.Remove(1));
    EXPECT_EQ(selector.TotalWeight(), 7);
}

TEST(WeightedRandomSelectorTest, NegativeWeightIsRefusedWithAnError) {
    WeightedRandomSelector selector{RandomSource(1)};
    selector.SetWeight(2, 4);
    LogCapture log;
    // Each refusal logs one error and keeps the state: key 2 still has its old weight of 4.
    EXPECT_FALSE(selector.SetWeight(2, -1));
    EXPECT_FALSE(selector.SetWeight(9, -3));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "WeightedRandomSelector: negative weight -1 for key 2 refused"));
    EXPECT_EQ(selector.GetWeight(2), 4);
    EXPECT_FALSE(selector.Contains(9)) << "a refused weight adds no key";
}

TEST(WeightedRandomSelectorTest, DrawWithTotalZeroFailsCleanly) {
    WeightedRandomSelector empty{RandomSource(1)};
    WeightedRandomSelector zeros{RandomSource(1)};
    zeros.SetWeight(0, 0);
    zeros.SetWeight(1, 0);
    LogCapture log;
    // With no weight to share out, a draw returns an empty optional and logs an error, whether
    // there are no keys or only zero weights.
    EXPECT_FALSE(empty.Draw().has_value());
    EXPECT_FALSE(zeros.Draw().has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(zeros.Count(), 2u);
}

TEST(WeightedRandomSelectorTest, DrawsFollowTheWeightsAndNeverPickZero) {
    WeightedRandomSelector selector{RandomSource(2024)};
    selector.SetWeight(10, 1);
    selector.SetWeight(20, 0);
    selector.SetWeight(30, 3);
    selector.SetWeight(40, 0);
    std::map<int, int> counts;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        auto key = selector.Draw();
        ASSERT_TRUE(key.has_value());
        ++counts[*key];
    }
    // Looking the key up with count avoids operator[], which would insert the missing key.
    EXPECT_EQ(counts.count(20), 0u);
    EXPECT_EQ(counts.count(40), 0u);
    // The weights 1 and 3 total 4, so key 10 expects 10000 of the 40000 draws and key 30 expects
    // 30000, each within 800.
    EXPECT_NEAR(counts[10], draws / 4, draws / 50);
    EXPECT_NEAR(counts[30], draws * 3 / 4, draws / 50);

    // Changing weights in place takes effect on the next draw; draws leave every key in place.
    selector.SetWeight(10, 0);
    selector.SetWeight(40, 2);
    // Only keys 30 and 40 now carry weight, 3 and 2, so key 10 must no longer appear.
    for (int i = 0; i < 200; ++i) {
        int key = selector.Draw().value();
        EXPECT_TRUE(key == 30 || key == 40) << key;
    }
    EXPECT_EQ(selector.Count(), 4u);
}

TEST(WeightedRandomSelectorTest, SelectorsFromTheSharedGeneratorAreReproducible) {
    // Creates a fresh selector on each call, with weights 1 to 8 for keys 0 to 7, so differences
    // between calls can only come from the seed.
    auto drawTen = [] {
        WeightedRandomSelector selector;
        for (int key = 0; key < 8; ++key) {
            selector.SetWeight(key, key + 1);
        }
        std::vector<int> keys;
        for (int i = 0; i < 10; ++i) {
            keys.push_back(selector.Draw().value());
        }
        return keys;
    };
    RandomSource::SeedShared(77);
    auto first = drawTen();
    auto second = drawTen();
    RandomSource::SeedShared(77);
    // This is the first selector after reseeding, so it must repeat the first run and not the
    // second.
    EXPECT_EQ(drawTen(), first);
    EXPECT_NE(second, first) << "each selector owns a differently seeded source";
}

} // namespace
