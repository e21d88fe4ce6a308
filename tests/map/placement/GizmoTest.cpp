/*
 * Checks road props without the placement tool: the table of prop types, the model a prop gets
 * from it, and the type, tile, heading and id a prop carries. Spawn takes either a type or a saved
 * Snapshot, and TakeSnapshot gives the state back for comparison. Several checks come only after
 * the engine has run frames, because removed models, the right to turn and the gate's closing
 * depend on them. The last case covers the boom gate on the same map fixture.
 */
#include "map/Gizmo.h"

#include "content/props/PropsContent.h"
#include "map/BoomGate.h"
#include "map/GizmoData.h"
#include "map/GizmoDatabase.h"
#include "map/MapFixture.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/Format.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace placement_test {
namespace {

class GizmoTest : public map_test::MapFixture {
protected:
    // This override replaces the base SetUp, so it has to call it itself. The templates are
    // registered before the database is created, and each test then starts with a filled table.
    void SetUp() override {
        map_test::MapFixture::SetUp();
        PropsContent::RegisterTemplates();
        PropsContent::CreateDatabase();
        ASSERT_NE(GizmoDatabase::Instance, nullptr);
    }
};

TEST_F(GizmoTest, TheTableReportsWrongMissingAndDuplicateEntriesAndTheFirstOfATypeWins) {
    platform::LogCapture log;
    // The table made by SetUp goes first, so that the one built below is the only one.
    platform::DestroyImmediate(GizmoDatabase::Instance->GetGameObject());
    struct Entry {
        const char* Name;
        EntityType Type;
        bool Active;
    };
    // Five of the eight entries end up in the table. LampCopy repeats Gizmo1 and loses to Lamp,
    // House has a type that is no prop, and Hidden is inactive and does not count, which leaves
    // Gizmo2 without an entry.
    const std::vector<Entry> entries = {
        {"Lamp", EntityType::Gizmo1, true},  {"LampCopy", EntityType::Gizmo1, true},
        {"House", EntityType::House1, true}, {"Hidden", EntityType::Gizmo2, false},
        {"Bench", EntityType::Gizmo3, true}, {"Bin", EntityType::Gizmo4, true},
        {"Sign", EntityType::Gizmo5, true},  {"Hydrant", EntityType::Gizmo6, true},
    };
    GizmoDatabase* database = nullptr;
    {
        platform::ConstructionScope scope;
        platform::GameObject* root = platform::GameObject::Create("Props");
        for (const Entry& entry : entries) {
            platform::GameObject* object = platform::GameObject::Create(entry.Name, root->GetTransform());
            object->AddComponent<GizmoData>()->m_entityType = entry.Type;
            object->SetActive(entry.Active);
        }
        // The database is added last, when the children and their GizmoData are already in place
        // for it to collect.
        database = root->AddComponent<GizmoDatabase>();
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "duplicate entity type Gizmo1 (LampCopy and Lamp)"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "unexpected EntityType in House: House1"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "missing GizmoData for Gizmo2"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info,
                             "Gizmo types (5):  [200:Lamp] [202:Bench] [203:Bin] [204:Sign] [205:Hydrant]"));
    EXPECT_EQ(database->GetGizmoName(EntityType::Gizmo1), "Lamp");
    // A type without an entry gives null data but an empty name, so only the data needs a null
    // check.
    EXPECT_EQ(database->GetGizmoData(EntityType::Gizmo2), nullptr);
    EXPECT_EQ(database->GetGizmoName(EntityType::Gizmo2), "");
}

TEST_F(GizmoTest, EveryPropTypeGetsItsModelUnderTheMeshChildAtTheEntrysPlacement) {
    for (EntityType type : Entity::GizmoTypes) {
        SCOPED_TRACE(platform::EnumToString(type));
        Gizmo* prop = Gizmo::Spawn(type);
        const GizmoData* data = GizmoDatabase::Instance->GetGizmoData(type);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(prop->Model(), nullptr);
        EXPECT_EQ(prop->Model()->GetTransform()->Parent(), prop->MeshTransform());
        EXPECT_EQ(prop->MeshTransform()->GetGameObject()->GetName(), "Mesh");
        // The model takes its local position from the table entry, so shifting an entry shifts the
        // models spawned from it afterwards.
        EXPECT_EQ(prop->Model()->GetTransform()->LocalPosition(), data->GetTransform()->LocalPosition());
        EXPECT_EQ(prop->GetGameObject()->GetName(), platform::Format("ID{0} {1}", prop->m_spawnId, type));
        EXPECT_EQ(map->GetGizmos(type).size(), 1u);
    }
}

TEST_F(GizmoTest, LaterPropsOfATypeGetTheSameModelAsTheFirstAlsoAfterItWentAway) {
    // What two models of one type are expected to share; their position is checked separately.
    // Mesh and materials are shared pointers, so comparing them tells whether the very same
    // objects are used.
    struct Look {
        std::string Name;
        std::shared_ptr<platform::Mesh> Mesh;
        std::vector<std::shared_ptr<platform::Material>> Materials;
        int Layer = 0;
        bool Active = false;
        std::size_t Children = 0;
        std::size_t Components = 0;
    };
    const auto lookOf = [](const Gizmo& prop) {
        const platform::GameObject& model = *prop.Model();
        return Look{model.GetName(),
                    model.GetComponent<platform::MeshFilter>()->SharedMesh(),
                    model.GetComponent<platform::MeshRenderer>()->SharedMaterials(),
                    model.GetLayer(),
                    model.ActiveSelf(),
                    model.GetTransform()->ChildCount(),
                    model.ComponentCount()};
    };
    const auto expectSameLook = [](const Look& a, const Look& b) {
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.Mesh, b.Mesh) << "the merged mesh is shared, not rebuilt";
        EXPECT_EQ(a.Materials, b.Materials);
        EXPECT_EQ(a.Layer, b.Layer);
        EXPECT_EQ(a.Active, b.Active);
        EXPECT_EQ(a.Children, b.Children);
        EXPECT_EQ(a.Components, b.Components);
    };
    Gizmo* first = Gizmo::Spawn(EntityType::Gizmo3);
    engine.RunFrame();
    const Look built = lookOf(*first);
    ASSERT_NE(built.Mesh, nullptr);
    EXPECT_EQ(built.Children, 0u) << "the boxes were merged away";
    // No frame is run before this prop's look is taken, so its model has to be complete as soon as
    // Spawn returns. The first prop was given a frame.
    Gizmo* second = Gizmo::Spawn(Gizmo::Snapshot{81, "Gizmo3", {44, 50}, 90});
    expectSameLook(lookOf(*second), built);
    EXPECT_NE(second->Model(), first->Model());
    EXPECT_EQ(second->Model()->GetTransform()->LocalPosition(),
              GizmoDatabase::Instance->GetGizmoData(EntityType::Gizmo3)->GetTransform()->LocalPosition());

    first->Despawn();
    second->Despawn();
    engine.RunFrame();
    Gizmo* third = Gizmo::Spawn(EntityType::Gizmo3);
    engine.RunFrame();
    // Both earlier props are gone by now, though built still holds their mesh. The third model may
    // have a mesh of its own, so only the vertex counts are compared, while the materials must be
    // the same objects.
    const Look rebuilt = lookOf(*third);
    EXPECT_NE(rebuilt.Mesh, nullptr);
    EXPECT_EQ(rebuilt.Mesh->VertexCount(), built.Mesh->VertexCount());
    EXPECT_EQ(rebuilt.Materials, built.Materials);
    EXPECT_EQ(rebuilt.Children, built.Children);
    EXPECT_EQ(rebuilt.Components, built.Components);
}

TEST_F(GizmoTest, ReinitialisingChangesTypeRegistrationAndModel) {
    Gizmo* prop = Gizmo::Spawn(EntityType::Gizmo1);
    // The Ref turns false once its object is destroyed, which a plain pointer could not show. The
    // frame after Init gives the old model time to go.
    const platform::Ref<platform::GameObject> firstModel(prop->Model());
    prop->Init(EntityType::Gizmo2);
    engine.RunFrame();
    EXPECT_FALSE(firstModel);
    EXPECT_TRUE(map->GetGizmos(EntityType::Gizmo1).empty());
    EXPECT_EQ(map->GetGizmos(EntityType::Gizmo2).size(), 1u);
    // A single child shows that the new model replaced the old one and was not just added beside
    // it.
    EXPECT_EQ(prop->MeshTransform()->ChildCount(), 1u);
}

TEST_F(GizmoTest, TurnsCountOnlyAfterTheFingersWereLiftedAndTheHeadingIsSaved) {
    RoadLine({40, 50}, {40, 50});
    Gizmo* prop = Gizmo::Spawn(EntityType::Gizmo1);
    prop->SetTilePos({40, 50});
    // This turn is dropped and not stored for later: if it were kept, the first counted turn below
    // would give 180 and not 90.
    prop->Rotate90();
    EXPECT_EQ(prop->TakeSnapshot().Heading, 0) << "not before the prop's first late step";
    engine.RunFrame();
    ASSERT_TRUE(prop->m_rotateAllowed);
    const std::vector<std::pair<int, int>> turnsToHeading = {{1, 90}, {2, 180}, {3, 270}, {4, 0}};
    int turned = 0;
    // The table holds total turns, so turned carries over from row to row and the inner loop adds
    // only the difference. The fourth turn reaches 360, which has to be reported as 0.
    for (const auto& [turns, heading] : turnsToHeading) {
        for (; turned < turns; ++turned) {
            prop->Rotate90();
        }
        EXPECT_EQ(prop->TakeSnapshot().Heading, heading) << turns << " turns";
    }
    const Gizmo::Snapshot record = prop->TakeSnapshot();
    EXPECT_EQ(record.EntityType, "Gizmo1");
    EXPECT_EQ(record.TilePos, (Vector2i{40, 50}));
}

TEST_F(GizmoTest, RestoredPropsKeepIdentityAndHeadingAndBadRecordsAreRefused) {
    RoadLine({41, 50}, {41, 50});
    platform::LogCapture log;
    Gizmo* onRoad = Gizmo::Spawn(Gizmo::Snapshot{71, "Gizmo3", {41, 50}, 180});
    Gizmo* onGrass = Gizmo::Spawn(Gizmo::Snapshot{72, "Gizmo4", {44, 50}, 90});
    // House1 is an entity type but not a prop, and Lamp is no type name at all. Both records give
    // null and an error with the type and id, while the records before them are restored as usual.
    EXPECT_EQ(Gizmo::Spawn(Gizmo::Snapshot{73, "House1", {41, 50}, 0}), nullptr);
    EXPECT_EQ(Gizmo::Spawn(Gizmo::Snapshot{74, "Lamp", {41, 50}, 0}), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "unknown road prop type House1 (ID73)"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "unknown road prop type Lamp (ID74)"));

    EXPECT_EQ(map->GetGizmo(Vector2i{41, 50}), onRoad);
    EXPECT_EQ(onRoad->TakeSnapshot().Heading, 180);
    EXPECT_EQ(onRoad->m_spawnId, 71);
    // The argument's type picks the lookup: an int64_t searches by id, a Vector2i by tile.
    EXPECT_EQ(map->GetGizmo(int64_t{72}), onGrass) << "registered";
    EXPECT_EQ(map->GetGizmo(Vector2i{44, 50}), nullptr) << "but found by tile only on a road";
    EXPECT_EQ(onGrass->TakeSnapshot().Heading, 90);
}

TEST_F(GizmoTest, TheBoomGateHidesItselfAndOpensForCommutersOutsideThePlayGridForASecond) {
    platform::GameObject* object = platform::GameObject::Create("BoomGate");
    auto* gate = object->AddComponent<BoomGate>();
    platform::GameObject* open = platform::GameObject::Create("Open", object->GetTransform());
    platform::GameObject* closed = platform::GameObject::Create("Closed", object->GetTransform());
    gate->m_gateOpen = open;
    gate->m_gateClosed = closed;
    // The first frame switches off the gate's object and both children. SetState still works on
    // them afterwards, and because ActiveSelf reads an object's own flag, the open child can be on
    // while its parent is off.
    engine.RunFrame();
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(open->ActiveSelf());
    EXPECT_FALSE(closed->ActiveSelf());

    gate->SetState(true);
    EXPECT_TRUE(open->ActiveSelf());
    EXPECT_FALSE(closed->ActiveSelf());

    // The commuter starts on the gate tile, which counts as outside the play grid, and is later
    // moved to (50, 60), which is inside.
    Vehicle* commuter = SpawnVehicle(map->GateTilePos());
    object->SetActive(true);
    engine.RunFrame();
    EXPECT_TRUE(open->ActiveSelf());
    commuter->SetTilePos({50, 60});
    // The counts assume sixty frames to a second: after 59 frames the gate must still be open, and
    // after 59 + 2 = 61 it must be closed. Frame 60 itself is left unchecked.
    engine.RunFrames(59);
    EXPECT_TRUE(open->ActiveSelf()) << "open until a second after the last commuter outside";
    engine.RunFrames(2);
    EXPECT_FALSE(open->ActiveSelf());
    EXPECT_TRUE(closed->ActiveSelf());
}

} // namespace
} // namespace placement_test
