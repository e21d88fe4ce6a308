/*
 * Exercises the weighted draw behind deliveries, first on a single BucketSelector over a hand-made
 * bucket, then on a whole DeliverySelector loaded from a table. A draw starts from the stored
 * weights, applies level, batch, urgency and streak rules for that draw, picks an index, then
 * lowers the stored weight of the pick and raises those of the other available items. The delivery
 * tests add rarity mixes, quantities, gem turns, alternates, counters and snapshots.
 * DeliverySelector::TotalPullCount is static, so the fixture zeroes it before each test. Where an
 * exact item is expected, a streak or a single available item forces the draw.
 */
#include "DeliveryTestTables.h"
#include "core/GameContext.h"
#include "platform/storage/JsonText.h"
#include "progression/Currency.h"
#include "progression/DeliveryBucket.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace {

using delivery_test::Config;
using delivery_test::ConfigOf;
using delivery_test::DeliveryFixture;
using delivery_test::Items;
using delivery_test::SmallTable;

using DeliverySelectorTest = DeliveryFixture;

// The number beside each item type is the lowest game level at which it can be drawn, so 0 makes
// it available in every test here.
DeliveryBucket MakeBucket(EntityRarity rarity, std::vector<DeliveryItem> items) {
    DeliveryBucket bucket;
    bucket.Items = std::move(items);
    bucket.Init(rarity);
    return bucket;
}

// Reads the stored weights, which carry over from one pull to the next, and not the adjusted ones
// a single draw works with.
std::vector<int> Weights(const BucketSelector& selector) {
    std::vector<int> weights;
    for (int index = 0; index < selector.NumItemsInBucket(); ++index) {
        weights.push_back(selector.Weight(index));
    }
    return weights;
}

TEST_F(DeliverySelectorTest, DrawWeightsFollowStreaksAndUrgencyAndLeaveNoTrace) {
    // Coins are urgent when the balance is low; House1 reaches the streak threshold (int)(4 x 1.2) = 4;
    // House3 is not available at level 1.
    const DeliveryBucket bucket = MakeBucket(EntityRarity::Rarity0, {{EntityType::CurrencyCoins, 0},
                                                                     {EntityType::House1, 0},
                                                                     {EntityType::House2, 0},
                                                                     {EntityType::House3, 5},
                                                                     {EntityType::Recreation1, 0}});
    Currency* currency = platform::GameObject::Create("Currency")->AddComponent<Currency>();
    // WeightUse is the weight each item is expected to enter the draw with, in bucket order.
    // House3 has 0 in every row because its level 5 is above the level 1 of the draw. A streak
    // sets the others to 0 except for an urgent item, which stays in at 200, and being in the
    // batch beats being urgent.
    struct Case {
        const char* Name;
        int Coins;
        int House1Pulls;
        bool CoinsInBatch;
        std::array<int, 5> WeightUse;
    };
    const Case cases[] = {
        {"neither", 1000, 0, false, {60, 70, 80, 0, 50}},
        {"streak only", 1000, 4, false, {0, 70, 0, 0, 0}},
        {"urgent only", 50, 0, false, {200, 70, 80, 0, 50}},
        {"streak and urgent", 50, 4, false, {200, 70, 0, 0, 0}},
        {"urgent but already in the batch", 50, 0, true, {0, 70, 80, 0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The balance is not an argument of GetNextIndex, so it has to be set on the Currency
        // component before the draw: 50 makes coins urgent, 1000 does not.
        currency->SetCoins(c.Coins, true);
        BucketSelector selector(&bucket);
        // The three parts are the stored weights, the pulls since each item was last picked and
        // the bucket's pull count. A new selector for each case keeps one draw from changing the
        // weights of the next.
        selector.Restore({{60, 70, 80, 90, 50}, {0, c.House1Pulls, 0, 0, 0}, 0});
        const std::vector<bool> inBatch = {c.CoinsInBatch, false, false, false, false};
        DeliveryReport::PullData pull;
        const int picked = selector.GetNextIndex(1, &inBatch, nullptr, &pull);

        ASSERT_EQ(pull.bucketItems.size(), 5u);
        for (size_t j = 0; j < 5; ++j) {
            EXPECT_EQ(pull.bucketItems[j].weightUse, c.WeightUse[j]) << "item " << j;
            EXPECT_EQ(pull.bucketItems[j].weightIn, (std::array{60, 70, 80, 90, 50})[j]);
        }
        // The pick is random among the items still in the draw, so the test asks only that the
        // picked one had some weight.
        EXPECT_GT(c.WeightUse[static_cast<size_t>(picked)], 0);
        // Boosts and zeroing were for the draw only: the picked item loses 100, the others gain 100 / 4.
        std::vector<int> expected = {85, 95, 100, 90, 75};
        // The gain is 25 because four of the five items are available. House2 would reach 80 + 25
        // = 105 but stops at 100, and House3, not available, keeps its 90. No available item
        // starts above 80, so losing 100 leaves the pick at 0, not below.
        expected[static_cast<size_t>(picked)] = 0;
        EXPECT_EQ(Weights(selector), expected);
        EXPECT_EQ(pull.unpickedStreakThreshold, 4);
    }
}

TEST_F(DeliverySelectorTest, UrgentItemsFollowWhatTheCityLacks) {
    const DeliveryBucket bucket = MakeBucket(EntityRarity::Rarity0, {{EntityType::CurrencyCoins, 0},
                                                                     {EntityType::House1, 0},
                                                                     {EntityType::Recreation1, 0},
                                                                     {EntityType::WorkplacePower1, 0},
                                                                     {EntityType::WorkplaceFood1, 0},
                                                                     {EntityType::WorkplaceRoad1, 0},
                                                                     {EntityType::Decoration1, 0}});
    // The base case has nothing lacking; the others are copies of it with a few inputs changed, so
    // a different result can come only from those inputs.
    DeliveryUrgencyInputs calm;
    calm.Coins = 500;
    DeliveryUrgencyInputs poor = calm;
    poor.Coins = 99;
    DeliveryUrgencyInputs homeless = calm;
    homeless.Population = 3;
    homeless.HouseBays = 2;
    homeless.PlayBays = 3;
    homeless.WorkBays = 3;
    // Only the card count differs from the homeless case, which shows that a house already in hand
    // is enough to stop House1 being urgent.
    DeliveryUrgencyInputs holdsHouseCard = homeless;
    holdsHouseCard.HouseCards = 1;
    DeliveryUrgencyInputs shortOfFoodAndRoads = calm;
    shortOfFoodAndRoads.FoodRatio = 0.4f;
    shortOfFoodAndRoads.RoadsRatio = 0.49f;
    // Sits exactly on the limit: 0.49 for roads is urgent while 0.5 for power is not, so the ratio
    // has to be below one half.
    shortOfFoodAndRoads.PowerRatio = 0.5f;
    struct Case {
        const char* Name;
        DeliveryUrgencyInputs Inputs;
        std::vector<bool> Urgent;
    };
    const Case cases[] = {
        {"nothing lacking", calm, {false, false, false, false, false, false, false}},
        {"coins below the threshold", poor, {true, false, false, false, false, false, false}},
        {"more citizens than homes", homeless, {false, true, false, false, false, false, false}},
        {"a house card in hand", holdsHouseCard, {false, false, false, false, false, false, false}},
        {"food and roads short", shortOfFoodAndRoads, {false, false, false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BucketSelector selector(&bucket);
        const bool any = selector.SetUrgentItems(c.Inputs);
        std::vector<bool> urgent;
        for (int index = 0; index < selector.NumItemsInBucket(); ++index) {
            urgent.push_back(selector.IsUrgent(index));
        }
        EXPECT_EQ(urgent, c.Urgent);
        // The return value must agree with the flags: true when at least one item is urgent, false
        // when none is.
        EXPECT_EQ(any, std::find(c.Urgent.begin(), c.Urgent.end(), true) != c.Urgent.end());
    }

    // Short of workplaces with no resource low: exactly one workplace kind, drawn at random, is urgent.
    DeliveryUrgencyInputs jobless = calm;
    jobless.Population = 4;
    jobless.HouseBays = 4;
    jobless.PlayBays = 4;
    jobless.WorkBays = 1;
    BucketSelector selector(&bucket);
    EXPECT_TRUE(selector.SetUrgentItems(jobless));
    // Indices 3, 4 and 5 are the power, food and road workplaces. Each bool adds as 0 or 1, so the
    // sum checks that one is urgent without fixing which.
    EXPECT_EQ(selector.IsUrgent(3) + selector.IsUrgent(4) + selector.IsUrgent(5), 1);
}

TEST_F(DeliverySelectorTest, LevelOneWithFourItemsDropsThePickAndRecoversTheOthersByAQuarter) {
    const DeliveryBucket bucket = MakeBucket(EntityRarity::Rarity1, {{EntityType::House3, 0},
                                                                     {EntityType::House4, 0},
                                                                     {EntityType::Recreation3, 0},
                                                                     {EntityType::Service1, 0}});
    BucketSelector selector(&bucket);
    // Four pulls without item 3 meet the threshold (int)(4 x 1.2) = 4, which makes the pick
    // certain although item 3 does not have the largest weight.
    selector.Restore({{100, 50, 100, 90}, {0, 0, 0, 4}, 0});

    DeliveryReport::PullData pull;
    // Item 3 has not been picked in 4 pulls: it takes the draw alone.
    EXPECT_EQ(selector.GetNextIndex(1, nullptr, nullptr, &pull), 3);
    // Item 3 goes from 90 to 0, since a loss of 100 stops at 0. The others gain 100 / 4 = 25: item
    // 1 goes from 50 to 75, while items 0 and 2 are already at the cap of 100.
    EXPECT_EQ(Weights(selector), (std::vector<int>{100, 75, 100, 0}));
    EXPECT_EQ(pull.unpickedStreakThreshold, 4);
    EXPECT_EQ(pull.numItemsAvailable, 4);
    // A pull adds one to the streak of each item passed over and sets the picked item's streak
    // back to 0.
    EXPECT_EQ(selector.PullsSinceLastPick(0), 1);
    EXPECT_EQ(selector.PullsSinceLastPick(3), 0);
    EXPECT_EQ(selector.BucketPullCount(), 1);
    EXPECT_EQ(DeliverySelector::TotalPullCount, 1);
}

TEST_F(DeliverySelectorTest, LevelFourWithTenItemsLosesHalfAndRecoversATenth) {
    std::vector<DeliveryItem> items;
    for (EntityType type :
         {EntityType::House3, EntityType::House4, EntityType::Recreation3, EntityType::Recreation4,
          EntityType::Service1, EntityType::Decoration4, EntityType::Decoration5, EntityType::Decoration8,
          EntityType::Attraction2, EntityType::Attraction3}) {
        items.push_back({type, 0});
    }
    const DeliveryBucket bucket = MakeBucket(EntityRarity::Rarity1, items);
    BucketSelector selector(&bucket);
    // Equal weights leave nothing to favour an item, so only the streak of 15 at index 6 decides
    // the pick.
    selector.Restore({std::vector<int>(10, 60), {0, 0, 0, 0, 0, 0, 15, 0, 0, 0}, 0});

    DeliveryReport::PullData pull;
    EXPECT_EQ(selector.GetNextIndex(4, nullptr, nullptr, &pull), 6);
    // The nine items passed over gain 100 / 10 = 10 and go from 60 to 70. The pick loses 50 here,
    // not the 100 of level 1, and goes from 60 to 10.
    std::vector<int> expected(10, 70);
    expected[6] = 10;
    EXPECT_EQ(Weights(selector), expected);
    // Ten items at the 1.2 used in the level 1 tests would give 12, so the streak factor is higher
    // in this setup.
    EXPECT_EQ(pull.unpickedStreakThreshold, 15);
}

TEST_F(DeliverySelectorTest, PullLogShowsEveryWeightThePickAndTheStreakChoice) {
    const DeliveryBucket bucket =
        MakeBucket(EntityRarity::Rarity1, {{EntityType::House3, 0}, {EntityType::House4, 0}});
    BucketSelector selector(&bucket);
    // With two items the threshold is (int)(2 x 1.2) = 2, so item 1 is due and wins against the
    // heavier item 0.
    selector.Restore({{100, 40}, {0, 2}, 0});
    std::string log;

    EXPECT_EQ(selector.GetNextIndex(1, nullptr, &log, nullptr), 1);
    // The log has the weights from before the draw, padded to three digits: the pick shows 040
    // between colons, not the 0 it drops to. The tail is there because a streak narrowed the
    // choice.
    EXPECT_EQ(log, "  100    :040:      picked 1    -> choice was limited to: 1\n");
}

TEST_F(DeliverySelectorTest, ADrawWithNoWeightLeftFallsBackToAnEvenDrawOverTheAvailableItems) {
    // A lone item loses all its weight at the first pick and has nobody to recover from.
    const DeliveryBucket lone =
        MakeBucket(EntityRarity::Rarity2, {{EntityType::House5, 0}, {EntityType::Service2, 9}});
    // Service2 needs level 9, so at level 1 only House5 can be drawn even though the bucket holds
    // two items.
    BucketSelector loneSelector(&lone);
    EXPECT_EQ(loneSelector.GetNextIndex(1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(loneSelector.Weight(0), 0);
    // The stored weight is now 0, so this pull and the next depend on the even draw. Without it, a
    // bucket with one available item would give nothing after its first pull.
    EXPECT_EQ(loneSelector.GetNextIndex(1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(loneSelector.GetNextIndex(1, nullptr, nullptr, nullptr), 0);
    // Running out of weight is a normal state for a lone item, so it must not be logged as a
    // warning or an error.
    EXPECT_EQ(m_log.Count(platform::LogLevel::Warning) + m_log.Count(platform::LogLevel::Error), 0u);

    // Every available item already in the batch: the pack gets one twice, with a warning.
    const std::vector<bool> inBatch = {true, false};
    EXPECT_EQ(loneSelector.GetNextIndex(1, &inBatch, nullptr, nullptr), 0);
    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Warning,
                       "every available item of the Rarity2 delivery bucket is already in this pack: an item "
                       "comes twice"));

    // Nothing available at the level: no pick and nothing counted.
    const DeliveryBucket later = MakeBucket(EntityRarity::Rarity2, {{EntityType::House5, 3}});
    BucketSelector laterSelector(&later);
    // The item needs level 3 and the draw is at level 2. The caller gets -1 and has to check for
    // it before using the result as an index.
    EXPECT_EQ(laterSelector.GetNextIndex(2, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(laterSelector.BucketPullCount(), 0);
    EXPECT_EQ(laterSelector.Weight(0), 100);
}

TEST_F(DeliverySelectorTest, ARunOutQuantityListGivesOneWithAnError) {
    const DeliveryBucket bucket = MakeBucket(EntityRarity::Rarity1, {{EntityType::House3, 0}});
    BucketSelector selector(&bucket);
    Delivered delivered;
    // The slot has to exist before the call: GetNextItems writes the drawn card into Items[0] and
    // does not append one.
    delivered.Items.resize(1);
    // Left empty on purpose, so the first card already finds no quantity to take.
    std::deque<int> quantities;
    selector.GetNextItems(1, delivered, 0, 1, false, quantities, nullptr);

    EXPECT_EQ(delivered.Items[0].EntityType, EntityType::House3);
    EXPECT_EQ(delivered.Items[0].Quantity, 1);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "delivery quantity list ran out: the item is given quantity 1"));
}

TEST_F(DeliverySelectorTest, AutomaticTruckTakesGemsInTurnInPlaceOfItsFirstCard) {
    DeliveryTable table = SmallTable();
    ConfigOf(table, "DeliveryTruckAuto") =
        Config("DeliveryTruckAuto", {RarityMix{100, 0, 0, 0}, RarityMix{100, 0, 0, 0}}, {{4, 4}});
    // The sequence is walked one entry per automatic delivery. An entry of 0 means no gems that
    // time; 5 puts a gem card of quantity 5 in the first slot.
    table.AutoGemSequence = {0, 5};
    DeliveryDatabase& database = Load(table);
    DeliverySelector& selector = *database.GetDeliverySelector();

    // The order of the three calls matters, since each moves the gem index on: entry 0, then entry
    // 1, then back to entry 0 after the end of the list.
    const std::optional<Delivered> first = selector.GetNextDelivery(1, EntityType::DeliveryTruckAuto);
    const std::optional<Delivered> second = selector.GetNextDelivery(1, EntityType::DeliveryTruckAuto);
    const std::optional<Delivered> third = selector.GetNextDelivery(1, EntityType::DeliveryTruckAuto);
    ASSERT_TRUE(first && second && third);

    EXPECT_EQ(first->Items[0].EntityType == EntityType::CurrencyGems, false);
    EXPECT_EQ(first->Report->autoGemQty, 0);
    EXPECT_EQ(first->Report->autoGemIndex, 0);

    // The gem card replaces a card and does not add one, so the pack still has two.
    ASSERT_EQ(second->Items.size(), 2u);
    EXPECT_EQ(second->Items[0].EntityType, EntityType::CurrencyGems);
    EXPECT_EQ(second->Items[0].Quantity, 5);
    EXPECT_EQ(second->Items[1].Quantity, 4);
    // No rarity is drawn for the gem slot, which is recorded as None and left out of the count per
    // rarity.
    EXPECT_EQ(second->Report->rarityChosen,
              (std::vector<EntityRarity>{EntityRarity::None, EntityRarity::Rarity0}));
    EXPECT_EQ(second->Report->autoGemQty, 5);
    EXPECT_EQ(second->Report->autoGemIndex, 1);
    EXPECT_EQ(second->Report->itemCountPerRarity, (std::array<int, 4>{1, 0, 0, 0}));

    EXPECT_EQ(third->Report->autoGemIndex, 0);
    EXPECT_EQ(third->Report->autoGemQty, 0);
    EXPECT_EQ(selector.TotalPullCountAutoGems(), 1);
    EXPECT_EQ(selector.TotalAutoGemsQuantity(), 5);
    EXPECT_EQ(selector.TotalDeliveryCount(), 3);
    // The first and third packs draw two common cards each and the second only one beside its
    // gems: 2 + 1 + 2 = 5.
    EXPECT_EQ(selector.TotalPullCountRarity(0), 5);
}

TEST_F(DeliverySelectorTest, CoinsAreDeliveredFiftyPerQuantity) {
    DeliveryTable table = SmallTable();
    // With coins as the only common item, the card drawn is certain and just the quantity is under
    // test.
    table.Buckets[0] = Items({{"CurrencyCoins", 0}});
    ConfigOf(table, "DeliveryTruckReward1") =
        Config("DeliveryTruckReward1", {RarityMix{100, 0, 0, 0}}, {{3}});
    DeliveryDatabase& database = Load(table);

    const std::optional<Delivered> pack = database.GetNextDelivery(1, EntityType::DeliveryTruckReward1);
    ASSERT_TRUE(pack.has_value());
    EXPECT_EQ(pack->Items[0].EntityType, EntityType::CurrencyCoins);
    // The table's quantity of 3 becomes 3 x 50 = 150 coins, and the report holds the converted
    // amount, not the 3.
    EXPECT_EQ(pack->Items[0].Quantity, 150);
    EXPECT_EQ(pack->Report->pullData[0].chosenQty, 150);
}

TEST_F(DeliverySelectorTest, AnAlternateLastCardSharesTheLastQuantityAndCountsOnlyAsAPull) {
    DeliveryTable table = SmallTable();
    // The closing 100 is the chance of an alternate, so each level 2 pack gets one. The last card
    // is always Rarity1, a bucket with two items in the small table, which leaves one other item
    // for the alternate.
    ConfigOf(table, "DeliveryTruckReward3") =
        Config("DeliveryTruckReward3",
               {RarityMix{100, 0, 0, 0}, RarityMix{100, 0, 0, 0}, RarityMix{0, 100, 0, 0}}, {{1, 2, 3}}, 100);
    DeliveryDatabase& database = Load(table);
    DeliverySelector& selector = *database.GetDeliverySelector();

    for (int delivery = 0; delivery < 20; ++delivery) {
        const std::optional<Delivered> pack = selector.GetNextDelivery(2, EntityType::DeliveryTruckReward3);
        ASSERT_TRUE(pack.has_value());
        ASSERT_EQ(pack->LastItemAlternates.size(), 1u);
        EXPECT_EQ(pack->LastItemAlternates[0].Quantity, pack->Items.back().Quantity);
        EXPECT_NE(pack->LastItemAlternates[0].EntityType, pack->Items.back().EntityType);
        // Three cards and one alternate make four pulls, and the alternate has its own entry in
        // the report.
        EXPECT_EQ(pack->Report->pullData.size(), 4u);
    }
    int bucketPulls = 0;
    for (int rarity = 0; rarity < 4; ++rarity) {
        bucketPulls += selector.GetBucketSelector(rarity)->BucketPullCount();
    }
    // 20 packs x 4 pulls = 80 for the buckets and the global count. The counts per rarity leave
    // the alternates out: 20 x 3 = 60.
    EXPECT_EQ(bucketPulls, 80);
    EXPECT_EQ(DeliverySelector::TotalPullCount, 80);
    EXPECT_EQ(selector.TotalPullCountRarity(0) + selector.TotalPullCountRarity(1) +
                  selector.TotalPullCountRarity(2) + selector.TotalPullCountRarity(3),
              60);
    // Below the choice level there is never an alternate.
    EXPECT_TRUE(selector.GetNextDelivery(1, EntityType::DeliveryTruckReward3)->LastItemAlternates.empty());
}

TEST_F(DeliverySelectorTest, EmptyMixGivesRarityThreeAndAFullCommonMixRarityZero) {
    DeliveryTable table = SmallTable();
    ConfigOf(table, "DeliveryTruckReward2") =
        Config("DeliveryTruckReward2", {RarityMix{0, 0, 0, 0}, RarityMix{100, 0, 0, 0}}, {{1, 1}});
    DeliveryDatabase& database = Load(table);

    // The rarity is drawn for each card, so one delivery could match by luck; twenty show that
    // these two mixes leave no choice.
    for (int delivery = 0; delivery < 20; ++delivery) {
        const std::optional<Delivered> pack = database.GetNextDelivery(1, EntityType::DeliveryTruckReward2);
        ASSERT_TRUE(pack.has_value());
        EXPECT_EQ(pack->Report->rarityChosen,
                  (std::vector<EntityRarity>{EntityRarity::Rarity3, EntityRarity::Rarity0}));
    }
}

TEST_F(DeliverySelectorTest, ADeliveryWithNoItemOfItsRarityFailsWithoutAdvancing) {
    DeliveryTable table = SmallTable();
    // Rarity2 now holds a single item that needs level 6, while the truck asks for nothing but
    // Rarity2.
    table.Buckets[2] = Items({{"House5", 6}});
    ConfigOf(table, "DeliveryTruckAuto") = Config("DeliveryTruckAuto", {RarityMix{0, 0, 100, 0}}, {{1}});
    // Three entries let a wrongly advanced index show as 1, where a list of one would wrap back to
    // 0 and hide it. All are 0, so no gem card takes the place of the only card.
    table.AutoGemSequence = {0, 0, 0};
    DeliveryDatabase& database = Load(table);
    DeliverySelector& selector = *database.GetDeliverySelector();
    // Drops what loading the table logged, so the check below sees only messages from the
    // delivery.
    m_log.Clear();

    EXPECT_FALSE(selector.GetNextDelivery(3, EntityType::DeliveryTruckAuto).has_value());
    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Error,
                       "no Rarity2 delivery item is available at game level 3: DeliveryTruckAuto brings no "
                       "delivery"));
    EXPECT_EQ(selector.TotalDeliveryCount(), 0);
    EXPECT_EQ(selector.AutoGemIndex(), 0);
    EXPECT_EQ(selector.TotalPullCountRarity(2), 0);
    // Level 6 equals the item's own level, so the limit is inclusive, and the earlier failure does
    // not block a later delivery.
    EXPECT_TRUE(selector.GetNextDelivery(6, EntityType::DeliveryTruckAuto).has_value());
}

TEST_F(DeliverySelectorTest, RestoreClampsWhatItReadsAndCoversOnlyTheSavedItems) {
    DeliveryTable table = SmallTable();
    table.AutoGemSequence = {0, 1, 2, 3, 4};
    DeliveryDatabase& database = Load(table);
    DeliverySelector& selector = *database.GetDeliverySelector();

    DeliverySelector::Snapshot record;
    // Two of the four buckets are covered. The first record has values for two of its three items,
    // with a weight above 100 and a weight and a streak below 0.
    record.BucketSelectors = std::vector<BucketSelectorRecord>{{{250, -5}, {3, -2}, 9}, {{40}, {}, 2}};
    record.AutoGemIndex = 7;
    record.TotalDeliveries = 4;
    record.TotalPulls = 12;
    record.TotalPullsRarity1 = 3;
    selector.Restore(&record);

    const BucketSelector& common = *selector.GetBucketSelector(0);
    // 250 is cut to 100 and -5 raised to 0. The third item has no saved value and keeps the 100 it
    // started with.
    EXPECT_EQ(Weights(common), (std::vector<int>{100, 0, 100}));
    EXPECT_EQ(common.PullsSinceLastPick(0), 3);
    EXPECT_EQ(common.PullsSinceLastPick(1), 0);
    EXPECT_EQ(common.BucketPullCount(), 9);
    // The pulls array is empty: nothing of that bucket but its pull count is taken.
    EXPECT_EQ(Weights(*selector.GetBucketSelector(1)), (std::vector<int>{100, 100}));
    // The saved index wraps around the five entries and is not clamped: 7 - 5 = 2.
    EXPECT_EQ(selector.AutoGemIndex(), 2);
    EXPECT_EQ(selector.TotalDeliveryCount(), 4);
    EXPECT_EQ(DeliverySelector::TotalPullCount, 12);
    EXPECT_EQ(selector.TotalPullCountRarity(1), 3);
    // The log shows the saved numbers as read, before any limit: 250 here, and 040 for the bucket
    // whose weight was not taken.
    EXPECT_TRUE(m_log.ContainsPrefix("Restoring Rarity0  250  "));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Info, "Restoring Rarity1  040"));

    DeliverySelector::Snapshot negative = selector.TakeSnapshot();
    negative.AutoGemIndex = -1;
    selector.Restore(&negative);
    // A negative index wraps from the end: -1 + 5 = 4, the last entry.
    EXPECT_EQ(selector.AutoGemIndex(), 4);

    // Neither a snapshot with no values nor a null one resets anything, so the count of 4 from the
    // first Restore remains.
    DeliverySelector::Snapshot empty;
    selector.Restore(&empty);
    selector.Restore(nullptr);
    EXPECT_EQ(selector.TotalDeliveryCount(), 4);
}

TEST_F(DeliverySelectorTest, CountersRestoredAtTheLargestIntStayThereThroughTheNextDeliveries) {
    constexpr int kMax = std::numeric_limits<int>::max();
    DeliveryTable table = SmallTable();
    ConfigOf(table, "DeliveryTruckAuto") =
        Config("DeliveryTruckAuto", {RarityMix{100, 0, 0, 0}, RarityMix{100, 0, 0, 0}}, {{4, 4}});
    // A single entry of 5 puts gems in the first slot of both deliveries, so the gem counters are
    // pushed past their limit as well.
    table.AutoGemSequence = {5};
    DeliveryDatabase& database = Load(table);
    DeliverySelector& selector = *database.GetDeliverySelector();

    DeliverySelector::Snapshot record;
    record.BucketSelectors = std::vector<BucketSelectorRecord>{{{100, 100, 100}, {kMax, kMax, kMax}, kMax}};
    record.TotalDeliveries = kMax;
    record.TotalPulls = kMax;
    record.TotalPullsRarity0 = kMax;
    record.TotalPullsAutoGems = kMax;
    // Two below the limit, so the first 5 gems would already overflow. The sum has to stop at the
    // largest int, not merely stay put when it starts there.
    record.TotalAutoGemsQty = kMax - 2;
    selector.Restore(&record);

    for (int delivery = 0; delivery < 2; ++delivery) {
        const std::optional<Delivered> pack = selector.GetNextDelivery(1, EntityType::DeliveryTruckAuto);
        ASSERT_TRUE(pack.has_value());
        EXPECT_EQ(pack->Report->deliveryNumber, kMax);
        // Entry 0 belongs to the gem card, so entry 1 is the one drawn from the bucket, with its
        // pull numbers held at the limit.
        EXPECT_EQ(pack->Report->pullData[1].pullNumberGlobal, kMax);
        EXPECT_EQ(pack->Report->pullData[1].pullNumberBucket, kMax);
    }
    EXPECT_EQ(selector.TotalDeliveryCount(), kMax);
    EXPECT_EQ(DeliverySelector::TotalPullCount, kMax);
    EXPECT_EQ(selector.TotalPullCountRarity(0), kMax);
    EXPECT_EQ(selector.TotalPullCountAutoGems(), kMax);
    EXPECT_EQ(selector.TotalAutoGemsQuantity(), kMax);
    const BucketSelector& common = *selector.GetBucketSelector(0);
    EXPECT_EQ(common.BucketPullCount(), kMax);
    for (int item = 0; item < common.NumItemsInBucket(); ++item) {
        // The picked item returns to 0 and the others stay at the limit. Adding one past it would
        // be signed overflow, which C++ leaves undefined and which often shows up as a negative
        // number.
        EXPECT_GE(common.PullsSinceLastPick(item), 0) << item;
    }
}

TEST_F(DeliverySelectorTest, SnapshotCarriesTheDrawOnIntoANewSelector) {
    DeliveryDatabase& database = Load(SmallTable());
    DeliverySelector& selector = *database.GetDeliverySelector();
    for (int delivery = 0; delivery < 5; ++delivery) {
        selector.GetNextDelivery(3, EntityType::DeliveryTruckReward1);
    }
    const DeliverySelector::Snapshot saved = selector.TakeSnapshot();
    // Comparing the snapshots as text covers every field that is written out, without a check for
    // each one.
    const std::string savedText = platform::ToJsonText(saved);

    database.InitDeliverySelector();
    // InitDeliverySelector sets up a new selector, so it is fetched from the database again; the
    // reference taken above belongs to the old one.
    database.GetDeliverySelector()->Restore(&saved);
    EXPECT_EQ(platform::ToJsonText(database.GetDeliverySelector()->TakeSnapshot()), savedText);
    EXPECT_EQ(database.GetDeliverySelector()->TotalDeliveryCount(), 5);
}

TEST_F(DeliverySelectorTest, SelfTestRunsOnACopyAndLogsItsTallies) {
    // Load is not used here, because m_runTests has to be set between adding the component and
    // activating its object.
    platform::GameObject* object = platform::GameObject::Create("DeliveryDatabase");
    object->SetActive(false);
    DeliveryDatabase* database = object->AddComponent<DeliveryDatabase>();
    database->m_runTests = true;
    database->Configure(SmallTable());
    // The override has to be on while the object is activated, since that is when the self test
    // runs.
    GameContext::OverrideTestFeatures(true);
    object->SetActive(true);
    // DeliveryFixture does not clear this override in TearDown, so the test does it itself to keep
    // it from reaching later tests.
    GameContext::OverrideTestFeatures(std::nullopt);

    EXPECT_TRUE(m_log.ContainsPrefix("Pull "));
    EXPECT_EQ(m_log.Count(platform::LogLevel::Error), 0u);
    // The pulls logged by the self test must leave no mark on the selector used for play: no pulls
    // counted and weights still at 100.
    EXPECT_EQ(database->GetDeliverySelector()->GetBucketSelector(0)->BucketPullCount(), 0);
    EXPECT_EQ(Weights(*database->GetDeliverySelector()->GetBucketSelector(0)),
              (std::vector<int>{100, 100, 100}));
    // This counter is static, so running on a copy does not protect it; it must read 0 again once
    // the self test is over.
    EXPECT_EQ(DeliverySelector::TotalPullCount, 0);
}

} // namespace
