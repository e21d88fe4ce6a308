/*
 * Checks the delivery buckets on their own and then DeliveryDatabase as a whole: what it reports
 * about a table at load, and the packs it hands out afterwards. Most tests take the small valid
 * table, replace a bucket or a truck's configuration, load it and read the captured log or the
 * database. A bucket entry pairs an item with a level from which it is available, and a truck's
 * configuration pairs one rarity mix per card with sequences of quantities. The last test runs the
 * shipped content through many draws instead.
 */
#include "DeliveryTestTables.h"
#include "content/buildings/BuildingTable.h"
#include "core/Entity.h"

#include <algorithm>
#include <array>

namespace {

using delivery_test::Config;
using delivery_test::ConfigOf;
using delivery_test::DeliveryFixture;
using delivery_test::Items;
using delivery_test::SmallTable;

using DeliveryDatabaseTest = DeliveryFixture;

TEST_F(DeliveryDatabaseTest, BucketCountsItemsPerLevelAndNothingOutsideTheLevels) {
    DeliveryBucket bucket;
    bucket.Items = {{EntityType::House1, 1}, {EntityType::House2, 1}, {EntityType::Recreation1, 3}};
    bucket.Init(EntityRarity::Rarity0);

    // Pairs of level and expected count. House1 and House2 give 2 at level 1, Recreation1 makes it
    // 3 from level 3, and that holds up to 20. Levels -1 and 21 are outside the range and give 0,
    // not the nearest count.
    const std::array<std::pair<int, int>, 8> expected = {
        {{-1, 0}, {0, 0}, {1, 2}, {2, 2}, {3, 3}, {4, 3}, {20, 3}, {21, 0}}};
    for (const auto& [level, count] : expected) {
        EXPECT_EQ(bucket.NumItemsAvailable(level), count) << "level " << level;
    }
}

TEST_F(DeliveryDatabaseTest, BucketReportsItemsOfAnotherRarityOrKindAndKeepsThem) {
    // Supplies the real building data, from which the bucket learns that House3 is Rarity1.
    BuildingTable::Install();
    DeliveryBucket bucket;
    bucket.Items = {
        {EntityType::House3, 0}, {EntityType::DeliveryTruckAuto, 0}, {EntityType::CurrencyCoins, 0}};
    bucket.Init(EntityRarity::Rarity0);

    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "Building House3 (Rarity1) found in Rarity0 delivery bucket"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "Unexpected item DeliveryTruckAuto found in Rarity0 delivery bucket"));
    // Two errors for three items: coins are allowed in a bucket although they are not a building.
    EXPECT_EQ(m_log.Count(platform::LogLevel::Error), 2u);
    // Reporting does not remove anything, so both faulty items still count as available.
    EXPECT_EQ(bucket.NumItemsAvailable(1), 3);
}

TEST_F(DeliveryDatabaseTest, ShortfallsAreReportedPerTruckAndRarity) {
    // Three cards that can each be epic, against three epic items from level 1.
    DeliveryTable table = SmallTable();
    // Five common items from level 0 keep this bucket from adding errors of its own, even for the
    // four cards of DeliveryTruckAdWatch.
    table.Buckets[0] =
        Items({{"House1", 0}, {"House2", 0}, {"Recreation1", 0}, {"Recreation2", 0}, {"Decoration1", 0}});
    // Three epic items meet a need of 3 at level 1. From level 2 a possible choice raises the need
    // to 4, so levels 2 to 20 are short.
    table.Buckets[3] = Items({{"House6", 1}, {"Recreation6", 1}, {"Service3", 1}});
    const std::vector<RarityMix> threeEpic(3, RarityMix{40, 0, 0, 60});
    ConfigOf(table, "DeliveryTruckReward2") = Config("DeliveryTruckReward2", threeEpic, {{1, 1, 1}});
    // Has the same mixes as the reward truck, but is not a reward and has no chance of a choice.
    // Its need stays at 3, so it must not be reported.
    ConfigOf(table, "DeliveryTruckAuto") = Config("DeliveryTruckAuto", threeEpic, {{1, 1, 1}});
    // Short of 100: the rest goes to rarity 3, and a chance of a choice adds a card on any truck.
    ConfigOf(table, "DeliveryTruckAdWatch") = Config(
        "DeliveryTruckAdWatch",
        {RarityMix{100, 0, 0, 0}, RarityMix{90, 0, 0, 0}, RarityMix{90, 0, 0, 0}, RarityMix{90, 0, 0, 0}},
        {{1, 1, 1, 1}}, 10);
    Load(table);

    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "It's possible for [DeliveryTruckReward2] to contain up to 3x Rarity3 but the "
                               "Rarity3 delivery bucket "
                               "doesn't have enough items for game levels 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "
                               "12, 13, 14, 15, 16, 17, 18, 19, "
                               "20\n(keeping in mind that from game level 2 onwards reward deliveries can "
                               "require an additional Rarity3 "
                               "card to support a choice between 2 cards)"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "It's possible for [DeliveryTruckAdWatch] to contain up to 3x Rarity3 but the "
                               "Rarity3 delivery bucket "
                               "doesn't have enough items for game levels 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "
                               "12, 13, 14, 15, 16, 17, 18, 19, "
                               "20\n(keeping in mind that from game level 2 onwards reward deliveries can "
                               "require an additional Rarity3 "
                               "card to support a choice between 2 cards)"));
    EXPECT_FALSE(m_log.ContainsPrefix("It's possible for [DeliveryTruckAuto]"));
    // Rules out further lines, for example one per card or per level instead of one per truck and
    // rarity.
    EXPECT_EQ(m_log.Count(platform::LogLevel::Error), 2u);
}

TEST_F(DeliveryDatabaseTest, ASingleShortLevelIsNamedWithoutPlural) {
    DeliveryTable table = SmallTable();
    // At level 1 one item covers the one card. At level 2 a choice needs two and only House3 is
    // there; at level 3 House4 joins. Level 2 is thus the only short one.
    table.Buckets[1] = Items({{"House3", 0}, {"House4", 3}});
    ConfigOf(table, "DeliveryTruckReward1") =
        Config("DeliveryTruckReward1", {RarityMix{0, 100, 0, 0}}, {{1}});
    Load(table);

    // The line break at the end of the prefix matters: it proves that no further level follows the
    // 2.
    EXPECT_TRUE(
        m_log.ContainsPrefix("It's possible for [DeliveryTruckReward1] to contain up to 1x Rarity1 but "
                             "the Rarity1 delivery bucket doesn't have enough items for game level 2\n"));
}

TEST_F(DeliveryDatabaseTest, ABucketWithALoneItemIsWarnedAbout) {
    DeliveryTable table = SmallTable();
    // House1 is alone until the other two join at level 3, which gives the levels 1 and 2 in the
    // warning.
    table.Buckets[0] = Items({{"House1", 0}, {"House2", 3}, {"Recreation1", 3}});
    Load(table);

    EXPECT_TRUE(m_log.Contains(
        platform::LogLevel::Warning,
        "The Rarity0 delivery bucket holds a single item at game levels 1, 2: its weight cannot "
        "recover there, so its pulls fall back to an even draw"));
}

TEST_F(DeliveryDatabaseTest, EachCardIsListedAtTheFirstLevelThatMakesItObtainable) {
    DeliveryTable table = SmallTable();
    // Coins are in the bucket but are not a card, so they must not show up in any of the lists
    // below.
    table.Buckets[0] = Items({{"CurrencyCoins", 0}, {"House1", 1}, {"Decoration1", 0}, {"Decoration2", 4}});
    table.Buckets[1] = Items({{"House3", 2}, {"House4", 4}});
    Load(table);
    const DeliveryDatabase& database = *DeliveryDatabase::Instance;

    // House1 is available from level 1 in its bucket but already listed here, and it is not
    // repeated at level 1: a card appears only at its earliest level.
    const std::vector<EntityType> level0 = {EntityType::House1, EntityType::House2, EntityType::Recreation1,
                                            EntityType::WorkplacePower1};
    EXPECT_EQ(*database.GetLevelCards(0), level0);
    // Decoration1 has level 0 in its bucket but is listed at 1. The other four are in neither
    // bucket replaced above; they come from the small table.
    EXPECT_EQ(*database.GetLevelCards(1),
              (std::vector<EntityType>{EntityType::Decoration1, EntityType::House5, EntityType::Recreation5,
                                       EntityType::House6, EntityType::Recreation6}));
    EXPECT_EQ(*database.GetLevelCards(2), std::vector<EntityType>{EntityType::House3});
    // A level within the range that brings nothing new has an empty list, while a level outside it
    // has no list at all and gives null.
    EXPECT_TRUE(database.GetLevelCards(3)->empty());
    // Both cards start at level 4 but come from different buckets; the list joins them in bucket
    // order.
    EXPECT_EQ(*database.GetLevelCards(4),
              (std::vector<EntityType>{EntityType::Decoration2, EntityType::House4}));
    EXPECT_EQ(database.GetLevelCards(21), nullptr);
    EXPECT_EQ(database.GetLevelCards(-1), nullptr);
}

TEST_F(DeliveryDatabaseTest, TutorialTrucksHaveFixedPacksAndNoConfiguration) {
    DeliveryTable table = SmallTable();
    // A mix that is easy to recognise, because the lookup for a tutorial truck further down falls
    // back to the automatic truck's mixes.
    ConfigOf(table, "DeliveryTruckAuto") = Config("DeliveryTruckAuto", {RarityMix{20, 80, 0, 0}}, {{4}});
    DeliveryDatabase& database = Load(table);
    // Removes the lines written at load, so the error checked below must come from the lookup.
    m_log.Clear();

    EXPECT_EQ(database.GetNumCards(EntityType::DeliveryTruckTutorial1), 2);
    // The number of cards is the sum of the quantities: this pack has two items, 7 of one and so 6
    // of the other.
    EXPECT_EQ(database.GetNumCards(EntityType::DeliveryTruckTutorial2), 13);
    EXPECT_EQ(database.GetNumCards(EntityType::DeliveryTruckTutorial3), 2);
    EXPECT_EQ(database.GetNumCards(EntityType::DeliveryTruckAuto), 4);

    // Tutorial trucks have no mixes of their own. The call logs an error and still returns a
    // usable list, here the single mix with 80 for Rarity1 set above.
    const std::vector<RarityMix>& mixes = database.GetRarityMixes(EntityType::DeliveryTruckTutorial1);
    ASSERT_EQ(mixes.size(), 1u);
    EXPECT_EQ(mixes[0].Rarity1, 80);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "bad delivery type: DeliveryTruckTutorial1"));

    const std::optional<Delivered> pack = database.GetNextDelivery(1, EntityType::DeliveryTruckTutorial2);
    ASSERT_TRUE(pack.has_value());
    ASSERT_EQ(pack->Items.size(), 2u);
    EXPECT_EQ(pack->Items[1].EntityType, EntityType::Recreation1);
    EXPECT_EQ(pack->Items[1].Quantity, 7);
    EXPECT_FALSE(pack->Report.has_value());
    // The fixed pack does not go through the selector, so it carries no report and does not count
    // as a delivery there.
    EXPECT_EQ(database.GetDeliverySelector()->TotalDeliveryCount(), 0);
}

TEST_F(DeliveryDatabaseTest, BrokenQuantitiesAndAnEmptyGemSequenceAreRejectedAtLoad) {
    DeliveryTable table = SmallTable();
    // Two mixes mean two cards. The first sequence has one entry too few and the second contains a
    // zero, so only {3, 1} remains and gives the 4 cards expected below.
    ConfigOf(table, "DeliveryTruckReward3") = Config(
        "DeliveryTruckReward3", {RarityMix{100, 0, 0, 0}, RarityMix{100, 0, 0, 0}}, {{1}, {2, 0}, {3, 1}});
    // One card but a sequence of two entries, so nothing usable is left and the card comes once.
    ConfigOf(table, "DeliveryTruckReward4") =
        Config("DeliveryTruckReward4", {RarityMix{100, 0, 0, 0}}, {{1, 1}});
    table.AutoGemSequence.clear();
    DeliveryDatabase& database = Load(table);

    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "delivery table: DeliveryTruckReward3 quantity sequence 0 "
                               "needs 2 entries of at least 1 (one per card) and is left out"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "delivery table: DeliveryTruckReward3 quantity sequence 1 "
                               "needs 2 entries of at least 1 (one per card) and is left out"));
    EXPECT_EQ(database.GetNumCards(EntityType::DeliveryTruckReward3), 4);
    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Error,
                       "delivery table: DeliveryTruckReward4 has no usable quantity sequence; its cards come "
                       "one each"));
    EXPECT_EQ(database.GetNumCards(EntityType::DeliveryTruckReward4), 1);
    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Error,
                       "delivery table: the automatic truck's gem sequence is empty; it brings no gems"));
    // The empty sequence is replaced by a single zero, so there is still an entry to read and it
    // yields no gems.
    EXPECT_EQ(database.m_autoGemSequence, std::vector<int>{0});
}

TEST_F(DeliveryDatabaseTest, QuantitiesComeInARandomOrderOfOneSequence) {
    DeliveryTable table = SmallTable();
    const std::vector<RarityMix> three(3, RarityMix{100, 0, 0, 0});
    ConfigOf(table, "DeliveryTruckReward2") = Config("DeliveryTruckReward2", three, {{1, 2, 3}});
    DeliveryDatabase& database = Load(table);

    std::vector<std::vector<int>> orders;
    // Three different quantities have 3 * 2 * 1 = 6 orders. If they are equally likely, the chance
    // that 60 draws miss one is about 1 in 10,000; far fewer draws would make the test fail at
    // random.
    for (int draw = 0; draw < 60; ++draw) {
        std::vector<int> quantities = database.GetQuantitiesInRandomOrder(EntityType::DeliveryTruckReward2);
        std::vector<int> sorted = quantities;
        std::sort(sorted.begin(), sorted.end());
        // Sorting a copy shows that a draw only rearranges the sequence and neither drops nor
        // repeats an entry.
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        if (std::find(orders.begin(), orders.end(), quantities) == orders.end()) {
            orders.push_back(quantities);
        }
    }
    EXPECT_EQ(orders.size(), 6u);
}

// The shipped table passes every check, and every truck type's packs come out whole at every level.
TEST_F(DeliveryDatabaseTest, ShippedContentServesEveryLevelWithoutAnErrorLine) {
    // Must come before the database is created, because the load checks compare the buckets with
    // the building data.
    BuildingTable::Install();
    size_t problems = 0;
    std::string firstProblem;
    // The sink refers to local variables, so it must be removed before they go out of scope. For
    // that reason no ASSERT, which would return early, may stand between here and RemoveSink.
    const int sink = platform::Log::AddSink([&](const platform::LogEntry& entry) {
        if (entry.Level != platform::LogLevel::Info) {
            // Counts each line above Info but keeps the text of the first one only, which is then
            // shown if a check fails.
            firstProblem = problems++ == 0 ? entry.Message : firstProblem;
        }
    });
    platform::GameObject::Create("DeliveryDatabase")->AddComponent<DeliveryDatabase>();
    DeliveryDatabase& database = *DeliveryDatabase::Instance;
    // Checked once for the load alone and again at the end, so a failure tells whether the table
    // or the draws caused it.
    EXPECT_EQ(problems, 0u) << firstProblem;

    const std::array<EntityType, 7> trucks = {
        EntityType::DeliveryTruckReward1, EntityType::DeliveryTruckReward2, EntityType::DeliveryTruckReward3,
        EntityType::DeliveryTruckReward4, EntityType::DeliveryTruckReward5, EntityType::DeliveryTruckAdWatch,
        EntityType::DeliveryTruckAuto};
    for (RarityMix mix : database.GetRarityMixes(EntityType::DeliveryTruckReward5)) {
        // Holds for the mixes as loaded, where a mix short of 100 has been filled up with Rarity3.
        EXPECT_EQ(mix.Total(), 100);
    }
    int failures = 0;
    for (int level = 0; level <= 20; ++level) {
        // Starts each level with a new selector, so the draws at one level do not influence the
        // next.
        database.InitDeliverySelector();
        for (int draw = 0; draw < 10000; ++draw) {
            // Takes the seven trucks in turn, which gives each of them 1428 or 1429 draws per
            // level.
            const EntityType truck = trucks[static_cast<size_t>(draw) % trucks.size()];
            std::optional<Delivered> pack = database.GetNextDelivery(level, truck);
            // A whole pack has one item per rarity mix of its truck, each with a quantity of at
            // least 1.
            if (!pack || pack->Items.size() != database.GetRarityMixes(truck).size() ||
                std::any_of(pack->Items.begin(), pack->Items.end(),
                            [](const DeliveredItem& item) { return item.Quantity < 1; })) {
                // Counted instead of checked with EXPECT on the spot, since 21 levels with 10000
                // draws each could otherwise flood the output with failures.
                ++failures;
            }
        }
    }
    platform::Log::RemoveSink(sink);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(problems, 0u) << firstProblem;
}

} // namespace
