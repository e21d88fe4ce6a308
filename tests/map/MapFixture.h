/*
 * Sets up a headless engine with a building table and one map for the map tests. SetUp creates the
 * database first and the map second, and checks that this map is the registered instance. Helpers
 * then put buildings, roads and vehicles on tiles, with Place taking the same route as a restored
 * save. CreateMap is separate from SetUp so that a test can destroy the default map and build one
 * with other settings.
 */
#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingDatabase.h"
#include "core/EntityType.h"
#include "map/Map.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/text/EnumNames.h"
#include "vehicles/Vehicle.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace map_test {

// Footprints and roles of the building types the map tests place.
struct BuildingTypeRow {
    EntityType Type;
    WRPType Role;
    int SizeX;
    int SizeY;
    // Left at None by the rows that are not workplaces.
    ResourceType Resource = ResourceType::None;
};

inline const std::vector<BuildingTypeRow> kTypes = {
    {EntityType::House1, WRPType::Rest, 2, 3},
    {EntityType::House2, WRPType::Rest, 1, 1},
    {EntityType::WorkplacePower1, WRPType::Work, 2, 2, ResourceType::Power},
    {EntityType::WorkplaceFood1, WRPType::Work, 1, 1, ResourceType::Food},
    {EntityType::WorkplacePower2, WRPType::Work, 1, 1, ResourceType::Power},
    {EntityType::Recreation1, WRPType::Play, 2, 2},
    {EntityType::Decoration1, WRPType::None, 1, 1},
    {EntityType::FarmA, WRPType::None, 3, 3},
    {EntityType::AutoDeliveryParkingPlusLand, WRPType::None, 2, 2},
    {EntityType::RewardDeliveryParking, WRPType::None, 2, 1},
};

// A headless engine with a building table and a map, as the main scene holds them.
class MapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        CreateDatabase();
        map = CreateMap();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // map that was refused.
        ASSERT_EQ(Map::Instance, map);
    }

    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    void CreateDatabase() {
        platform::ConstructionScope scope;
        platform::GameObject* root = platform::GameObject::Create("BuildingDatabase");
        for (const BuildingTypeRow& row : kTypes) {
            auto* data = platform::GameObject::Create(platform::EnumToString(row.Type), root->GetTransform())
                             ->AddComponent<BuildingData>();
            data->m_entityType = row.Type;
            data->m_WRPType = row.Role;
            data->m_tileSizeX = row.SizeX;
            data->m_tileSizeY = row.SizeY;
            data->m_resourceType = row.Resource;
            data->m_title = platform::EnumToString(row.Type);
            platform::GameObject::Create("Level1", data->GetTransform())->AddComponent<BuildingLevel>();
        }
        // Added after the entries and their levels, which it finds complete under its root.
        database = root->AddComponent<BuildingDatabase>();
    }

    // Editor fields are set before the map's creation callback runs.
    static Map* CreateMap(const std::function<void(Map&)>& configure = {}) {
        platform::ConstructionScope scope;
        Map* created = platform::GameObject::Create("Map")->AddComponent<Map>();
        // An empty std::function tests false; calling it would throw, so the default argument
        // skips this step.
        if (configure) {
            configure(*created);
        }
        return created;
    }

    // A building landed at the tile through the restore path; null when it does not fit.
    Building* Place(EntityType type, Vector2i tile, int heading = 0) {
        // The spawn id is taken from the map for each call, so buildings placed in one test do not
        // share an id.
        Building::Snapshot record;
        record.SpawnId = map->GetNextSpawnId();
        record.EntityType = platform::EnumToString(type);
        record.TilePos = tile;
        record.Heading = heading;
        Building* building = Building::Spawn(record);
        return building != nullptr && building->Landed() ? building : nullptr;
    }

    // Roads on every tile of a straight run, both ends included.
    std::vector<Road*> RoadLine(Vector2i from, Vector2i to) {
        std::vector<Road*> roads;
        // The sign of the distance on each axis: from (3, 5) to (3, 2) the step is (0, -1). The
        // run must be straight or exactly diagonal. From (0, 0) to (2, 1) the step would be (1,
        // 1), which passes the end tile, and the loop would not stop there.
        const Vector2i step{(to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y)};
        for (Vector2i tile = from;; tile += step) {
            roads.push_back(Road::Spawn(tile));
            // Tested after the spawn, so the end tile gets its road and a run with equal ends
            // gives one road.
            if (tile == to) {
                break;
            }
        }
        return roads;
    }

    Vehicle* SpawnVehicle(Vector2i tile, Vehicle::DriveType driveType = Vehicle::DriveType::Commute,
                          EntityType type = EntityType::Citizen0_1) {
        Vehicle* vehicle = Vehicle::Spawn(type, driveType);
        // The vehicle is spawned without a position and put on its tile afterwards.
        vehicle->SetTilePos(tile);
        return vehicle;
    }

    platform::Engine engine;
    BuildingDatabase* database = nullptr;
    Map* map = nullptr;
};

} // namespace map_test
