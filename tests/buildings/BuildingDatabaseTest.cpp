/*
 * Checks which BuildingData records a BuildingDatabase accepts from the children of its object,
 * how it numbers and orders their levels, and which lines it logs about bad content. A test first
 * authors records and levels with AddType and may change their fields, then Wake adds the database
 * component, which reads them at once. The results are then read from the database, from the
 * records and from the log captured since the fixture was built. The last test does the same with
 * the alternate table, which applies looser rules.
 */
#include "buildings/BuildingDatabase.h"

#include "buildings/AlternateBuildingDatabase.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingLevel.h"
#include "core/Entity.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A database object whose children are authored by each test, as the editor would.
class BuildingDatabaseTest : public ::testing::Test {
protected:
    // The tests provoke many errors on purpose, so console output is off while they run; m_log
    // still receives the messages. TearDown turns it on again for other tests in the same program.
    void SetUp() override { platform::Log::SetConsoleEnabled(false); }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    // Call it before Wake. The object name doubles as title, and each level is a child object
    // whose name carries the level number; an empty list gives a record without levels.
    BuildingData* AddType(const std::string& name, EntityType type,
                          std::initializer_list<const char*> levelNames = {"Level1"}) {
        auto* data = platform::GameObject::Create(name, m_root->GetTransform())->AddComponent<BuildingData>();
        data->m_entityType = type;
        data->m_title = name;
        for (const char* levelName : levelNames) {
            platform::GameObject::Create(levelName, data->GetTransform())->AddComponent<BuildingLevel>();
        }
        return data;
    }

    BuildingDatabase* Wake() { return m_root->AddComponent<BuildingDatabase>(); }

    // Each building type without an accepted record causes one such line, so nearly every test
    // gets many of them. Counting them apart keeps them from hiding the errors of interest.
    size_t MissingLines() const {
        const std::vector<std::string> errors = m_log.Messages(platform::LogLevel::Error);
        return static_cast<size_t>(std::count_if(errors.begin(), errors.end(), [](const std::string& line) {
            return line.starts_with("missing BuildingData for ");
        }));
    }

    // Members are built in this order: the engine has to exist before the root object is created,
    // and the capture is running before any record is read.
    platform::Engine m_engine;
    platform::LogCapture m_log;
    platform::GameObject* m_root = platform::GameObject::Create("BuildingDatabase");
};

TEST_F(BuildingDatabaseTest, RejectsRecordsOfAnotherKindDuplicatesAndInactiveOnesWithTheirLines) {
    BuildingData* house = AddType("HouseA", EntityType::House1);
    AddType("HouseB", EntityType::House1);
    AddType("Road", EntityType::RoadStraight);
    AddType("Nothing", EntityType::None);
    // An inactive record counts as absent, so its type is reported as missing further down.
    AddType("Asleep", EntityType::Service1)->GetGameObject()->SetActive(false);
    AddType("Park", EntityType::Recreation1);
    BuildingDatabase* database = Wake();

    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Error, "unexpected BUILDING EntityType in Road: RoadStraight"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "unexpected BUILDING EntityType in Nothing: None"));
    // The first child with a type keeps it and the later one is turned away; the message names the
    // rejected record first.
    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Error, "duplicate entity type House1 (HouseB and HouseA)"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "missing BuildingData for Service1"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "missing BuildingData for RewardDeliveryParking"));
    // Of the six records only HouseA and Park are accepted, so all building types but two are
    // missing.
    EXPECT_EQ(MissingLines(), Entity::BuildingTypes.size() - 2);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Info, "Building types (2):  [2000:HouseA] [4000:Park]"));

    EXPECT_EQ(database->GetBuildingData(EntityType::House1), house);
    EXPECT_FALSE(database->m_buildingData.ContainsKey(EntityType::Service1));
    EXPECT_FALSE(database->m_buildingData.ContainsKey(EntityType::RoadStraight));
    EXPECT_EQ(database->m_typeStrings,
              (std::vector<std::string>{"Entity 2000: HouseA", "Entity 4000: Park"}));
    // Asking for an absent type gives null and logs an error, whereas ContainsKey above only
    // answers the question.
    EXPECT_EQ(database->GetBuildingData(EntityType::Service1), nullptr);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "no BuildingData for entity: Service1"));
}

// Errors holds the expected lines in their order, without those about missing types. Accepted
// tells whether the type ends up in m_buildingData.
struct LevelCase {
    std::initializer_list<const char*> Names;
    std::vector<std::string> Errors;
    bool Accepted;
};

TEST_F(BuildingDatabaseTest, LevelsThatDoNotRunFromOneWithoutGapsAreLoggedAndTheTypeRejected) {
    // Logging an error and rejecting the type are separate. Level1, Level1b, Level2 is reported
    // twice but kept, since 1 and 2 are both there, and a name without a number is also only
    // reported. Level1, Level2, Level4 lacks 3 and is rejected, as is a record without levels.
    const LevelCase cases[] = {
        {{"Level1", "Level2", "Level3"}, {}, true},
        {{"Level2", "Level3"},
         {"expect building level to start from 1", "rejected Case: its levels must run from 1 without gaps"},
         false},
        {{"Level1", "Level2", "Level4"},
         {"gap in building levels", "rejected Case: its levels must run from 1 without gaps"},
         false},
        {{"Level1", "Level1b", "Level2"},
         {"gap in building levels", "duplicate building level 1 (Level1b & Level1)"},
         true},
        {{},
         {"expect building level to start from 1", "gap in building levels",
          "rejected Case: its levels must run from 1 without gaps"},
         false},
        {{"Level1", "Upper"}, {"no level number in building level name Upper"}, true},
    };
    for (const LevelCase& levelCase : cases) {
        // Only one database may exist at a time, so the previous round's must be gone before Wake
        // adds the next. In the first round this removes the fixture's own root.
        platform::DestroyImmediate(m_root);
        // A fresh capture for each case, because m_log would also hold the errors of the earlier
        // rounds.
        platform::LogCapture log;
        m_root = platform::GameObject::Create("BuildingDatabase");
        AddType("Case", EntityType::House2, levelCase.Names);
        BuildingDatabase* database = Wake();
        std::vector<std::string> errors;
        for (const std::string& line : log.Messages(platform::LogLevel::Error)) {
            // All other building types are missing in every case, and those lines say nothing
            // about the levels.
            if (!line.starts_with("missing BuildingData for ")) {
                errors.push_back(line);
            }
        }
        const std::string label = std::to_string(levelCase.Names.size()) + " levels";
        EXPECT_EQ(errors, levelCase.Errors) << label;
        EXPECT_EQ(database->m_buildingData.ContainsKey(EntityType::House2), levelCase.Accepted) << label;
    }
}

TEST_F(BuildingDatabaseTest, LevelsAreNumberedByTheirFirstDigitsAndSortedAsNumbers) {
    // Authored from high to low, so the order checked below must come from sorting. Sorted as
    // text, 10 would come right after 1. Lvl2x7 counts as level 2, because only the first run of
    // digits is read.
    BuildingData* data = AddType("Tall", EntityType::House3,
                                 {"Level10", "Level9", "Level8", "Level7", "Level6", "Level5", "Level4",
                                  "Level3", "Lvl2x7", "Level1"});
    Wake();
    ASSERT_EQ(data->BuildingLevels().size(), 10u);
    EXPECT_EQ(data->m_levelStrings,
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(data->GetBuildingLevel(2)->GetName(), "Lvl2x7");
    EXPECT_EQ(data->GetLastBuildingLevel()->Level, 10);
    // Stepping past either end gives null and does not wrap around.
    EXPECT_EQ(data->GetNextBuildingLevel(10), nullptr);
    EXPECT_EQ(data->GetPrevBuildingLevel(1), nullptr);
    EXPECT_EQ(data->GetNextBuildingLevel(9)->Level, 10);
    EXPECT_TRUE(data->IsLastLevel(10));
    EXPECT_FALSE(data->IsLastLevel(9));
    EXPECT_EQ(data->GetBuildingLevel(11), nullptr);
    EXPECT_EQ(data->m_startLevel, 1);
}

TEST_F(BuildingDatabaseTest, PowerFlagsFollowTheSupplyOfPowerAndAnyDemand) {
    BuildingData* plant = AddType("Plant", EntityType::WorkplacePower1, {"Level1", "Level2"});
    plant->m_resourceType = ResourceType::Power;
    BuildingData* farm = AddType("Farm", EntityType::WorkplaceFood1);
    farm->m_resourceType = ResourceType::Food;
    BuildingData* house = AddType("Home", EntityType::House1);
    // Only the second level has any supply, and that is storage without production. One such level
    // is enough to make the whole type a power producer.
    plant->GetComponentsInChildren<BuildingLevel>()[1]->m_resourceSupply.m_storageCapacity = 5;
    // The farm does produce, but Food, so a supply alone does not set the power flag. The seconds
    // are filled in because production without them is reported as an error.
    farm->GetComponentsInChildren<BuildingLevel>()[0]->m_resourceSupply.m_productionCapacity = 5;
    farm->GetComponentsInChildren<BuildingLevel>()[0]->m_resourceSupply.m_secondsToProduce = 5;
    // Consumption follows from the demand of a level and not from the record's resource type,
    // which is left unset here.
    house->GetComponentsInChildren<BuildingLevel>()[0]->m_resourceDemand.m_powerUsagePerSec = 0.1f;
    Wake();
    EXPECT_TRUE(plant->IsPowerProducingBuilding());
    EXPECT_FALSE(plant->IsPowerConsumingBuilding());
    EXPECT_FALSE(farm->IsPowerProducingBuilding());
    EXPECT_FALSE(house->IsPowerProducingBuilding());
    EXPECT_TRUE(house->IsPowerConsumingBuilding());
}

TEST_F(BuildingDatabaseTest, ContentThatWouldDivideByZeroIsReportedButKept) {
    BuildingData* data = AddType("Broken", EntityType::House4);
    // AddType gives each record a title, so it has to be removed to get the error.
    data->m_title.clear();
    BuildingLevel* level = data->GetComponentsInChildren<BuildingLevel>()[0];
    // Capacity is set while the seconds to produce keep their default, for coins and for
    // resources, so each supply gets its own error line.
    level->m_coinSupply.m_productionCapacity = 100;
    level->m_resourceSupply.m_productionCapacity = 10;
    BuildingDatabase* database = Wake();
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "BuildingData Broken has no title"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "BuildingData Broken level 1: coins without seconds to produce"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "BuildingData Broken level 1: resources without seconds to produce"));
    EXPECT_TRUE(database->m_buildingData.ContainsKey(EntityType::House4));
    // The record stays in use, so the rate must come out as 0 and not as 100 divided by zero.
    EXPECT_EQ(level->MaxCoinProductionRate(), 0.0f);
}

TEST_F(BuildingDatabaseTest, ASecondDatabaseIsRefusedAndFixVariantsCopiesLevelIcons) {
    BuildingData* data = AddType("Home", EntityType::House1);
    BuildingLevel* level = data->GetComponentsInChildren<BuildingLevel>()[0];
    level->m_variants.resize(2);
    level->m_icon = std::make_shared<platform::Sprite>("Icon", nullptr, platform::Rect{});
    BuildingDatabase* database = Wake();
    database->FixVariants();
    // Only the first variant receives the level's icon; the second one keeps its empty icon.
    EXPECT_EQ(level->m_variants[0].m_icon, level->m_icon);
    EXPECT_EQ(level->m_variants[1].m_icon, nullptr);

    // The second component is created on another object, yet Instance still points to the first
    // database after the warning.
    platform::GameObject::Create("Second")->AddComponent<BuildingDatabase>();
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Warning,
                               "attempted to create more than one BuildingDatabase instance"));
    EXPECT_EQ(BuildingDatabase::Instance, database);
}

TEST_F(BuildingDatabaseTest, TheAlternateTableSkipsOtherKindsAndReportsNoMissingTypes) {
    // A record without levels is rejected by the main database but accepted by the alternate
    // table.
    AddType("Home", EntityType::House1, {});
    AddType("Truck", EntityType::DeliveryTruckAuto);
    auto* alternate = m_root->AddComponent<AlternateBuildingDatabase>();
    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Error, "unexpected EntityType in Truck: DeliveryTruckAuto"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Info, "Alternate building types (1):  [2000:Home]"));
    // Just one building type is present, yet no missing line appears, as this table need not be
    // complete.
    EXPECT_EQ(MissingLines(), 0u);
    EXPECT_TRUE(alternate->Exists(EntityType::House1));
    EXPECT_FALSE(alternate->Exists(EntityType::House2));
    EXPECT_EQ(alternate->GetBuildingData(EntityType::House1)->GetName(), "Home");
    // Its records keep their levels unbuilt: no level error for a record without levels.
    EXPECT_EQ(m_log.Count(platform::LogLevel::Error), 1u);
}

} // namespace
