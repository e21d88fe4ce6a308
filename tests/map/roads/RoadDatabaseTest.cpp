/*
 * Builds small road tables by hand and checks what the database logs, what it hands out and which
 * instance stays in charge. CreateDatabase hangs one child with a RoadData under a root for each
 * entry and then adds the RoadDatabase there. The tests read the log through a LogCapture, which
 * must exist before the database whose messages they want.
 */
#include "map/RoadDatabase.h"

#include "core/Entity.h"
#include "map/RoadData.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/text/EnumNames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::LogLevel;

// An inactive entry still gets its RoadData, which lets a test show that the database passes over
// hidden children.
struct Entry {
    const char* Name;
    EntityType Type;
    bool Active = true;
};

RoadDatabase* CreateDatabase(const std::vector<Entry>& entries) {
    platform::ConstructionScope scope;
    platform::GameObject* root = platform::GameObject::Create("RoadDatabase");
    for (const Entry& entry : entries) {
        platform::GameObject* child = platform::GameObject::Create(entry.Name, root->GetTransform());
        child->AddComponent<RoadData>()->m_entityType = entry.Type;
        child->SetActive(entry.Active);
    }
    // Added last, when the entries already hang under the root.
    return root->AddComponent<RoadDatabase>();
}

TEST(RoadDatabaseTest, BadEntriesAreReportedAndSkippedInTypeOrder) {
    platform::Engine engine;
    platform::LogCapture log;
    RoadDatabase* database = CreateDatabase({
        {"Crossing", EntityType::Road4WayRight},
        {"House", EntityType::House1},
        {"Straight", EntityType::RoadStraight},
        {"Corner", EntityType::RoadCorner},
        {"SecondStraight", EntityType::RoadStraight},
        {"HiddenEnd", EntityType::RoadEnd, false},
    });
    ASSERT_EQ(RoadDatabase::Instance, database);
    // The duplicate is reported before House although House comes earlier in the list, so the
    // order follows the type and not the child. HiddenEnd counts as missing because it is
    // inactive.
    const std::vector<std::string> expected = {
        "duplicate entity type RoadStraight (SecondStraight and Straight)",
        "unexpected ROAD EntityType in House: House1",
        "missing RoadData for RoadEnd",
        "missing RoadData for Road3WayLeft",
        "missing RoadData for Road3WayRight",
        "missing RoadData for Road4WayLeft",
        "missing RoadData for RoadDemolished",
    };
    EXPECT_EQ(log.Messages(LogLevel::Error), expected);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Road types (3):  [100:Straight] [101:Corner] [106:Crossing]"));
    // Of two entries with one type, the first child wins.
    EXPECT_EQ(database->GetRoadData(EntityType::RoadStraight)->GetName(), "Straight");
    EXPECT_EQ(database->GetRoadData(EntityType::RoadEnd), nullptr);
    EXPECT_EQ(database->GetRoadData(EntityType::House1), nullptr);
}

TEST(RoadDatabaseTest, ASecondTableRemovesItselfAndTheFirstStaysInCharge) {
    platform::Engine engine;
    RoadDatabase* first = CreateDatabase({{"Straight", EntityType::RoadStraight}});
    // Opened after the first table, so the warning can only come from the second.
    platform::LogCapture log;
    RoadDatabase* second = CreateDatabase({});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "attempted to create more than one RoadDatabase instance"));
    EXPECT_EQ(RoadDatabase::Instance, first);
    // Gives the removal of the second table a frame to happen; it must not clear the instance that
    // belongs to the first.
    engine.RunFrame();
    EXPECT_EQ(RoadDatabase::Instance, first);
    (void)second;
    platform::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(RoadDatabase::Instance, nullptr);
}

} // namespace
