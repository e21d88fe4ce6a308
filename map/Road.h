#pragma once

#include "core/EntityType.h"
#include "core/Invalid.h"
#include "core/Vector2i.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/storage/JsonRecord.h"

#include <cstdint>

class Map;

// One tile of the road network. The least form: identity, tile, the piece chosen from the neighbours, the
// city connection and the saved record; models, damage looks and the bounce come with the roads issue.
class Road : public platform::Component {
public:
    enum class DamageType : int32_t {
        None = 0,
        Warning = 1,
        Damaged = 2,
    };

    struct Snapshot {
        int64_t SpawnId = 0;
        Vector2i TilePos = Invalid::TilePos;
        PLATFORM_JSON_RECORD(Snapshot, SpawnId, TilePos);
    };

    // A new road with the map's next spawn identifier.
    static Road* Spawn(Vector2i tilePos);
    static Road* Spawn(const Snapshot& data);
    static Road* SpawnRoad(int64_t spawnId, Vector2i tilePos);

    void Init(EntityType entityType);
    void Despawn();
    // Chooses the piece and rotation from the four neighbours and, unless already marked, asks for a path
    // to the gate and marks every road on it as a city road.
    void RefreshRoad();
    Snapshot TakeSnapshot() const { return {m_spawnId, m_tilePos}; }
    void ApplyModelSettings() {}

    Vector2i TilePos() const { return m_tilePos; }
    platform::Vector3 WorldPos() const;
    bool IsDamaged() const { return m_damage == DamageType::Damaged; }
    bool IsDamageWarning() const { return m_damage == DamageType::Warning; }

    int64_t m_spawnId = 0;
    EntityType m_entityType = EntityType::None;
    DamageType m_damage = DamageType::None;
    bool IsCityRoad = false;
    bool TempWorkData = false;

private:
    void ChoosePiece();
    void ExtendGateConnection();

    Map* m_map = nullptr;
    Vector2i m_tilePos = Invalid::TilePos;
};
