#pragma once

#include "buildings/BuildingCarParks.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingRecord.h"
#include "core/EntityType.h"
#include "core/Invalid.h"
#include "core/Vector2i.h"
#include "map/Road.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/storage/JsonRecord.h"
#include "render/ClippableBuilding.h"

#include <cstdint>
#include <string>
#include <vector>

class Map;

// A placed building. The least form: identity, footprint and heading, landing and lifting on the map's
// grids, the saved record and the car parks; models, production and animations come with their issues.
class Building : public platform::Component, public ClippableBuilding {
public:
    enum class Mode : int32_t {
        Normal = 0,
        Lifted = 1,
        Selected = 2,
        DisasterActive = 3,
    };

    using Snapshot = BuildingRecord;

    // A new building; a staged one has spawn identifier -1 and is not registered until MoveFromStaging.
    static Building* Spawn(EntityType entityType, int variant, int level, bool staging);
    // A building from the save file, landed at its saved tile (the fallback tile when it never landed).
    static Building* Spawn(const Snapshot& data);

    // False when the building table has no record of the type.
    bool Init(EntityType entityType, int variant, int level);
    void MoveFromStaging();
    void Despawn();
    Snapshot TakeSnapshot() const;
    void ApplyModelSettings() {}

    void SetLanded(bool wantLanded, bool wantAnimated);
    // Puts the footprint's lowest corner on the tile (lifted or landed) and runs the footprint test.
    void Move(Vector2i tilePos);
    void Rotate90(int count);
    void CheckLandable();
    // Whether IsConnectedToCity changed.
    bool UpdateConnectionStatus();
    void UpdateCommuteTargetStatus();

    bool Landed() const { return m_mode != Mode::Lifted; }
    bool Selected() const { return m_mode == Mode::Selected; }
    bool DisasterActive() const { return m_mode == Mode::DisasterActive; }
    bool HasLandedBefore() const { return m_lastTilePosOnLand != Invalid::TilePos; }
    bool Landable() const { return m_landable; }
    bool IsUnoccupied() const { return m_carParks.IsUnoccupied(); }
    Vector2i TilePos() const { return m_tilePos; }
    Vector2i TileSize() const { return m_tileSize; }
    const std::vector<platform::Ref<Building>>& OverlapBuildings() const { return m_overlapBuildings; }
    const std::vector<platform::Ref<Road>>& OverlapRoads() const { return m_overlapRoads; }
    Mode GetMode() const { return m_mode; }

    int64_t m_spawnId = 0;
    EntityType m_entityType = EntityType::None;
    int32_t m_variant = 0;
    int32_t m_level = 1;
    int32_t m_extraData = -1;
    BuildingData* m_buildingData = nullptr;
    BuildingCarParks m_carParks;
    float m_resourceProduction = 0.0f;
    float m_coinProduction = 0.0f;
    platform::Event<> m_upgradeCallback;
    platform::Event<> m_despawnCallback;

    bool IsHouseBuilding = false;
    bool IsWorkplaceBuilding = false;
    bool IsRecreationBuilding = false;
    bool IsCommuteBuilding = false;
    bool IsProductionBuilding = false;
    bool IsCardBuilding = false;
    bool IsSpecialBuilding = false;
    bool IsParkingBuilding = false;
    bool IsExpansionZone = false;
    bool IsConnectedToRoad = false;
    bool IsConnectedToCity = false;
    bool IsValidCommuteTarget = false;
    bool Purchased = false;

private:
    void RecomputeTileSize();

    Map* m_map = nullptr;
    Mode m_mode = Mode::Lifted;
    Vector2i m_tilePos = Invalid::TilePos;
    Vector2i m_tileSize = Vector2i::zero;
    bool m_landable = false;
    std::vector<platform::Ref<Building>> m_overlapBuildings;
    std::vector<platform::Ref<Road>> m_overlapRoads;
    Vector2i m_lastTilePosOnLand = Invalid::TilePos;
    platform::Quaternion m_lastRotationOnLand = platform::Quaternion::Identity();
};
