#include "vehicles/Vehicle.h"

#include "buildings/Building.h"
#include "core/Entity.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenThoughtsPort.h"
#include "vehicles/VehicleDatabase.h"

#include <algorithm>
#include <cassert>
#include <string>

Vehicle* Vehicle::Spawn(EntityType entityType, DriveType driveType) {
    Map* map = Map::Instance;
    assert(map != nullptr && "vehicles need a map");
    Vehicle* vehicle = map->CreateVehicle(driveType);
    vehicle->m_spawnId = map->GetNextSpawnId();
    vehicle->Init(entityType, driveType);
    return vehicle;
}

Vehicle* Vehicle::Spawn(const Snapshot& data) {
    // -1 means the citizen was never warned; any other negative time means it was already due to leave.
    if (data.TimeUntilLeave < 0.0f && data.TimeUntilLeave != -1.0f) {
        return nullptr;
    }
    Map* map = Map::Instance;
    assert(map != nullptr && "vehicles need a map");
    const EntityType entityType = Entity::GetEntityType(data.EntityType);
    const DriveType driveType = GetDriveType(data.DriveType);
    Vehicle* vehicle = map->CreateVehicle(driveType);
    vehicle->m_spawnId = data.SpawnId;
    vehicle->m_buildSpawnIdWork = data.BuildingSpawnIdWork;
    vehicle->m_buildSpawnIdRest = data.BuildingSpawnIdRest;
    vehicle->m_buildSpawnIdPlay = data.BuildingSpawnIdPlay;
    vehicle->m_lastActiveCount = data.LastActiveCount;
    vehicle->Init(entityType, driveType);
    vehicle->HappinessLevel = std::max(data.Happiness, vehicle->HappinessLevel);
    vehicle->LikesRevealed = data.LikesRevealed;
    return vehicle;
}

Vehicle::DriveType Vehicle::GetDriveType(std::string_view text) {
    if (std::optional<DriveType> parsed = platform::EnumParse<DriveType>(text)) {
        return *parsed;
    }
    platform::Log::Error("bad DriveType: " + std::string(text));
    return DriveType::Highway;
}

void Vehicle::Init(EntityType entityType, DriveType driveType) {
    m_entityType = entityType;
    m_driveType = driveType;
    Map::Instance->RegisterVehicle(this);
    SetDriveType(driveType);
}

void Vehicle::SetDriveType(DriveType driveType) {
    for (VehicleComponent* component : Components) {
        platform::DestroyImmediate(component);
    }
    Components.clear();
    m_driveType = driveType;
    const char* pattern = "ID{0} {1}";
    if (driveType == DriveType::LeaveCity) {
        pattern = "ID{0} {1} (leaving)";
    } else if (driveType == DriveType::QueueCommute) {
        pattern = "ID{0} {1} (in queue)";
    }
    GetGameObject()->SetName(platform::Format(pattern, m_spawnId, m_entityType));
}

void Vehicle::Despawn() {
    if (GetGameObject()->IsDestroying()) {
        return;
    }
    StopAllRoutines();
    ComponentAction([](VehicleComponent& component) { component.Message(VehicleMessage::OnDespawn, {}); });
    SetTilePos(Invalid::TilePos);
    if (m_entityType != EntityType::None) {
        Map::Instance->DeregisterVehicle(this);
    }
    platform::Destroy(GetGameObject());
}

Vehicle::Snapshot Vehicle::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.SpawnId = m_spawnId;
    snapshot.EntityType = platform::EnumToString(m_entityType);
    snapshot.DriveType = platform::EnumToString(m_driveType);
    snapshot.BuildingSpawnIdWork = m_buildSpawnIdWork;
    snapshot.BuildingSpawnIdRest = m_buildSpawnIdRest;
    snapshot.BuildingSpawnIdPlay = m_buildSpawnIdPlay;
    snapshot.Happiness = HappinessLevel;
    snapshot.LastActiveCount = m_lastActiveCount;
    snapshot.LikesRevealed = LikesRevealed;
    return snapshot;
}

void Vehicle::ComponentAction(const std::function<void(VehicleComponent&)>& action) {
    for (VehicleComponent* component : Components) {
        action(*component);
    }
}

void Vehicle::SetTilePos(Vector2i tilePos) {
    const Vector2i old = m_tilePos;
    m_tilePos = tilePos;
    if (Map::Instance != nullptr) {
        Map::Instance->UpdateTiles(this, old, tilePos);
    }
}

void Vehicle::BuildingUpgraded() {
    m_happinessBoostTimer = m_happinessBoostLength;
}

void Vehicle::NewBuildingPlaced(EntityType buildingType) {
    if (LikesRevealed || VehicleDatabase::Instance == nullptr) {
        return;
    }
    VehicleData* const* data = VehicleDatabase::Instance->m_vehicleData.Find(m_entityType);
    const CitizenData* citizen = data != nullptr ? (*data)->GetCitizenData() : nullptr;
    if (citizen != nullptr && citizen->m_favouriteThing == buildingType) {
        LikesRevealed = true;
    }
}

void Vehicle::OnSelected() {
    if (m_driveType == DriveType::Commute) {
        CitizenThoughtsPort::Get().Show(this);
    }
}

void Vehicle::VehicleEnteredCity() {
    m_happinessBoostTimer = m_happinessBoostLength;
}

Building* Vehicle::ParkedAtBuilding() const {
    return m_parkedAtBuilding.Get();
}

void Vehicle::SetParkedAtBuilding(Building* building) {
    m_parkedAtBuilding = building;
}

void Vehicle::StartPath(WRPType commuteTarget) {
    m_lastCommuteTarget = commuteTarget;
}
