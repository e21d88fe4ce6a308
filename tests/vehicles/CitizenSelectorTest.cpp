/*
 * Checks how the next citizen is chosen in two steps: a rarity drawn from a bag that is refilled
 * from a list of buckets, then a car type taken from that rarity's shuffled pool. Each case sets
 * the level and the types in the city, builds a selector, calls Init with buckets and pools, and
 * draws. The selector must have gone through Init before a draw. Where the order is random, cases
 * compare counts or membership; where a bucket holds a single entry, they compare the exact
 * sequence.
 */
#include "vehicles/CitizenSelector.h"

#include "core/EntityRarityDictionary.h"
#include "platform/math/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "vehicles/CitizenRarityData.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

using R = EntityRarity;

// Four pools and a city whose level and cars on the map each case sets.
class CitizenSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        // A fixed seed makes the shuffles and draws the same in each run.
        platform::Random::InitState(1234);
        const std::vector<EntityType> cars[4] = {
            {EntityType::Citizen0_1, EntityType::Citizen0_2, EntityType::Citizen0_3},
            {EntityType::Citizen1_1},
            {EntityType::Citizen2_1, EntityType::Citizen2_2},
            {EntityType::Citizen3_1, EntityType::Citizen3_2}};
        for (int i = 0; i < 4; ++i) {
            pools[i] = platform::GameObject::Create("Pool")->AddComponent<CitizenRarityData>();
            pools[i]->m_citizenVehicles = cars[i];
            // The table holds pointers to these same components, so a case can edit pools[i]
            // before it calls Init.
            table.Add(static_cast<R>(i), pools[i]);
        }
    }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    // Level and map are read through callbacks on the fixture, so a case can change either one
    // after the selector is built and the next call sees it.
    CitizenSelector MakeSelector() {
        return CitizenSelector({[this] { return level; },
                                [this](EntityType type) {
                                    return onMap.count(type) > 0;
                                }});
    }

    // Counts draws per rarity because their order is not fixed. A rarity that was not drawn has no
    // entry, so comparing whole maps also shows that nothing else came up.
    std::map<R, int> Draw(CitizenSelector& selector, int count) {
        std::map<R, int> drawn;
        for (int i = 0; i < count; ++i) {
            ++drawn[selector.GetNextRarity()];
        }
        return drawn;
    }

    // The rarity's shuffled list as the selector walks it: with every type on the map the walk returns the
    // type at each position in turn, and after a full cycle it stands at the start again.
    std::vector<EntityType> ListOrder(CitizenSelector& selector, R rarity) {
        const std::set<EntityType> saved = onMap;
        const std::vector<EntityType>& all = pools[static_cast<int>(rarity)]->m_citizenVehicles;
        onMap.insert(all.begin(), all.end());
        std::vector<EntityType> order;
        for (size_t i = 0; i < all.size(); ++i) {
            order.push_back(selector.GetNextCitizenVehicle(rarity));
        }
        // The walk filled the set only to stop types from being passed over; the caller's city is
        // put back here.
        onMap = saved;
        return order;
    }

    platform::Engine engine;
    CitizenRarityData* pools[4] = {};
    EntityRarityDictionary<CitizenRarityData*> table;
    // From 3 on the bag is used; a case lowers this to get common citizens only.
    int level = 3;
    std::set<EntityType> onMap;
};

TEST_F(CitizenSelectorTest, BelowLevelThreeEveryCitizenIsCommonAndTheBagIsLeftAsBucketZeroFilledIt) {
    const std::vector<RarityMix> buckets = {{2, 1, 1, 0}, {0, 0, 0, 1}};
    for (int belowMixed : {0, 1, 2}) {
        level = belowMixed;
        CitizenSelector selector = MakeSelector();
        selector.Init(&buckets, table);
        // Twelve draws are three times the four entries of bucket 0, so had they come from the
        // bag, it would have been refilled and the index would have moved.
        EXPECT_EQ(Draw(selector, 12), (std::map<R, int>{{R::Rarity0, 12}})) << "level " << belowMixed;
        EXPECT_EQ(selector.AvailableRarities(),
                  (std::vector<R>{R::Rarity0, R::Rarity0, R::Rarity1, R::Rarity2}));
        EXPECT_EQ(selector.RarityMixBucketIndex(), 0);
    }
}

TEST_F(CitizenSelectorTest, OneBucketYieldsExactlyItsCountsAndTheNextDrawRefillsFromTheNextBucket) {
    // The first bucket holds 6 + 3 + 1 = 10 entries, so ten draws empty it exactly. The refill
    // waits for the eleventh draw, which takes one of the two Rarity3 entries and leaves the
    // other.
    const std::vector<RarityMix> buckets = {{6, 3, 1, 0}, {0, 0, 0, 2}};
    CitizenSelector selector = MakeSelector();
    selector.Init(&buckets, table);
    EXPECT_EQ(Draw(selector, 10), (std::map<R, int>{{R::Rarity0, 6}, {R::Rarity1, 3}, {R::Rarity2, 1}}));
    EXPECT_TRUE(selector.AvailableRarities().empty());
    EXPECT_EQ(selector.GetNextRarity(), R::Rarity3);
    EXPECT_EQ(selector.RarityMixBucketIndex(), 1);
    EXPECT_EQ(selector.AvailableRarities(), (std::vector<R>{R::Rarity3}));
}

TEST_F(CitizenSelectorTest, TheBucketIndexOnlyGrowsAndPicksTheBucketModuloTheirNumber) {
    // One entry per bucket makes each draw show which bucket it came from: index 7 of 3 buckets is
    // bucket 1, hence Rarity1 as the eighth draw.
    const std::vector<RarityMix> buckets = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    CitizenSelector selector = MakeSelector();
    selector.Init(&buckets, table);
    std::vector<R> drawn;
    for (int i = 0; i < 8; ++i) {
        drawn.push_back(selector.GetNextRarity());
    }
    EXPECT_EQ(selector.RarityMixBucketIndex(), 7) << "seven refills after the first bag";
    EXPECT_EQ(drawn, (std::vector<R>{R::Rarity0, R::Rarity1, R::Rarity2, R::Rarity0, R::Rarity1, R::Rarity2,
                                     R::Rarity0, R::Rarity1}));
}

TEST_F(CitizenSelectorTest,
       ASavedBagIsKeptWithoutRaritiesOutsideTheBandsAndAnEmptyOneRefillsFromTheNextBucket) {
    const std::vector<RarityMix> buckets = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    CitizenSelector selector = MakeSelector();
    // The value 7 and None are dropped while the rest keep their order. The index 4 is kept as
    // saved, although there are only three buckets.
    selector.Init(&buckets, table, {R::Rarity3, static_cast<R>(7), R::None, R::Rarity1}, 4);
    EXPECT_EQ(selector.AvailableRarities(), (std::vector<R>{R::Rarity3, R::Rarity1}));
    EXPECT_EQ(selector.RarityMixBucketIndex(), 4);

    CitizenSelector empty = MakeSelector();
    empty.Init(&buckets, table, {}, 4);
    // The empty bag forces a refill, which first raises the index from 4 to 5.
    EXPECT_EQ(empty.GetNextRarity(), R::Rarity2) << "bucket 5 of 3 is bucket 2";
    EXPECT_EQ(empty.RarityMixBucketIndex(), 5);
}

TEST_F(CitizenSelectorTest, ABucketWithNothingInItOrNoBucketsGiveCommonCitizens) {
    const std::vector<RarityMix> allZero = {{0, 0, 0, 0}};
    const std::vector<RarityMix> none;
    // In both cases a refill can add nothing, so the draw has to end with Rarity0 instead of
    // waiting for an entry.
    for (const std::vector<RarityMix>* buckets : {&allZero, &none}) {
        CitizenSelector selector = MakeSelector();
        selector.Init(buckets, table);
        EXPECT_EQ(Draw(selector, 3), (std::map<R, int>{{R::Rarity0, 3}}));
    }
}

TEST_F(CitizenSelectorTest, TheCarWalkAdvancesOnePlaceACallAndPassesOverTypesInTheCity) {
    CitizenSelector selector = MakeSelector();
    const std::vector<RarityMix> buckets = {{1, 0, 0, 0}};
    selector.Init(&buckets, table);
    const std::vector<EntityType> order = ListOrder(selector, R::Rarity0);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(std::set<EntityType>(order.begin(), order.end()).size(), 3u) << "a permutation of the pool";

    // ListOrder went once round, so this call reads place 0 and moves on to place 1.
    EXPECT_EQ(selector.GetNextCitizenVehicle(R::Rarity0), order[0]);
    onMap = {order[1]};
    // Place 1 is taken, so the walk looks ahead to place 2 for its answer, but the stored position
    // goes from 1 to 2 and not past the type it returned. The next call therefore gives the same
    // type again.
    EXPECT_EQ(selector.GetNextCitizenVehicle(R::Rarity0), order[2]) << "the type in the city is passed over";
    EXPECT_EQ(selector.GetNextCitizenVehicle(R::Rarity0), order[2]) << "yet the position moved by one only";
    EXPECT_EQ(selector.GetNextCitizenVehicle(R::Rarity0), order[0]);

    // The position stands at 1 after the call before, so with no free type left the answer is
    // order[1], and the position still advances.
    onMap = {order[0], order[1], order[2]};
    EXPECT_EQ(selector.GetNextCitizenVehicle(R::Rarity0), order[1]) << "all in the city: the current one";
    EXPECT_EQ(selector.GetNextCitizenVehicle(R::Rarity0), order[2]);
}

TEST_F(CitizenSelectorTest, AOneCarPoolAlwaysGivesThatCarAndAnEmptyPoolFallsBackToCommon) {
    CitizenSelector selector = MakeSelector();
    const std::vector<RarityMix> buckets = {{1, 0, 0, 0}};
    // Pools are changed before Init, and Init is called again after the second change below.
    pools[2]->m_citizenVehicles.clear();
    selector.Init(&buckets, table);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(selector.GetNextCitizenVehicle(R::Rarity1), EntityType::Citizen1_1);
    }
    const std::vector<EntityType>& common = pools[0]->m_citizenVehicles;
    const EntityType fallback = selector.GetNextCitizenVehicle(R::Rarity2);
    // The common pool is shuffled, so only membership can be checked, not which of the three cars
    // it is.
    EXPECT_NE(std::find(common.begin(), common.end(), fallback), common.end());

    pools[0]->m_citizenVehicles.clear();
    selector.Init(&buckets, table);
    // With the asked pool and the common pool both empty there is nothing to fall back on, and
    // None comes back.
    EXPECT_EQ(selector.GetNextCitizenVehicle(R::Rarity2), EntityType::None);
}

} // namespace
