/*
 * Runs a citizen car through a booted game scenario, from spawning to parking at a house, and
 * checks that the house then fills its coin store. DriveToBay replaces the commute behaviour:
 * StartPath leads to a GeneratePath message, the message builds a route into the assigned bay, and
 * Tick parks the car once the route is used up. The bay must be assigned before the path is
 * started, because the route is derived from it.
 */
#include "buildings/Building.h"
#include "buildings/BuildingLevel.h"
#include "buildings/ParkingBay.h"
#include "map/Map.h"
#include "map/RoadLine.h"
#include "map/RoadLineSegment.h"
#include "map/TileData.h"
#include "services/GameTime.h"
#include "support/PlaceHouse.h"
#include "support/Scenario.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleModel.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using scenario::PlaceHouse;
using scenario::Scenario;

constexpr Vector2i kHouseTile{64, 81};

// Stands in for the commute behaviour: a route along the road beside the house's bay and into its
// driveway, parking on arrival.
class DriveToBay : public VehicleComponent {
public:
    void Init(Vehicle* baseVehicle) override { m_vehicle = baseVehicle; }
    void Tick() override {
        RoadLine* line = m_vehicle->GetRoadLine();
        // The line is null until a path has been generated. Clearing IsDriving on arrival keeps
        // this branch from parking the car again on the next tick.
        if (m_vehicle->IsDriving && line != nullptr &&
            m_vehicle->m_distanceAlongLine >= line->TotalDistance()) {
            m_vehicle->IsDriving = false;
            m_vehicle->SetParkedAtBuilding(Map::Instance->GetBuilding(kHouseTile));
        }
    }
    void Message(VehicleMessage msg, const std::any& data) override {
        (void)data;
        if (msg == VehicleMessage::GeneratePath) {
            GeneratePath();
        }
    }
    float GetSpeedScale() override { return m_vehicle->CornerSpeedScale(); }

private:
    void GeneratePath() {
        const Building* house = Map::Instance->GetBuilding(kHouseTile);
        const ParkingBay* bay = house != nullptr ? house->GetParkingBay(m_vehicle) : nullptr;
        // Without a house or an assigned bay the car gets no route, and the IsDriving check in the
        // test fails.
        if (bay == nullptr) {
            return;
        }
        const Vector2i toDriveway = bay->DrivewayTilePos() - bay->RoadTilePos();
        // Swapping the components of a one-tile step along an axis gives a step at right angles to
        // it: a driveway at (0, 1) from the road tile gives (1, 0), so the car comes along the
        // road and not head-on.
        const Vector2i along{toDriveway.y, toDriveway.x};
        const Vector2i start = bay->RoadTilePos() - along - along;
        std::vector<TileData> tiles;
        // Adds the two straight tiles before the bay. With a road tile at (64, 80) and a step of
        // (1, 0) these are (62, 80) and (63, 80); the road tile itself is left out because its
        // exit point differs.
        for (Vector2i tile = start; !(tile == bay->RoadTilePos()); tile += along) {
            tiles.push_back(
                {tile, RoadLineSegment::GetInPoint(along), RoadLineSegment::GetOutPoint(along), false});
        }
        // The turn: the car enters this tile straight along the road but leaves by the edge facing
        // the driveway. The driveway tile then runs from its outer to its inner edge, and the
        // route has four tiles in all.
        tiles.push_back(
            {bay->RoadTilePos(), RoadLineSegment::GetInPoint(along), bay->RoadEdgePointToDriveway(), false});
        tiles.push_back({bay->DrivewayTilePos(), bay->DrivewayTileOuterEdgePoint(),
                         bay->DrivewayTileInnerEdgePoint(), true});
        m_vehicle->SetRoadLine(RoadLine::Create(tiles));
    }

    Vehicle* m_vehicle = nullptr;
};

VehicleComponent* AddDriveToBay(platform::GameObject& object) {
    return object.AddComponent<DriveToBay>();
}

TEST(VehicleParksAtHouseTest, ARealCitizenCarDrivesIntoTheHousesBayAndTheHouseFillsItsStore) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    Building* house = PlaceHouse(scenario, kHouseTile);
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(house->IsUnoccupied());
    VehicleComponentFactory::Register(VehicleComponentKind::Commute, &AddDriveToBay);

    Vehicle* citizen = nullptr;
    scenario.RunFrameCalling([&] {
        citizen = Vehicle::Spawn(EntityType::Citizen1_2, Vehicle::DriveType::Commute);
        // A failed ASSERT here leaves only the lambda, so StartPath is skipped and the test goes
        // on to the checks below.
        ASSERT_GE(house->m_carParks.AssignVehicle(citizen), 0);
        citizen->StartPath(WRPType::Rest);
    });
    // The registration is static and would reach later tests. It is removed before the next ASSERT
    // can end this one; the component already attached to the car keeps working.
    VehicleComponentFactory::Register(VehicleComponentKind::Commute, nullptr);
    ASSERT_NE(citizen->GetVehicleData(), nullptr) << "a real car type with its data and model";
    EXPECT_GT(citizen->ExtentsZ().y, 0.2f);
    ASSERT_TRUE(citizen->IsDriving);
    ASSERT_TRUE(scenario.RunUntil([&] { return citizen->ParkedAtBuilding() == house; }, 600));
    EXPECT_EQ(house->m_carParks.NumVehiclesParkedNow(), 1);
    EXPECT_EQ(citizen->TilePos(), house->GetParkingBay(citizen)->DrivewayTilePos());

    const int capacity = house->m_buildingLevel->m_coinSupply.m_productionCapacity;
    // Production is counted in game time, so the clock is moved on by a minute before waiting for
    // the coins to become collectable.
    scenario.RunFrameCalling([] { GameTime::Instance->Add_1_Min(); });
    ASSERT_TRUE(
        scenario.RunUntil([&] { return house->ActiveCollect() == Building::CollectType::Coins; }, 120));
    EXPECT_FLOAT_EQ(house->m_coinProduction, static_cast<float>(capacity));
}

} // namespace
