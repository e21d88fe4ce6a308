#include "buildings/Building.h"

#include "buildings/BuildingDatabase.h"
#include "core/Entity.h"
#include "core/Utils.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

int QuarterTurns(float yawDegrees) {
    return static_cast<int>(std::nearbyint(yawDegrees / 90.0f));
}

BuildingData* LookUpBuildingData(EntityType type) {
    if (BuildingDatabase::Instance == nullptr) {
        platform::Log::Error("no BuildingData for entity: " + platform::EnumToString(type));
        return nullptr;
    }
    return BuildingDatabase::Instance->GetBuildingData(type);
}

} // namespace

Building* Building::Spawn(EntityType entityType, int variant, int level, bool staging) {
    Map* map = Map::Instance;
    assert(map != nullptr && "buildings need a map");
    Building* building = map->CreateBuilding(entityType, staging);
    building->m_spawnId = staging ? -1 : map->GetNextSpawnId();
    if (!building->Init(entityType, variant, level)) {
        platform::Destroy(building->GetGameObject());
        return nullptr;
    }
    return building;
}

Building* Building::Spawn(const Snapshot& data) {
    Map* map = Map::Instance;
    assert(map != nullptr && "buildings need a map");
    const EntityType type = Entity::GetEntityType(data.EntityType);
    Building* building = map->CreateBuilding(type, false);
    building->m_spawnId = data.SpawnId;
    building->m_extraData = data.ExtraData;
    building->GetTransform()->SetRotation(
        platform::Quaternion::Euler(0.0f, static_cast<float>(data.Heading), 0.0f));
    if (!building->Init(type, data.Variant, data.Level)) {
        platform::Destroy(building->GetGameObject());
        return nullptr;
    }
    building->Move(data.TilePos == Invalid::TilePos ? map->GetFallbackTilePos() : data.TilePos);
    building->SetLanded(true, false);
    building->m_resourceProduction = data.ResourceProduction;
    building->m_coinProduction = data.CoinProduction;
    return building;
}

bool Building::Init(EntityType entityType, int variant, int level) {
    m_map = Map::Instance;
    m_entityType = entityType;
    IsHouseBuilding = Entity::IsHouseBuilding(entityType);
    IsWorkplaceBuilding = Entity::IsWorkplaceBuilding(entityType);
    IsRecreationBuilding = Entity::IsRecreationBuilding(entityType);
    IsCommuteBuilding = Entity::IsCommuteBuilding(entityType);
    IsProductionBuilding = Entity::IsProductionBuilding(entityType);
    IsCardBuilding = Entity::IsCardBuilding(entityType);
    IsSpecialBuilding = Entity::IsSpecialBuilding(entityType);
    IsParkingBuilding = Entity::IsParkingBuilding(entityType);
    IsExpansionZone = Entity::IsExpansionZone(entityType);
    m_buildingData = LookUpBuildingData(entityType);
    if (m_buildingData == nullptr) {
        return false;
    }
    m_variant = std::clamp(variant, 0, std::max(0, m_buildingData->m_numberOfVariants - 1));
    m_level = std::max(1, level);
    Purchased = IsCardBuilding;
    GetGameObject()->SetName(m_spawnId == -1 ? "STAGE " + platform::EnumToString(entityType)
                                             : platform::Format("ID{0} {1}", m_spawnId, entityType));
    RecomputeTileSize();
    if (m_tilePos == Invalid::TilePos) {
        Move(m_map->GetFallbackTilePos());
    }
    if (m_spawnId >= 0) {
        m_map->RegisterBuilding(this);
    }
    return true;
}

void Building::MoveFromStaging() {
    if (m_spawnId >= 0) {
        return;
    }
    m_spawnId = m_map->GetNextSpawnId();
    GetGameObject()->SetName(platform::Format("ID{0} {1}", m_spawnId, m_entityType));
    m_map->RegisterBuilding(this);
}

void Building::Despawn() {
    if (GetGameObject()->IsDestroying()) {
        return;
    }
    m_despawnCallback.Raise();
    StopAllRoutines();
    if (m_map != nullptr) {
        SetLanded(false, false);
    }
    m_carParks.Deactivate();
    if (m_map != nullptr && m_spawnId >= 0) {
        m_map->DeregisterBuilding(this);
    }
    platform::Destroy(GetGameObject());
}

Building::Snapshot Building::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.SpawnId = m_spawnId;
    snapshot.EntityType = platform::EnumToString(m_entityType);
    snapshot.Variant = m_variant;
    snapshot.Level = m_level;
    snapshot.ExtraData = m_extraData;
    snapshot.TilePos = m_lastTilePosOnLand;
    snapshot.Heading = static_cast<int32_t>(std::nearbyint(m_lastRotationOnLand.EulerAngles().y));
    snapshot.ResourceProduction = m_resourceProduction;
    snapshot.CoinProduction = m_coinProduction;
    return snapshot;
}

void Building::SetLanded(bool wantLanded, bool wantAnimated) {
    (void)wantAnimated;
    if (Landed() == wantLanded) {
        return;
    }
    if (wantLanded && !m_landable) {
        platform::Log::Error("can't land building at location " + m_tilePos.ToString());
        return;
    }
    m_mode = wantLanded ? Mode::Normal : Mode::Lifted;
    m_map->UpdateTiles(this);
    CheckLandable();
    if (wantLanded) {
        m_lastRotationOnLand = GetTransform()->Rotation();
        m_lastTilePosOnLand = m_tilePos;
    }
}

void Building::Move(Vector2i tilePos) {
    m_tilePos = tilePos;
    GetTransform()->SetPosition(m_map->TilePosToWorldPos(tilePos, m_tileSize));
    CheckLandable();
}

void Building::Rotate90(int count) {
    const int heading = Utils::Mod(count + QuarterTurns(GetTransform()->EulerAngles().y), 4) * 90;
    GetTransform()->SetRotation(platform::Quaternion::Euler(0.0f, static_cast<float>(heading), 0.0f));
    RecomputeTileSize();
    Move(m_tilePos);
}

void Building::CheckLandable() {
    m_landable = m_map->IsVacantForBuilding(IsCardBuilding, m_tilePos, m_tileSize, this, &m_overlapBuildings,
                                            &m_overlapRoads, false);
}

bool Building::UpdateConnectionStatus() {
    return false;
}

void Building::UpdateCommuteTargetStatus() {
    if (!IsCommuteBuilding) {
        return;
    }
    IsValidCommuteTarget = Landed() && !DisasterActive() && IsConnectedToCity;
}

void Building::RecomputeTileSize() {
    m_tileSize = {m_buildingData->m_tileSizeX, m_buildingData->m_tileSizeY};
    if (QuarterTurns(GetTransform()->EulerAngles().y) % 2 != 0) {
        m_tileSize = {m_tileSize.y, m_tileSize.x};
    }
}
