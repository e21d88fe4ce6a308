#pragma once

#include "core/EntityType.h"
#include "core/Invalid.h"
#include "core/Vector2i.h"
#include "map/GizmoData.h"
#include "map/GizmoRecord.h"
#include "map/Road.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/storage/JsonRecord.h"

#include <cstdint>
#include <string>

class Map;

namespace platform {
class GameObject;
} // namespace platform

// A road prop standing on a road tile. Its template's "Mesh" child carries the model, the tile position and
// the heading; the prop is registered with the map by type and spawn identifier and found by tile while it
// is bound to a road.
class Gizmo : public platform::Component {
public:
    using Snapshot = GizmoRecord;

    static constexpr const char* kMeshChildName = "Mesh";

    // A new prop with the map's next spawn identifier; it has no tile until SetTilePos.
    static Gizmo* Spawn(EntityType entityType);
    // Null, after an error, when the record names no prop type.
    static Gizmo* Spawn(const Snapshot& data);

    void Init(EntityType entityType);
    void SetTilePos(Vector2i tilePos);
    void SetRoadSegment(Road* road);
    void Despawn();
    Snapshot TakeSnapshot() const;
    // Turns the prop a quarter to the left once every finger has been lifted after its creation.
    void Rotate90();

    Vector2i TilePos() const { return m_tilePos; }
    Road* GetRoad() const { return m_road.Get(); }
    platform::Transform* MeshTransform() const;
    // The instance of the type's model template, or null when the type has none.
    platform::GameObject* Model() const { return m_mesh.Get(); }
    GizmoData* Data() const { return m_gizmoData.Get(); }

    int64_t m_spawnId = 0;
    EntityType m_entityType = EntityType::None;
    bool m_rotateAllowed = false;

protected:
    void LateUpdate() override;

private:
    void CreateModel();

    platform::Ref<GizmoData> m_gizmoData;
    Map* m_map = nullptr;
    platform::Ref<platform::Transform> m_meshTransform;
    platform::Ref<Road> m_road;
    platform::Ref<platform::GameObject> m_mesh;
    Vector2i m_tilePos = Invalid::TilePos;
};
