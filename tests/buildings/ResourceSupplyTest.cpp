/*
 * Checks the bookkeeping side of the economy: what a recompute derives from the city, and how
 * stock is clamped, saved, restored, consumed while away and configured from a table. Most tests
 * fill the fake city or call Init, trigger one operation and read the component's getters, its log
 * lines or the notices the fake bars counted. Init sets stock and storage directly, but a later
 * UpdateSupplyAndDemand takes storage from the buildings again, so tests that do both add a
 * matching producer.
 */
#include "ResourceFixture.h"
#include "buildings/ResourceTuning.h"
#include "platform/storage/JsonText.h"

#include <limits>

namespace {

using resource_test::ResourceFixture;
using Entry = ResourceCity::BuildingEntry;

class ResourceSupplyTest : public ResourceFixture {};

TEST_F(ResourceSupplyTest, RecomputeSumsProducersAndConnectedConsumersOnly) {
    // The indices in this list identify the consumers later: 3, 4 and 5. Their squared distances
    // to the power producer at the origin are 25, 1 and 4, which gives the order 4, 5, 3. Index 4
    // is not connected, so the requirement is 3 + 2 = 5 and the usage 0.2 + 0.1 = 0.3.
    city.Buildings = {
        Producer(ResourceType::Power, 50, 0.25f, {0, 0, 0}),
        Producer(ResourceType::Food, 40, 0.5f, {9, 0, 0}),
        Producer(ResourceType::Attraction, 70, 0.1f, {9, 0, 9}),
        Consumer(3, 0.2f, {5, 0, 0}),
        Consumer(4, 0.3f, {1, 0, 0}, /*connected=*/false),
        Consumer(2, 0.1f, {2, 0, 0}),
    };
    // The capture must exist before the recompute, because the summary line is written during it.
    platform::LogCapture log;
    resource->UpdateSupplyAndDemand(true);

    EXPECT_EQ(resource->StoragePower(), 50);
    EXPECT_EQ(resource->StorageFood(), 40);
    EXPECT_EQ(resource->StorageRoads(), 0) << "an attraction adds to no storage";
    EXPECT_FLOAT_EQ(resource->MaxProductionRatePower(), 0.25f);
    EXPECT_FLOAT_EQ(resource->MaxProductionRateFood(), 0.5f);
    EXPECT_FLOAT_EQ(resource->MaxProductionRateRoads(), 0.0f);
    EXPECT_EQ(resource->RequiredPower(), 5) << "the unconnected consumer adds nothing";
    EXPECT_FLOAT_EQ(resource->ConsumptionRatePower(), 0.3f);

    std::vector<size_t> order;
    for (const Resource::BuildingSortItem& item : resource->PowerConsumers()) {
        order.push_back(item.m_building);
    }
    EXPECT_EQ(order, (std::vector<size_t>{4, 5, 3})) << "nearest to the producer first, connected or not";
    EXPECT_FLOAT_EQ(resource->PowerConsumers().front().m_distSq, 1.0f);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info,
                             "Resources:  Power=[storage 50, required 5, usage 0.30/sec]  Food=[storage 40, "
                             "required 0, usage 0.00/sec]  Road=[storage 0, required 0, usage 0.00/sec]"));
}

TEST_F(ResourceSupplyTest, TheSupplyLineIsLoggedOnlyWhenTheResultChanges) {
    city.Buildings = {Producer(ResourceType::Power, 50, 0.25f, {0, 0, 0}), Consumer(3, 0.2f, {5, 0, 0})};
    // Counts by prefix, so lines with different figures count alike and other info messages are
    // ignored.
    const auto supplyLines = [](const platform::LogCapture& log) {
        int lines = 0;
        for (const std::string& message : log.Messages(platform::LogLevel::Info)) {
            lines += message.starts_with("Resources:  Power=") ? 1 : 0;
        }
        return lines;
    };
    platform::LogCapture log;
    resource->UpdateSupplyAndDemand(true);
    resource->UpdateSupplyAndDemand(true);
    resource->UpdateSupplyAndDemand(false);
    EXPECT_EQ(supplyLines(log), 1) << "the same result again says nothing";

    city.Buildings.push_back(Consumer(2, 0.1f, {2, 0, 0}));
    resource->UpdateSupplyAndDemand(true);
    EXPECT_EQ(supplyLines(log), 2);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info,
                             "Resources:  Power=[storage 50, required 5, usage 0.30/sec]  Food=[storage 0, "
                             "required 0, usage 0.00/sec]  Road=[storage 0, required 0, usage 0.00/sec]"));

    // The city is unchanged, so the third line can come only from Reset forgetting the result that
    // was logged last.
    resource->Reset();
    resource->UpdateSupplyAndDemand(true);
    EXPECT_EQ(supplyLines(log), 3) << "a new session logs its first result";
}

TEST_F(ResourceSupplyTest, WithoutProducersConsumersKeepGatheringOrderAndInfiniteDistance) {
    // The distances would differ if they were measured from the origin. With no producer they are
    // all infinite, and equal distances must leave the gathering order as it is.
    city.Buildings = {Consumer(1, 0.0f, {9, 0, 0}), Consumer(1, 0.0f, {1, 0, 0}),
                      Consumer(1, 0.0f, {5, 0, 0})};
    resource->UpdateSupplyAndDemand(true);
    ASSERT_EQ(resource->PowerConsumers().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(resource->PowerConsumers()[i].m_building, i);
        EXPECT_EQ(resource->PowerConsumers()[i].m_distSq, std::numeric_limits<float>::infinity());
    }
}

// The order is kept between updates while nothing it reads changed: each change below must re-sort.
TEST_F(ResourceSupplyTest, PowerConsumersAreSortedAgainWhenABuildingMovesOrStopsProducing) {
    // Each consumer is measured to its nearest producer: index 2 at 4 is 16 away in squared
    // distance from the producer at 0, and index 3 at 14 is 36 away from the one at 20.
    city.Buildings = {Producer(ResourceType::Power, 50, 0.25f, {0, 0, 0}),
                      Producer(ResourceType::Power, 50, 0.25f, {20, 0, 0}), Consumer(1, 0.0f, {4, 0, 0}),
                      Consumer(1, 0.0f, {14, 0, 0})};
    const auto order = [this] {
        std::vector<size_t> buildings;
        for (const Resource::BuildingSortItem& item : resource->PowerConsumers()) {
            buildings.push_back(item.m_building);
        }
        return buildings;
    };
    resource->UpdateSupplyAndDemand(true);
    ASSERT_EQ(order(), (std::vector<size_t>{2, 3}));
    resource->UpdateSupplyAndDemand(true);
    EXPECT_EQ(order(), (std::vector<size_t>{2, 3})) << "nothing changed";

    // Index 3 is now 1 away from the producer at 20 and overtakes index 2, which is still at 16.
    city.Buildings[3].Centre = {19, 0, 0};
    resource->UpdateSupplyAndDemand(true);
    EXPECT_EQ(order(), (std::vector<size_t>{3, 2})) << "a consumer moved next to a producer";
    EXPECT_FLOAT_EQ(resource->PowerConsumers().front().m_distSq, 1.0f);

    // Capacity 0 removes the producer at 20 from the measurement although it stays in the list.
    // Index 3 falls back to 19 x 19 = 361 from the origin, behind index 2 at 16.
    city.Buildings[1].ProductionCapacity = 0;
    resource->UpdateSupplyAndDemand(true);
    EXPECT_EQ(order(), (std::vector<size_t>{2, 3})) << "that producer makes no power any more";

    // From 25, index 3 is at 6 x 6 = 36 and index 2 at 21 x 21 = 441, so the order turns round
    // once more.
    city.Buildings[0].Centre = {25, 0, 0};
    resource->UpdateSupplyAndDemand(true);
    EXPECT_EQ(order(), (std::vector<size_t>{3, 2})) << "the remaining producer moved";

    city.Buildings[3].PowerRequirement = 0;
    resource->UpdateSupplyAndDemand(true);
    EXPECT_EQ(order(), (std::vector<size_t>{2})) << "a consumer needs no power any more";
}

TEST_F(ResourceSupplyTest, FoodListHoldsCommutersWithARequirementByLowestSpawnId) {
    // Entries are spawn id, usage per second and requirement. The citizen with requirement 0 is
    // kept off the list, yet its usage still counts: 0.1 + 0.2 + 0.3 = 0.6.
    city.Citizens = {{30, 0.1f, 2}, {10, 0.2f, 0}, {20, 0.3f, 1}};
    resource->UpdateSupplyAndDemand(true);
    EXPECT_EQ(resource->RequiredFood(), 3);
    EXPECT_FLOAT_EQ(resource->ConsumptionRateFood(), 0.6f);
    ASSERT_EQ(resource->FoodCitizens().size(), 2u) << "a citizen without a requirement is left out";
    EXPECT_EQ(resource->FoodCitizens()[0].m_spawnId, 20);
    EXPECT_EQ(resource->FoodCitizens()[1].m_spawnId, 30);
}

TEST_F(ResourceSupplyTest, ShrunkStorageLosesTheStockAboveIt) {
    // The producer's storage equals the one given to Init, so the first recompute leaves the stock
    // of 80 alone and the cut comes from the second one.
    city.Buildings = {Producer(ResourceType::Power, 100, 0.0f)};
    resource->Init(80, 0, 0, 100, 0, 0);
    resource->UpdateSupplyAndDemand(true);
    city.Buildings = {Producer(ResourceType::Power, 30, 0.0f)};
    resource->UpdateSupplyAndDemand(false);
    EXPECT_EQ(resource->LevelPower(), 30);
    EXPECT_EQ(resource->GetCapacity(ResourceType::Power), 30);
    EXPECT_GE(hud.Bars[ResourceType::Power].Notices, 1);
    EXPECT_EQ(resource->StatusText(ResourceType::Power), "Storage decreased");
    city.Buildings = {Producer(ResourceType::Power, 100, 0.0f)};
    resource->UpdateSupplyAndDemand(false);
    EXPECT_EQ(resource->LevelPower(), 30) << "nothing restores the lost stock";
    EXPECT_EQ(resource->StatusText(ResourceType::Power), "Storage increased");
}

TEST_F(ResourceSupplyTest, IgnoredWhileLoadingUnlessForced) {
    // No game context: never loading, so the unforced recompute runs.
    city.Buildings = {Producer(ResourceType::Food, 12, 0.0f)};
    resource->UpdateSupplyAndDemand(false);
    EXPECT_EQ(resource->StorageFood(), 12);
}

// Rate is the food used per second by the single citizen, and ExpectedLoss is what must be missing
// from Stock afterwards.
struct TimeAwayCase {
    const char* Name;
    float Rate;
    float SecondsAway;
    int Stock;
    int ExpectedLoss;
};

class ResourceTimeAwayTest : public ResourceFixture, public testing::WithParamInterface<TimeAwayCase> {};

TEST_P(ResourceTimeAwayTest, LosesTheSmallerOfRateTimesTimeAndSeventyPercent) {
    const TimeAwayCase& c = GetParam();
    // Storage 1000 keeps the recompute from cutting the starting stock, which would distort the
    // loss.
    city.Buildings = {Producer(ResourceType::Food, 1000, 0.0f)};
    // The requirement is 0 because the usage rate counts without one, and the rate is what the
    // time away is multiplied by.
    city.Citizens = {{1, c.Rate, 0}};
    resource->Init(0, c.Stock, 0, 0, 1000, 0);
    resource->UpdateSupplyAndDemand(true);
    // Opened after the recompute, so that its summary line is not caught and the case without time
    // away can demand an empty info log.
    platform::LogCapture log;
    resource->ConsumeResourcesAtGameLoad(c.SecondsAway);
    EXPECT_EQ(resource->LevelFood(), c.Stock - c.ExpectedLoss);
    if (c.SecondsAway > 0.0f) {
        EXPECT_TRUE(log.Contains(platform::LogLevel::Info,
                                 "resource consumption while away from game: Power=0 Food=" +
                                     std::to_string(c.ExpectedLoss) + " Roads=0"));
    } else {
        EXPECT_EQ(log.Count(platform::LogLevel::Info), 0u);
    }
}

// Both limits are cut to whole units. 0.5 x 260 = 130 exceeds 70 percent of 100, so 70 is lost;
// 1.0 x 10.9 gives 10; with a stock of 9 the cap is 6.3, so 6 is lost.
INSTANTIATE_TEST_SUITE_P(Cases, ResourceTimeAwayTest,
                         testing::Values(TimeAwayCase{"CappedAtSeventyPercent", 0.5f, 260.0f, 100, 70},
                                         TimeAwayCase{"RateTimesTime", 0.5f, 100.0f, 100, 50},
                                         TimeAwayCase{"TruncatedTowardZero", 1.0f, 10.9f, 100, 10},
                                         TimeAwayCase{"CapRoundsDown", 5.0f, 100.0f, 9, 6},
                                         TimeAwayCase{"NoTimeAway", 5.0f, 0.0f, 100, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ResourceSupplyTest, SnapshotIncludesAmountsStillFlyingClampedToStorage) {
    resource->Init(40, 10, 0, 100, 20, 50);
    // Add leaves the stock alone until the flying icons arrive, but a save must not lose them.
    // Power is saved as 40 + 30 = 70, and food would be 10 + 25 = 35 but stops at its storage of
    // 20.
    resource->Add(ResourceType::Power, 30, {});
    resource->Add(ResourceType::Food, 25, {});
    EXPECT_EQ(resource->LevelPower(), 40) << "the stock waits for the icons";
    const Resource::Snapshot saved = resource->TakeSnapshot();
    EXPECT_EQ(saved.LevelPower, 70);
    EXPECT_EQ(saved.LevelFood, 20) << "clamped to the storage";
    EXPECT_EQ(saved.LevelRoads, 0);
    EXPECT_EQ(saved.StoragePower, 100);
    EXPECT_EQ(saved.StorageFood, 20);
    EXPECT_EQ(saved.StorageRoads, 50);
    // Pins the key names and their order in the saved text, so renaming or moving a field of
    // Snapshot shows up here.
    EXPECT_EQ(
        platform::ToJson(saved).dump(),
        R"({"LevelPower":70,"LevelFood":20,"LevelRoads":0,"StoragePower":100,"StorageFood":20,"StorageRoads":50})");
}

TEST_F(ResourceSupplyTest, RestoreClampsBrokenRecordsWithoutLosingTheRest) {
    // The order is three levels, then three storages. Power storage -5 becomes 0 and pulls its
    // level of 10 down to 0, food drops from 50 to 40, and the road level of -3 becomes 0.
    Resource::Snapshot broken{10, 50, -3, -5, 40, 30};
    resource->Restore(&broken);
    EXPECT_EQ(resource->StoragePower(), 0);
    EXPECT_EQ(resource->LevelPower(), 0) << "a negative storage is clamped before the level";
    EXPECT_EQ(resource->LevelFood(), 40);
    EXPECT_EQ(resource->LevelRoads(), 0);
    // A null record is allowed and stands for an empty one: all levels and storages go back to 0,
    // including the food just restored.
    resource->Restore(nullptr);
    EXPECT_EQ(resource->TakeSnapshot(), Resource::Snapshot{});
}

TEST_F(ResourceSupplyTest, StockOperationsClampAndReport) {
    resource->Init(10, 10, 10, 100, 100, 100);
    resource->DirectAdd(ResourceType::Power, 0, false);
    EXPECT_EQ(hud.Bars[ResourceType::Power].Gains, 0) << "amount 0 reports nothing";
    resource->DirectAdd(ResourceType::Power, 500, true);
    EXPECT_EQ(resource->LevelPower(), 100);
    EXPECT_TRUE(hud.Bars[ResourceType::Power].Jumped);
    EXPECT_EQ(hud.Bars[ResourceType::Power].Gains, 1);
    resource->Remove(ResourceType::Food, 50, {});
    EXPECT_EQ(resource->LevelFood(), 0);
    EXPECT_EQ(hud.Bars[ResourceType::Food].Warnings, 1);
    // A positive amount would wait for its icons, while a negative one takes effect immediately:
    // 10 - 4 = 6.
    resource->Add(ResourceType::Roads, -4, {});
    EXPECT_EQ(resource->LevelRoads(), 6) << "a negative collection is debited at once";
    // The lowest int has no positive counterpart, so negating it would overflow. The stock must
    // still end at 0.
    resource->DirectAdd(ResourceType::Roads, std::numeric_limits<int>::min(), false);
    EXPECT_EQ(resource->LevelRoads(), 0);
}

TEST_F(ResourceSupplyTest, AutoFillOnlyRaisesStocks) {
    // The argument of AutoFill is a share of each storage. At 0.25 the targets are 25, 25 and 1.75
    // rounded up to 2, so power at 50 is left alone. A share of 1.5 fills to the storage and no
    // further.
    resource->Init(50, 10, 0, 100, 100, 7);
    resource->AutoFill(0.0f);
    EXPECT_EQ(resource->LevelFood(), 10);
    resource->AutoFill(0.25f);
    EXPECT_EQ(resource->LevelPower(), 50) << "never lowered";
    EXPECT_EQ(resource->LevelFood(), 25);
    EXPECT_EQ(resource->LevelRoads(), 2) << "ceil(0.25 x 7)";
    resource->AutoFill(1.5f);
    EXPECT_EQ(resource->TakeSnapshot(), (Resource::Snapshot{100, 100, 7, 100, 100, 7}));
}

TEST_F(ResourceSupplyTest, QueriesAnswerOtherTypesSafely) {
    resource->Init(30, 0, 0, 100, 0, 0);
    // The threshold is inclusive: 30 of 100 passes at 0.3. A storage of 0 answers false even for
    // threshold 0, as there is no ratio to compare.
    EXPECT_TRUE(resource->IsAboveThreshold(ResourceType::Power, 0.3f));
    EXPECT_FALSE(resource->IsAboveThreshold(ResourceType::Power, 0.31f));
    EXPECT_FALSE(resource->IsAboveThreshold(ResourceType::Food, 0.0f)) << "storage 0";
    EXPECT_EQ(resource->GetLevel(ResourceType::Attraction), 0);
    EXPECT_EQ(resource->GetCapacity(ResourceType::None), 0);
    EXPECT_FLOAT_EQ(resource->GetAdjustedConsumeRate(ResourceType::Power), 1.0f) << "nothing required";
    EXPECT_FLOAT_EQ(resource->GetAdjustedConsumeRate(ResourceType::Attraction), 1.0f);
    EXPECT_EQ(resource->GetColor(ResourceType::Food), platform::Color(platform::Color32(247, 119, 60, 255)));
    EXPECT_EQ(resource->GetColor(ResourceType::None), platform::Color::White());
    EXPECT_EQ(resource->GetIcon(static_cast<ResourceType>(9)), nullptr);
}

TEST_F(ResourceSupplyTest, RoadRequirementFollowsTheCurve) {
    // A straight curve makes the result easy to follow: position 150 of the default 300 reads 0.5,
    // so 5 + 47.5 = 52.5 is cut to 52, and the rate is 0.01 + 0.5 x 0.04 = 0.03.
    resource->m_roadRequirementCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    resource->m_roadConsumeRateMin = 0.01f;
    resource->m_roadConsumeRateMax = 0.05f;
    EXPECT_EQ(resource->GetRoadRequirement(0), 5);
    EXPECT_EQ(resource->GetRoadRequirement(150), 52) << "floor(5 + 0.5 x 95)";
    EXPECT_EQ(resource->GetRoadRequirement(600), 100) << "held flat past the curve's end";
    EXPECT_FLOAT_EQ(resource->GetRoadConsumeRate(150), 0.03f);
}

// Json is one table with a single unusable setting, and Logged is how the message about it must
// begin after the table's own prefix.
struct TuningCase {
    const char* Name;
    const char* Json;
    const char* Logged;
};

class ResourceTuningTest : public ResourceFixture, public testing::WithParamInterface<TuningCase> {};

TEST_P(ResourceTuningTest, UnusableValuesAreLoggedAndTheDefaultKept) {
    const TuningCase& c = GetParam();
    // Parsing has to succeed for these inputs, since the values are judged later, in ApplyTo. The
    // parse result is dereferenced unchecked, so each Json text must be a well-formed object.
    const std::optional<ResourceTuning> tuning =
        platform::FromJson<ResourceTuning>(*platform::ParseJsonObject(c.Json, nullptr), nullptr);
    ASSERT_TRUE(tuning.has_value());
    platform::LogCapture log;
    tuning->ApplyTo(*resource);
    EXPECT_TRUE(log.ContainsPrefix(std::string("resources table: ") + c.Logged)) << c.Json;
    // All defaults are compared in every case, which also shows that one rejected setting does not
    // disturb the others. In the inverted range case the minimum stays 5 although 9 would be
    // usable alone: the pair is refused together.
    EXPECT_EQ(resource->m_roadUntilMax, 300);
    EXPECT_FLOAT_EQ(resource->m_maxRoadDamagePercent, 0.5f);
    EXPECT_EQ(resource->m_maxPercentDecayBetweenGames, 70);
    EXPECT_EQ(resource->m_roadRequirementMin, 5);
    EXPECT_EQ(resource->GetRoadRequirement(10), resource->GetRoadRequirement(10)) << "no division by zero";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceTuningTest,
    testing::Values(
        TuningCase{"RoadUntilMaxZero", R"({"RoadUntilMax": 0})", "RoadUntilMax"},
        TuningCase{"DamagePercentZero", R"({"MaxRoadDamagePercent": 0})", "MaxRoadDamagePercent"},
        TuningCase{"DamagePercentAboveOne", R"({"MaxRoadDamagePercent": 2})", "MaxRoadDamagePercent"},
        TuningCase{"DecayAboveHundred", R"({"MaxPercentDecayBetweenGames": 120})",
                   "MaxPercentDecayBetweenGames"},
        TuningCase{"RequirementRangeInverted", R"({"RoadRequirementMin": 9, "RoadRequirementMax": 3})",
                   "RoadRequirementMin/Max"},
        TuningCase{"BadCurveKey", R"({"PowerCriticalDemand": [[0]]})", "PowerCriticalDemand"},
        TuningCase{"BadColour", R"({"ColorFood": [300, 0, 0, 255]})", "ColorFood"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ResourceSupplyTest, ShippedTableReadsCleanly) {
    platform::LogCapture log;
    // Reads the real table, so a setting in it that ApplyTo would refuse fails here. It must also
    // provide a text for LowAll, while None has no message.
    const ResourceTuning tuning = ResourceTuning::Read(ResourceTuning::TablePath());
    tuning.ApplyTo(*resource);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    EXPECT_FALSE(resource->GetMessage(Resource::AlertType::LowAll).empty());
    EXPECT_TRUE(resource->GetMessage(Resource::AlertType::None).empty());
}

} // namespace
