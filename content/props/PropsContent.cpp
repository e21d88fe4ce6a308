/*
 * Supplies the roadside props and the boom gate. One table, kProps, drives both halves:
 * RegisterTemplates registers a model builder for each row, and CreateDatabase makes a GizmoData
 * entry that refers to the same template by name. Install runs these in order, gives the map its
 * gizmo base template, and adds the gate and the placement object. The models are built around
 * their own origin with their feet at height 0, and the kerb offset is kept in the database
 * entries.
 */
#include "content/props/PropsContent.h"

#include "content/props/BoxModel.h"
#include "map/BoomGate.h"
#include "map/Gizmo.h"
#include "map/GizmoData.h"
#include "map/GizmoDatabase.h"
#include "map/GizmoPlacement.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <array>

using platform::Color32;
using platform::GameObject;
using platform::Vector3;

namespace {

// Props stand at the kerb, a little above the road surface, so they never hide the lanes.
constexpr Vector3 kKerbOffset{0.4f, 0.0625f, 0.4f};

constexpr Color32 kMetal{90, 96, 104, 255};
constexpr Color32 kWood{140, 96, 52, 255};

// A box is placed by its centre, so the 0.8 high pole is centred at 0.4 to stand on the ground.
// The arm reaches from 0.025 to -0.225 along x, and the light under its far end overlaps it
// slightly, leaving no gap.
GameObject* StreetLamp() {
    GameObject* root = BoxModel::Root("StreetLamp");
    BoxModel::AddBox(root->GetTransform(), "Pole", {0.05f, 0.8f, 0.05f}, kMetal, {0.0f, 0.4f, 0.0f});
    BoxModel::AddBox(root->GetTransform(), "Arm", {0.25f, 0.04f, 0.04f}, kMetal, {-0.1f, 0.8f, 0.0f});
    BoxModel::AddBox(root->GetTransform(), "Light", {0.1f, 0.05f, 0.08f}, {255, 236, 140, 255},
                     {-0.2f, 0.77f, 0.0f});
    return BoxModel::Merge(root);
}

// The parts overlap by 0.02 so that no gap shows: the trunk ends at 0.35 and the crown starts at
// 0.33, the crown ends at 0.63 and the top starts at 0.61.
GameObject* Tree() {
    GameObject* root = BoxModel::Root("Tree");
    BoxModel::AddBox(root->GetTransform(), "Trunk", {0.08f, 0.35f, 0.08f}, {110, 74, 40, 255},
                     {0.0f, 0.175f, 0.0f});
    BoxModel::AddBox(root->GetTransform(), "Crown", {0.32f, 0.3f, 0.32f}, {64, 150, 60, 255},
                     {0.0f, 0.48f, 0.0f});
    BoxModel::AddBox(root->GetTransform(), "Top", {0.18f, 0.14f, 0.18f}, {84, 172, 70, 255},
                     {0.0f, 0.68f, 0.0f});
    return BoxModel::Merge(root);
}

GameObject* Bench() {
    GameObject* root = BoxModel::Root("Bench");
    BoxModel::AddBox(root->GetTransform(), "Seat", {0.32f, 0.03f, 0.1f}, kWood, {0.0f, 0.1f, 0.0f});
    BoxModel::AddBox(root->GetTransform(), "Back", {0.32f, 0.1f, 0.02f}, kWood, {0.0f, 0.17f, 0.05f});
    BoxModel::AddBox(root->GetTransform(), "LegLeft", {0.03f, 0.1f, 0.1f}, kMetal, {-0.14f, 0.05f, 0.0f});
    BoxModel::AddBox(root->GetTransform(), "LegRight", {0.03f, 0.1f, 0.1f}, kMetal, {0.14f, 0.05f, 0.0f});
    return BoxModel::Merge(root);
}

// The lid rests on the body at 0.18 and stands out 0.01 on each side.
GameObject* Bin() {
    GameObject* root = BoxModel::Root("Bin");
    BoxModel::AddBox(root->GetTransform(), "Body", {0.12f, 0.18f, 0.12f}, {46, 120, 74, 255},
                     {0.0f, 0.09f, 0.0f});
    BoxModel::AddBox(root->GetTransform(), "Lid", {0.14f, 0.03f, 0.14f}, {36, 96, 58, 255},
                     {0.0f, 0.195f, 0.0f});
    return BoxModel::Merge(root);
}

GameObject* Sign() {
    GameObject* root = BoxModel::Root("Sign");
    BoxModel::AddBox(root->GetTransform(), "Post", {0.03f, 0.5f, 0.03f}, kMetal, {0.0f, 0.25f, 0.0f});
    BoxModel::AddBox(root->GetTransform(), "Plate", {0.2f, 0.2f, 0.02f}, {210, 40, 40, 255},
                     {0.0f, 0.5f, 0.0f});
    // A hair thicker than the plate, 0.022 against 0.02, so the band stands 0.001 proud on both
    // faces; at equal depth the two surfaces would coincide and flicker.
    BoxModel::AddBox(root->GetTransform(), "Band", {0.14f, 0.04f, 0.022f}, {250, 250, 250, 255},
                     {0.0f, 0.5f, 0.0f});
    return BoxModel::Merge(root);
}

GameObject* Hydrant() {
    GameObject* root = BoxModel::Root("Hydrant");
    BoxModel::AddBox(root->GetTransform(), "Body", {0.08f, 0.16f, 0.08f}, {214, 44, 36, 255},
                     {0.0f, 0.08f, 0.0f});
    BoxModel::AddBox(root->GetTransform(), "Cap", {0.06f, 0.04f, 0.06f}, {240, 200, 60, 255},
                     {0.0f, 0.18f, 0.0f});
    // One box passes right through the body: 0.14 wide against 0.08, it shows 0.03 on each side as
    // a pair of nozzles.
    BoxModel::AddBox(root->GetTransform(), "Nozzles", {0.14f, 0.03f, 0.03f}, {214, 44, 36, 255},
                     {0.0f, 0.1f, 0.0f});
    return BoxModel::Merge(root);
}

// One prop: its type, the name of its database entry, its template name with the function that
// builds it, and a note.
struct PropRow {
    EntityType Type;
    const char* Name;
    const char* Template;
    GameObject* (*Build)();
    const char* Notes;
};

// To add a prop, add a row and raise the count with it. A count larger than the rows would still
// compile, but leave rows with null names and a null builder.
const std::array<PropRow, 6> kProps = {{
    {EntityType::Gizmo1, "StreetLamp", "GizmoStreetLamp", &StreetLamp, "the prop the road-prop tool places"},
    {EntityType::Gizmo2, "Tree", "GizmoTree", &Tree, ""},
    {EntityType::Gizmo3, "Bench", "GizmoBench", &Bench, ""},
    {EntityType::Gizmo4, "Bin", "GizmoBin", &Bin, ""},
    {EntityType::Gizmo5, "Sign", "GizmoSign", &Sign, ""},
    {EntityType::Gizmo6, "Hydrant", "GizmoHydrant", &Hydrant, ""},
}};

// The shared base has no model, only an empty child under the name Gizmo expects for its mesh.
// That child is made before the component is added, so it is already there when Gizmo starts.
GameObject* GizmoBase() {
    GameObject* root = GameObject::Create("Gizmo");
    GameObject::Create(Gizmo::kMeshChildName, root->GetTransform());
    root->AddComponent<Gizmo>();
    return root;
}

GameObject* Barrier(const char* name, platform::Transform* parent, bool open) {
    GameObject* barrier = GameObject::Create(name, parent);
    // The same 0.9 long arm in two poses. Closed, it lies across the road at height 0.3, from
    // -0.45 to 0.45. Open, it stands upright over the post at x -0.42, from 0.3 to 1.2, and starts
    // below the post's top at 0.35 so that they join.
    const Vector3 armSize = open ? Vector3{0.06f, 0.9f, 0.06f} : Vector3{0.9f, 0.06f, 0.06f};
    const Vector3 armCenter = open ? Vector3{-0.42f, 0.75f, 0.0f} : Vector3{0.0f, 0.3f, 0.0f};
    BoxModel::AddBox(barrier->GetTransform(), "Arm", armSize, {230, 60, 50, 255}, armCenter);
    BoxModel::AddBox(barrier->GetTransform(), "Post", {0.1f, 0.35f, 0.1f}, {240, 240, 240, 255},
                     {-0.42f, 0.175f, 0.0f});
    // Each barrier switches on its own, so each is a part of its own.
    return BoxModel::Merge(barrier);
}

// Both poses are built up front and handed to the gate, so changing state needs no new meshes.
void CreateBoomGate() {
    GameObject* object = GameObject::Create("BoomGate");
    auto* gate = object->AddComponent<BoomGate>();
    gate->m_gateOpen = Barrier("GateOpen", object->GetTransform(), true);
    gate->m_gateClosed = Barrier("GateClosed", object->GetTransform(), false);
}

} // namespace

void PropsContent::RegisterTemplates() {
    platform::TemplateLibrary::Register(kGizmoBaseTemplate, &GizmoBase);
    for (const PropRow& row : kProps) {
        platform::TemplateLibrary::Register(row.Template, row.Build);
    }
}

void PropsContent::CreateDatabase() {
    platform::ConstructionScope scope;
    GameObject* root = GameObject::Create("GizmoDatabase");
    for (const PropRow& row : kProps) {
        GameObject* entryObject = GameObject::Create(row.Name, root->GetTransform());
        // The offset belongs to the entry and not to the model, so moving the props at the kerb
        // means changing one constant and no builder.
        entryObject->GetTransform()->SetLocalPosition(kKerbOffset);
        auto* entry = entryObject->AddComponent<GizmoData>();
        entry->m_entityType = row.Type;
        entry->m_prefab = row.Template;
        entry->m_notes = row.Notes;
    }
    // Added last, once the six entries exist as children with their fields filled in, so the
    // database never starts on a half-built tree.
    root->AddComponent<GizmoDatabase>();
}

void PropsContent::Install(Map& map) {
    // Templates come first because the map and the database entries below refer to them only by
    // name.
    RegisterTemplates();
    map.m_gizmoBasePrefab = kGizmoBaseTemplate;
    CreateDatabase();
    CreateBoomGate();
    GameObject::Create("GizmoPlacement")->AddComponent<GizmoPlacement>();
}
