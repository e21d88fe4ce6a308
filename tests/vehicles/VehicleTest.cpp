/*
 * Checks the vehicle itself: which behaviours each drive type attaches, how calls are passed to
 * them, and how a vehicle is saved and restored. The journals of the fixture stand in for the
 * behaviours, and an entry such as "4:Message6" gives the kind's number, then the call and the
 * message's number. Hooks change or despawn the vehicle in the middle of a call to test re-entry.
 * The saving tests go through VehicleRecord, and log captures show which bad input is reported.
 */
#include "VehicleFixture.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "vehicles/VehicleRecord.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

using DriveType = Vehicle::DriveType;
using Kind = VehicleComponentKind;

class VehicleTest : public VehicleFixture {};

TEST_F(VehicleTest, EachDriveTypeAttachesItsBehavioursInOrder) {
    struct Row {
        DriveType Type;
        std::vector<Kind> Kinds;
        const char* Name;
    };
    // One vehicle is spawned per row and none is despawned, so the IDs in the names follow the row
    // order; moving a row means renumbering the names. The value 9, cast to a drive type, must
    // give a vehicle without behaviours.
    const std::vector<Row> rows = {
        {DriveType::Commute, {Kind::Commute}, "ID0 Citizen0_1"},
        {DriveType::Highway, {Kind::Highway}, "ID1 Citizen0_1"},
        {DriveType::QueueCommute, {Kind::Collect, Kind::Queue}, "ID2 Citizen0_1 (in queue)"},
        {DriveType::AutoDelivery, {Kind::Collect, Kind::Delivery}, "ID3 Citizen0_1"},
        {DriveType::RewardDelivery, {Kind::Collect, Kind::Delivery}, "ID4 Citizen0_1"},
        {DriveType::LeaveCity, {Kind::LeaveCity}, "ID5 Citizen0_1 (leaving)"},
        {DriveType::AdWatchDelivery, {Kind::Collect, Kind::AdWatch}, "ID6 Citizen0_1"},
        {static_cast<DriveType>(9), {}, "ID7 Citizen0_1"},
    };
    for (const Row& row : rows) {
        Vehicle* vehicle = Vehicle::Spawn(EntityType::Citizen0_1, row.Type);
        ASSERT_EQ(vehicle->Components.size(), row.Kinds.size()) << row.Name;
        for (size_t i = 0; i < row.Kinds.size(); ++i) {
            // The cast holds because the fixture registers a journal for every kind used in the
            // table.
            EXPECT_EQ(static_cast<JournalBehaviour*>(vehicle->Components[i])->Kind, row.Kinds[i]) << row.Name;
            EXPECT_EQ(vehicle->GetComponentOfKind(row.Kinds[i]), vehicle->Components[i]) << row.Name;
        }
        EXPECT_EQ(vehicle->GetGameObject()->GetName(), row.Name);
    }
}

TEST_F(VehicleTest, MessagesReachTheCollectBehaviourFirstAndSettingTheSameTypeRebuilds) {
    Vehicle* truck = Vehicle::Spawn(EntityType::DeliveryTruckReward1, DriveType::RewardDelivery);
    // Drops the Init entries left by the spawn, so that the list holds only the messages.
    Journal().clear();
    truck->OnCollect();
    truck->SendMessage(VehicleMessage::LeaveCity);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"0:Message0", "4:Message0", "0:Message6", "4:Message6"}));
    VehicleComponent* oldCollect = truck->CollectComp();
    Journal().clear();
    // Setting the type the truck already has still replaces both behaviours, hence the new Init
    // entries and the new pointer. The old component can be read below only because no frame has
    // run since.
    truck->SetDriveType(DriveType::RewardDelivery);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"0:Init", "4:Init"}));
    EXPECT_NE(truck->CollectComp(), oldCollect);
    EXPECT_TRUE(oldCollect->IsDestroying()) << "the old component goes at the end of the frame";
}

TEST_F(VehicleTest, ABehaviourThatChangesTheDriveTypeMidBroadcastEndsThatBroadcastSafely) {
    Vehicle* queued = Vehicle::Spawn(EntityType::Citizen0_1, DriveType::QueueCommute);
    JournalBehaviour::Hook = [](Vehicle& vehicle, const std::string& entry) {
        // The collect behaviour is first in line, so its entry comes first. The hook then swaps
        // the drive type inside that call, and the new commute behaviour's Init is recorded before
        // the broadcast returns to find the queue behaviour gone.
        if (entry == "0:Message7") {
            vehicle.SetDriveType(DriveType::Commute);
        }
    };
    Journal().clear();
    queued->SendMessage(VehicleMessage::EnterCity);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"0:Message7", "1:Init"}))
        << "the queue behaviour, replaced during the broadcast, gets nothing more";
    JournalBehaviour::Hook = {};
    Journal().clear();
    // The next frame ticks the commute behaviour alone, which shows that neither of the replaced
    // behaviours is still attached.
    Engine().RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"1:Tick"}));
    ASSERT_EQ(queued->Components.size(), 1u);
    EXPECT_EQ(queued->CommuteComp(), queued->Components[0]);
}

TEST_F(VehicleTest, ABehaviourThatDespawnsItsVehicleInTickStopsTheRestOfTheFrame) {
    Vehicle* truck = Vehicle::Spawn(EntityType::DeliveryTruckAuto, DriveType::AutoDelivery);
    JournalBehaviour::Hook = [](Vehicle& vehicle, const std::string& entry) {
        if (entry == "0:Tick") {
            vehicle.Despawn();
        }
    };
    // After the frame the raw pointer can no longer be used, so the end of the vehicle is observed
    // through a Ref, which then reads null.
    platform::Ref<Vehicle> ref(truck);
    Journal().clear();
    Engine().RunFrame();
    // Despawn sends message 10 to both behaviours from within the first tick. There is no
    // "4:Tick", because the delivery behaviour is not ticked after that.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"0:Tick", "0:Message10", "4:Message10"}));
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(map->GetVehicleCount(), 0);
}

TEST_F(VehicleTest, ASnapshotRoundTripsThroughJson) {
    Vehicle* citizen = Vehicle::Spawn(EntityType::Citizen1_3, DriveType::Commute);
    citizen->m_buildSpawnIdWork = 11;
    citizen->m_buildSpawnIdRest = 12;
    citizen->m_buildSpawnIdPlay = -1;
    citizen->HappinessLevel = 0.6f;
    // Its buildings are not on the map: no active building, warning at 60 s, leaving at 90 s.
    citizen->m_lastActiveCount = 0;
    citizen->LikesRevealed = true;
    // The warning time of 60 s plus 1 gives a timer of 61. The snapshot stores what is left of the
    // 90 s, which is 29, and loading turns it back into 90 - 29 = 61.
    citizen->m_unHappyTimer = citizen->m_targetWarningTimes[0] + 1.0f;
    const std::string text = platform::ToJsonText(citizen->TakeSnapshot());
    EXPECT_NE(text.find("\"SpawnId\""), std::string::npos);
    const std::optional<VehicleRecord> read = platform::FromJsonText<VehicleRecord>(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->EntityType, "Citizen1_3");
    EXPECT_EQ(read->DriveType, "Commute");
    EXPECT_EQ(read->BuildingSpawnIdWork, 11);
    EXPECT_EQ(read->BuildingSpawnIdRest, 12);
    EXPECT_FLOAT_EQ(read->Happiness, 0.6f);
    EXPECT_FLOAT_EQ(read->TimeUntilLeave, 90.0f - 61.0f);
    EXPECT_EQ(read->LastActiveCount, 0);
    EXPECT_TRUE(read->LikesRevealed);
    citizen->Despawn();
    // Lets the original go before its copy is spawned under the same spawn ID.
    Engine().RunFrame();
    Vehicle* back = Vehicle::Spawn(*read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_spawnId, read->SpawnId);
    EXPECT_EQ(back->m_entityType, EntityType::Citizen1_3);
    EXPECT_FLOAT_EQ(back->m_unHappyTimer, 61.0f);
}

TEST_F(VehicleTest, TimeUntilLeaveDecidesHowASavedCitizenComesBack) {
    struct Row {
        float TimeUntilLeave;
        bool Spawned;
        float UnhappyTimer;
    };
    // Leave times by active count: 90, 120, 150, 180; the record says one active building. One already
    // due to leave comes back past its leave time, to leave the city the normal way.
    for (const Row& row : std::vector<Row>{
             {-1.0f, true, 0.0f}, {0.0f, true, 0.0f}, {12.0f, true, 108.0f}, {-0.5f, true, 120.5f}}) {
        VehicleRecord record;
        record.SpawnId = 40;
        record.EntityType = "Citizen0_4";
        record.DriveType = "Commute";
        record.LastActiveCount = 1;
        record.TimeUntilLeave = row.TimeUntilLeave;
        platform::LogCapture log;
        Vehicle* vehicle = Vehicle::Spawn(record);
        EXPECT_EQ(vehicle != nullptr, row.Spawned) << row.TimeUntilLeave;
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u) << row.TimeUntilLeave;
        if (vehicle != nullptr) {
            EXPECT_FLOAT_EQ(vehicle->m_unHappyTimer, row.UnhappyTimer) << row.TimeUntilLeave;
            vehicle->Despawn();
            // Each row reuses spawn ID 40, so the previous vehicle has to be gone before the next
            // one is spawned.
            Engine().RunFrame();
        }
    }
}

// An unknown type gives a null result and one log line naming the ID and type, and the map's count
// shows that no vehicle was left behind.
TEST_F(VehicleTest, ASavedVehicleOfAnUnknownTypeIsSkippedWithAnError) {
    VehicleRecord record;
    record.SpawnId = 5;
    record.EntityType = "Spaceship";
    record.DriveType = "Commute";
    platform::LogCapture log;
    EXPECT_EQ(Vehicle::Spawn(record), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "not spawning vehicle [5-Spaceship] because type is no longer valid"));
    EXPECT_EQ(map->GetVehicleCount(), 0);
}

TEST_F(VehicleTest, ABadDriveTypeNameIsLoggedAndReadAsHighway) {
    platform::LogCapture log;
    // The fallback is an ordinary drive type, so a caller can't tell it from a valid "Highway" by
    // the result; only the log shows the bad name.
    EXPECT_EQ(Vehicle::GetDriveType("Teleport"), DriveType::Highway);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "bad DriveType: Teleport"));
    EXPECT_EQ(Vehicle::GetDriveType("QueueCommute"), DriveType::QueueCommute);
}

} // namespace
} // namespace vehicle_test
