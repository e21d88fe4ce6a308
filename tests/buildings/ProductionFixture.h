#pragma once

#include "BuildingFixture.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingLevel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "progression/Currency.h"
#include "vehicles/Vehicle.h"

#include <string>

namespace building_test {

// Buildings on the test map stepped frame by frame with a frame time of our choosing (no frames run, so
// nothing else moves), a wallet, and an attraction type. The house House1 has two bays.
class ProductionFixture : public BuildingFixture {
protected:
    static constexpr float kStep = 0.125f;
    static constexpr Vector2i kTile{50, 50};

    void SetUp() override {
        BuildingFixture::SetUp();
        AddType(EntityType::Attraction1, WRPType::None, 2, 2, ResourceType::Attraction);
        wallet = platform::GameObject::Create("Currency")->AddComponent<Currency>();
        wallet->SetCoins(0, true);
    }

    // A new type with one level; the database is refreshed so it is found.
    BuildingData* AddType(EntityType type, WRPType role, int sizeX, int sizeY, ResourceType resource) {
        auto* data = platform::GameObject::Create(platform::EnumToString(type), database->GetTransform())
                         ->AddComponent<BuildingData>();
        data->m_entityType = type;
        data->m_WRPType = role;
        data->m_tileSizeX = sizeX;
        data->m_tileSizeY = sizeY;
        data->m_resourceType = resource;
        data->m_title = platform::EnumToString(type);
        platform::GameObject::Create("Level1", data->GetTransform())->AddComponent<BuildingLevel>();
        database->Refresh();
        return data;
    }

    // Another level of a type, a copy of its level 1 unless changed.
    BuildingLevel& AddLevel(EntityType type, int level) {
        BuildingData* data = database->GetBuildingData(type);
        auto* record = platform::GameObject::Create("Level" + std::to_string(level), data->GetTransform())
                           ->AddComponent<BuildingLevel>();
        const BuildingLevel& first = Level(type);
        record->m_carParks = first.m_carParks;
        record->m_coinSupply = first.m_coinSupply;
        record->m_resourceSupply = first.m_resourceSupply;
        record->m_resourceDemand = first.m_resourceDemand;
        database->Refresh();
        return *record;
    }

    // A house whose two bays hold a citizen each.
    Building* FullHouse() {
        Building* house = Place(EntityType::House1, kTile);
        house->m_carParks.AssignVehicle(SpawnVehicle(kTile));
        house->m_carParks.AssignVehicle(SpawnVehicle(kTile));
        return house;
    }

    // One per-frame step of the building at the fixture's frame time.
    void Step(Building& building, int count = 1) {
        engine.TimeState().DeltaTime = kStep;
        for (int i = 0; i < count; ++i) {
            engine.TimeState().ScaledTime += kStep;
            BuildingTestAccess::Update(building);
        }
    }

    Currency* wallet = nullptr;
};

} // namespace building_test
