#pragma once

#include "VehicleFixture.h"
#include "buildings/Building.h"
#include "buildings/ParkingBay.h"
#include "core/Session.h"
#include "map/Road.h"
#include "map/RoadLine.h"
#include "map/RoadLineSegment.h"
#include "platform/math/Random.h"
#include "vehicles/AdWatchComponent.h"
#include "vehicles/CitizenMoodPort.h"
#include "vehicles/CommuteComponent.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/CommuteRoutes.h"
#include "vehicles/LeaveCityComponent.h"

#include <string>
#include <vector>

namespace vehicle_test {

// Records what the citizens ask of the view; the leaving alert comes up when the test says so.
class FakeCitizenMoods : public CitizenMoodPort {
public:
    FakeCitizenMoods() { Instance = this; }
    ~FakeCitizenMoods() { Instance = nullptr; }
    FakeCitizenMoods(const FakeCitizenMoods&) = delete;
    FakeCitizenMoods& operator=(const FakeCitizenMoods&) = delete;

    void RegisterLeavingAlert(Vehicle& vehicle, float delay) override {
        Calls.push_back("register " + std::to_string(vehicle.m_spawnId) + " " + std::to_string(int(delay)));
        Pending.push_back(&vehicle);
    }
    void RemoveLeavingAlert(Vehicle& vehicle) override {
        Calls.push_back("remove " + std::to_string(vehicle.m_spawnId));
        std::erase(Pending, &vehicle);
    }
    void ShowLeaving(Vehicle& vehicle) override {
        Calls.push_back("show " + std::to_string(vehicle.m_spawnId));
    }
    void RemoveLeaving(Vehicle& vehicle) override {
        Calls.push_back("hide " + std::to_string(vehicle.m_spawnId));
    }
    void ShowLikeDiscovered(Vehicle& vehicle) override {
        Calls.push_back("like " + std::to_string(vehicle.m_spawnId));
    }
    // The scheduler fires every pending alert.
    void FireAlerts() {
        const std::vector<Vehicle*> due = Pending;
        Pending.clear();
        for (Vehicle* vehicle : due) {
            vehicle->LeaveCallback();
        }
    }

    std::vector<std::string> Calls;
    std::vector<Vehicle*> Pending;
};

// A small city beside the gate: a road from the gate down to a street running east-west, with the real
// commute, leave-city and advert-watch behaviours and the commute manager.
class CommuteFixture : public VehicleFixture {
protected:
    static constexpr int kStreetY = 76;

    void SetUp() override {
        VehicleFixture::SetUp();
        MakeWorkplacesUsePower();
        platform::Random::InitState(7);
        VehicleComponentFactory::Register(VehicleComponentKind::Commute, &CommuteComponent::AddTo);
        VehicleComponentFactory::Register(VehicleComponentKind::LeaveCity, &LeaveCityComponent::AddTo);
        VehicleComponentFactory::Register(VehicleComponentKind::AdWatch, &AdWatchComponent::AddTo);
        {
            platform::ConstructionScope scope;
            manager = platform::GameObject::Create("CommuteManager")->AddComponent<CommuteManager>();
        }
        // Inside a city: neither the title screen nor the intro (the running session's flags, put back
        // after).
        m_savedSession = Session::Current();
        Session::Current() = Session(false, false, GameSlot::User1, GameSlot::User1, false);
        Engine().RunFrame();
    }

    void TearDown() override {
        Session::Current() = m_savedSession;
        VehicleFixture::TearDown();
    }

    // The map tests' table again, but the food workplace consumes power, so that power can cut it off.
    void MakeWorkplacesUsePower() {
        platform::DestroyImmediate(database->GetGameObject());
        platform::ConstructionScope scope;
        platform::GameObject* root = platform::GameObject::Create("BuildingDatabase");
        for (const map_test::BuildingTypeRow& row : map_test::kTypes) {
            auto* data = platform::GameObject::Create(platform::EnumToString(row.Type), root->GetTransform())
                             ->AddComponent<BuildingData>();
            data->m_entityType = row.Type;
            data->m_WRPType = row.Role;
            data->m_tileSizeX = row.SizeX;
            data->m_tileSizeY = row.SizeY;
            data->m_resourceType = row.Resource;
            data->m_title = platform::EnumToString(row.Type);
            auto* level =
                platform::GameObject::Create("Level1", data->GetTransform())->AddComponent<BuildingLevel>();
            if (row.Type == EntityType::WorkplaceFood1) {
                level->m_resourceDemand.m_powerRequirement = 1;
            }
        }
        database = root->AddComponent<BuildingDatabase>();
    }

    // The street and the road up to the gate, all connected to the city.
    void LayStreet(int fromX = 58, int toX = 72) {
        const Vector2i gate = map->GateTilePos();
        RoadLine({gate.x, kStreetY + 1}, {gate.x, gate.y});
        RoadLine({fromX, kStreetY}, {toX, kStreetY});
        map->RefreshRoadModelsAndConnections();
    }

    // A one-tile building just south of the street with one bay onto it, connected and landed.
    Building* PlaceWithBay(EntityType type, int x, int heading = 0) {
        Building* building = Place(type, {x, kStreetY - 1}, heading);
        if (building != nullptr) {
            building->m_carParks.SetBayCount(1);
            building->IsConnectedToCity = true;
        }
        return building;
    }

    CommuteComponent* Commute(Vehicle* vehicle) {
        return static_cast<CommuteComponent*>(vehicle->CommuteComp());
    }

    // Stands the car on the last tile of a short route along the street toward +x, ending at x.
    void StandOnStreet(Vehicle* vehicle, int x) {
        std::vector<TileData> records;
        for (int tx = x - 2; tx <= x; ++tx) {
            records.push_back({{tx, kStreetY},
                               RoadLineSegment::GetInPoint({1, 0}),
                               RoadLineSegment::GetOutPoint({1, 0}),
                               false});
        }
        vehicle->SetRoadLine(RoadLine::Create(records));
        vehicle->m_distanceAlongLine = vehicle->GetRoadLine()->TotalDistance() - 0.5f;
        vehicle->SetTransform(*vehicle->GetRoadLine(), vehicle->m_distanceAlongLine);
    }

    // Stands the car in its bay of the building, parked there.
    void ParkAt(Vehicle* vehicle, Building* building) {
        const ParkingBay* bay = building->GetParkingBay(vehicle);
        ASSERT_NE(bay, nullptr);
        std::vector<TileData> records{
            {bay->RoadTilePos(), RoadLineSegment::GetInPoint({1, 0}), bay->RoadEdgePointToDriveway(), false},
            CommuteRoutes::DrivewayIn(*bay)};
        vehicle->SetRoadLine(RoadLine::Create(records));
        ASSERT_NE(vehicle->GetRoadLine(), nullptr);
        vehicle->m_distanceAlongLine = vehicle->GetRoadLine()->TotalDistance();
        vehicle->SetTransform(*vehicle->GetRoadLine(), vehicle->m_distanceAlongLine);
        vehicle->SetParkedAtBuilding(building);
    }

    CommuteManager* manager = nullptr;

private:
    Session m_savedSession;
};

} // namespace vehicle_test
