/*
 * Checks that the shipped arrivals table covers all populations and that unusable rows are
 * dropped. Both tests read a table and then call Validate on it before looking at the rows,
 * because what they check is the table as it stands after that step.
 */
#include "content/vehicles/CitizenArrivalsTable.h"

#include "platform/scene/Log.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(CitizenArrivalsTableTest,
     TheShippedTableTimesEveryPopulationFromAnEmptyCityToTheLargestAndHasNoEmptyBucket) {
    platform::LogCapture log;
    CitizenArrivalsTable table = CitizenArrivalsTable::Read(CitizenArrivalsTable::DefaultPath());
    table.Validate();
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    ASSERT_FALSE(table.ArrivalTimes.empty());
    // The population the next row must start at. A row from 0 to 4 sets it to 5, so a following
    // row from 6 leaves a gap and one from 4 overlaps; both fail.
    int next = 0;
    for (const CitizenArrivalsTable::ArrivalRow& row : table.ArrivalTimes) {
        EXPECT_EQ(row.MinPopulation, next) << "rows run on without gaps or overlaps";
        next = row.MaxPopulation + 1;
    }
    EXPECT_GE(next - 1, 100000) << "beyond the largest city the bays allow";
    ASSERT_FALSE(table.RarityMixBuckets.empty());
}

// Five errors for five bad entries: times of 30 down to 20, populations of 5 down to 2, times of
// 0, a bucket of zeros, and a bucket with -1 although its sum is 4. The 10 seconds and the 2
// checked below identify the survivors.
TEST(CitizenArrivalsTableTest, RowsThatCannotWorkAreLoggedAndLeftOutAndAnEmptyTableFallsBack) {
    const std::string text = R"({
        "ArrivalTimes": [
            {"MinPopulation": 0, "MaxPopulation": 4, "MinSecs": 30, "MaxSecs": 20},
            {"MinPopulation": 5, "MaxPopulation": 2, "MinSecs": 10, "MaxSecs": 20},
            {"MinPopulation": 0, "MaxPopulation": 9, "MinSecs": 0, "MaxSecs": 0},
            {"MinPopulation": 0, "MaxPopulation": 9, "MinSecs": 10, "MaxSecs": 20}
        ],
        "RarityMixBuckets": [
            {"Rarity0": 0, "Rarity1": 0, "Rarity2": 0, "Rarity3": 0},
            {"Rarity0": 5, "Rarity1": -1, "Rarity2": 0, "Rarity3": 0},
            {"Rarity0": 2, "Rarity1": 1, "Rarity2": 0, "Rarity3": 0}
        ]
    })";
    platform::LogCapture log;
    CitizenArrivalsTable table = CitizenArrivalsTable::Parse(text, "test");
    table.Validate();
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 5u);
    ASSERT_EQ(table.ArrivalTimes.size(), 1u);
    EXPECT_EQ(table.ArrivalTimes[0].MinSecs, 10.0f);
    ASSERT_EQ(table.RarityMixBuckets.size(), 1u);
    EXPECT_EQ(table.RarityMixBuckets[0].Rarity0, 2);

    CitizenArrivalsTable broken = CitizenArrivalsTable::Parse("{ not json", "test");
    // Text that does not parse still ends as a usable table, with one row starting at population 0
    // and one bucket with a total of 1.
    broken.Validate();
    ASSERT_EQ(broken.ArrivalTimes.size(), 1u);
    EXPECT_EQ(broken.ArrivalTimes[0].MinPopulation, 0);
    ASSERT_EQ(broken.RarityMixBuckets.size(), 1u);
    EXPECT_EQ(broken.RarityMixBuckets[0].Total(), 1);
}

} // namespace
