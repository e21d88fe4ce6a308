/*
 * Checks that commute settings read from JSON reach the manager and the vehicles, and that bad
 * values leave the defaults in place. The first test reads the real table and holds it to its
 * rules; the second parses small faulty texts and looks for the logged error. In both, the log
 * capture starts before the reading so that it sees the messages, and the table is then applied to
 * freshly made objects.
 */
#include "content/vehicles/CommuteTable.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/Vehicle.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(CommuteTableTest, TheShippedTableReadsCleanAndTunesTheManagerAndTheVehicles) {
    platform::Engine engine;
    platform::LogCapture log;
    const CommuteTable table = CommuteTable::Read(CommuteTable::TablePath());
    platform::ConstructionScope scope;
    auto* manager = platform::GameObject::Create("CommuteManager")->AddComponent<CommuteManager>();
    auto* vehicle = platform::GameObject::Create("Vehicle")->AddComponent<Vehicle>();
    table.ApplyTo(*manager);
    table.ApplyTo(*vehicle);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    EXPECT_FALSE(manager->m_commuteCycle.empty());
    for (size_t count = 0; count < 4; ++count) {
        // Each leave time lies at least 10 after its warning time.
        EXPECT_GE(vehicle->m_targetLeaveTimes[count] - vehicle->m_targetWarningTimes[count], 10.0f);
        if (count > 0) {
            // Equal neighbours are allowed; only a fall is wrong. Index 0 has nothing before it to
            // compare with.
            EXPECT_GE(vehicle->m_happinessTargets[count], vehicle->m_happinessTargets[count - 1]);
        }
    }
}

TEST(CommuteTableTest, UnworkableValuesAreLoggedAndTheDefaultsKept) {
    struct Row {
        const char* Json;
        const char* Error;
    };
    // Lists are refused whole: "Work" is not kept from a cycle that also names "Sleep". In the
    // late-warning row the gaps are 10, 5, 10 and 10, so only entry 1, counted from 0, is
    // reported.
    const std::vector<Row> rows = {
        {R"({"Cycle": []})", "commute table: Cycle is empty; keeping the default"},
        {R"({"Cycle": ["Work", "Sleep"]})",
         "commute table: Cycle names \"Sleep\", not Work, Rest or Play; keeping the default"},
        {R"({"HappinessTargets": [0, 0.5, 1], "WarningTimes": [1, 2, 3, 4], "LeaveTimes": [20, 20, 20, 20]})",
         "commute table: HappinessTargets needs 4 entries (has 3); keeping the default"},
        {R"({"HappinessTargets": [0, 0.5, 0.4, 1], "WarningTimes": [1, 2, 3, 4], "LeaveTimes": [20, 20, 20, 20]})",
         "commute table: HappinessTargets must not fall as the building count rises; keeping the default"},
        {R"({"HappinessTargets": [0, 0.3, 0.6, 1], "WarningTimes": [60, 90, 120, 150], "LeaveTimes": [70, 95, 130, 160]})",
         "commute table: LeaveTimes entry 1 must be at least the leave buffer after its warning time; "
         "keeping the default"},
        {R"({"SecondsBetweenCommutes": 0})",
         "commute table: SecondsBetweenCommutes must be above 0; keeping the default"},
    };
    for (const Row& row : rows) {
        // A new engine and log per row, so an earlier row's message cannot satisfy a later one.
        platform::Engine engine;
        platform::LogCapture log;
        // The errors are expected, so they are kept off the console; the capture still receives
        // them.
        platform::Log::SetConsoleEnabled(false);
        const CommuteTable table = CommuteTable::Parse(row.Json, "test");
        platform::ConstructionScope scope;
        auto* manager = platform::GameObject::Create("CommuteManager")->AddComponent<CommuteManager>();
        auto* vehicle = platform::GameObject::Create("Vehicle")->AddComponent<Vehicle>();
        table.ApplyTo(*manager);
        table.ApplyTo(*vehicle);
        platform::Log::SetConsoleEnabled(true);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, row.Error)) << row.Json;
        EXPECT_EQ(manager->m_commuteCycle,
                  (std::vector<WRPType>{WRPType::Work, WRPType::Play, WRPType::Rest}))
            << row.Json;
        EXPECT_EQ(manager->m_secondsBetweenCommutes, 15) << row.Json;
        // The happiness, warning and leave lists stand or fall together: the rows with faulty
        // targets give a workable warning time of 2 here, yet the default 90 must remain.
        EXPECT_FLOAT_EQ(vehicle->m_targetWarningTimes[1], 90.0f) << row.Json;
        EXPECT_FLOAT_EQ(vehicle->m_targetLeaveTimes[1], 120.0f) << row.Json;
        EXPECT_FLOAT_EQ(vehicle->m_happinessTargets[2], 0.6f) << row.Json;
    }
}

} // namespace
