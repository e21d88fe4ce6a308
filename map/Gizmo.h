#pragma once

#include "core/EntityType.h"
#include "core/Invalid.h"
#include "core/Vector2i.h"
#include "map/Road.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/storage/JsonRecord.h"

#include <cstdint>
#include <string>

class Map;

// A road prop standing on a road tile. The least form: identity, tile, the road it is bound to, its heading
// on the "Mesh" child and the saved record; models and the props table come with the road props issue.
class Gizmo : public platform::Component {
public:
    struct Snapshot {
        int64_t SpawnId = 0;
        std::string EntityType;
        Vector2i TilePos = Invalid::TilePos;
        int32_t Heading = 0;
        PLATFORM_JSON_RECORD(Snapshot, SpawnId, EntityType, TilePos, Heading);
    };

    // A new prop with the map's next spawn identifier; it has no tile until SetTilePos.
    static Gizmo* Spawn(EntityType entityType);
    static Gizmo* Spawn(const Snapshot& data);

    void Init(EntityType entityType);
    void SetTilePos(Vector2i tilePos);
    void SetRoadSegment(Road* road);
    void Despawn();
    Snapshot TakeSnapshot() const;
    void Rotate90();

    Vector2i TilePos() const { return m_tilePos; }
    Road* GetRoad() const { return m_road.Get(); }
    platform::Transform* MeshTransform() const;

    int64_t m_spawnId = 0;
    EntityType m_entityType = EntityType::None;
    bool m_rotateAllowed = false;

private:
    Map* m_map = nullptr;
    platform::Ref<platform::Transform> m_meshTransform;
    platform::Ref<Road> m_road;
    Vector2i m_tilePos = Invalid::TilePos;
};
