/*
 * Creates road props, binds them to road tiles, turns them and takes them down again. Both Spawn
 * overloads get an object from the map, set its identifier and run Init, which finds the type's
 * data, prepares the mesh child, builds the model and registers the prop. SetTilePos then moves
 * the mesh child and ties the prop to the road there, so it needs Init to have run. Despawn undoes
 * the road binding and the registration before the object is destroyed, and TakeSnapshot gives the
 * record from which the second Spawn rebuilds the prop.
 */
#include "map/Gizmo.h"

#include "core/Entity.h"
#include "core/GameContext.h"
#include "core/TouchInput.h"
#include "map/GizmoData.h"
#include "map/GizmoDatabase.h"
#include "map/Map.h"
#include "map/MapServices.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/text/Format.h"

#include <cassert>
#include <cmath>
#include <string>
#include <unordered_map>

namespace {

// A live model per template: the models of a template are identical, so a new prop copies one instead of
// building its boxes and merging them again (the copy shares the merged mesh).
struct PropModelSources {
    std::unordered_map<std::string, platform::Ref<platform::GameObject>> Models;
};

// The first call for a template builds from the template and remembers the result; later calls
// copy that model while it is alive. Once it has been destroyed, the next call builds from the
// template again and remembers the new one.
platform::GameObject* InstantiateModel(const std::string& prefab, platform::Transform* parent) {
    auto& sources = platform::Engine::Require().Services().GetOrCreate<PropModelSources>().Models;
    // The lookup inserts an empty reference for a new template, and the reference is assigned
    // below once the model exists.
    platform::Ref<platform::GameObject>& source = sources[prefab];
    if (const platform::GameObject* model = source.Get(); model != nullptr && model->IsAlive()) {
        return platform::Instantiate(model, parent);
    }
    platform::GameObject* model = platform::Instantiate(prefab, parent);
    source = model;
    return model;
}

// Without a game context or touch input the count is zero, which lets LateUpdate allow turning.
int FingersDown() {
    const TouchInput* touch = GameContext::Instance != nullptr ? GameContext::Instance->Touch() : nullptr;
    return touch != nullptr ? touch->TouchCount() : 0;
}

} // namespace

Gizmo* Gizmo::Spawn(EntityType entityType) {
    Map* map = Map::Instance;
    assert(map != nullptr && "road props need a map");
    Gizmo* gizmo = map->CreateGizmo();
    // The identifier must be set before Init, which puts it in the object's name and registers the
    // prop.
    gizmo->m_spawnId = map->GetNextSpawnId();
    gizmo->Init(entityType);
    return gizmo;
}

Gizmo* Gizmo::Spawn(const Snapshot& data) {
    Map* map = Map::Instance;
    assert(map != nullptr && "road props need a map");
    const EntityType type = Entity::GetEntityType(data.EntityType);
    // The type is checked before the map creates anything, so a bad record leaves no half-made
    // prop behind.
    if (!Entity::IsGizmo(type)) {
        platform::Log::Error(
            platform::Format("unknown road prop type {0} (ID{1})", data.EntityType, data.SpawnId));
        return nullptr;
    }
    Gizmo* gizmo = map->CreateGizmo();
    gizmo->m_spawnId = data.SpawnId;
    // Init comes first because the position and the heading are both applied to the mesh child it
    // sets up.
    gizmo->Init(type);
    gizmo->SetTilePos(data.TilePos);
    gizmo->MeshTransform()->SetLocalEulerAngles({0.0f, static_cast<float>(data.Heading), 0.0f});
    return gizmo;
}

void Gizmo::Init(EntityType entityType) {
    m_map = Map::Instance;
    // On a repeated Init the prop leaves the map's register under its old type, before the field
    // is overwritten.
    if (m_entityType != EntityType::None) {
        m_map->DeregisterGizmo(this);
    }
    m_entityType = entityType;
    m_gizmoData =
        GizmoDatabase::Instance != nullptr ? GizmoDatabase::Instance->GetGizmoData(entityType) : nullptr;
    platform::Transform* mesh = GetTransform()->Find(kMeshChildName);
    if (mesh == nullptr) {
        mesh = platform::GameObject::Create(kMeshChildName, GetTransform())->GetTransform();
    }
    m_meshTransform = mesh;
    GetGameObject()->SetName(platform::Format("ID{0} {1}", m_spawnId, entityType));
    CreateModel();
    m_map->RegisterGizmo(this);
}

void Gizmo::CreateModel() {
    if (m_mesh) {
        platform::DestroyImmediate(m_mesh.Get());
    }
    m_mesh = nullptr;
    const GizmoData* data = m_gizmoData.Get();
    // A type without data or template gets no model, but Init still registers the prop.
    if (data == nullptr || data->m_prefab.empty()) {
        return;
    }
    platform::GameObject* model = InstantiateModel(data->m_prefab, MeshTransform());
    if (model == nullptr) {
        return;
    }
    const platform::Transform* source = data->GetTransform();
    // Placement is set on every new model, whether it came from the template or was copied from
    // another prop's model.
    model->GetTransform()->SetLocalPositionAndRotation(source->LocalPosition(), source->LocalRotation());
    model->GetTransform()->SetLocalScale(source->LocalScale());
    m_mesh = model;
}

platform::Transform* Gizmo::MeshTransform() const {
    return m_meshTransform.Get();
}

void Gizmo::SetTilePos(Vector2i tilePos) {
    m_tilePos = tilePos;
    // Only the mesh child is moved; the prop's own transform stays where it is.
    MeshTransform()->SetPosition(m_map->TilePosToWorldPos(tilePos));
    SetRoadSegment(m_map->GetRoad(tilePos));
}

void Gizmo::SetRoadSegment(Road* road) {
    // The map is given both the old and the new road, so this must run before m_road is replaced.
    // Null stands for no road on either side.
    m_map->UpdateTiles(this, m_road.Get(), road);
    m_road = road;
}

void Gizmo::Despawn() {
    // A second call while the object is already being destroyed must not unbind and deregister
    // again.
    if (GetGameObject()->IsDestroying()) {
        return;
    }
    StopAllRoutines();
    if (m_map != nullptr) {
        SetRoadSegment(nullptr);
        if (m_entityType != EntityType::None) {
            m_map->DeregisterGizmo(this);
        }
    }
    platform::Destroy(GetGameObject());
}

Gizmo::Snapshot Gizmo::TakeSnapshot() const {
    const float yaw = MeshTransform() != nullptr ? MeshTransform()->LocalEulerAngles().y : 0.0f;
    // Rounding matters because angles are floats: 89.9999 is saved as 90, where a plain cast would
    // give 89.
    return {m_spawnId, platform::EnumToString(m_entityType), m_tilePos,
            static_cast<int32_t>(std::nearbyint(yaw))};
}

void Gizmo::Rotate90() {
    if (!m_rotateAllowed) {
        return;
    }
    platform::Vector3 euler = MeshTransform()->LocalEulerAngles();
    euler.y += 90.0f;
    MeshTransform()->SetLocalEulerAngles(euler);
    // The heading is part of the snapshot, so a turn has to be saved.
    MapServices::MarkSavePending();
}

// The finger that placed the prop must be lifted before a turn counts, so the placing tap cannot turn it.
void Gizmo::LateUpdate() {
    if (!m_rotateAllowed && FingersDown() == 0) {
        m_rotateAllowed = true;
    }
}
