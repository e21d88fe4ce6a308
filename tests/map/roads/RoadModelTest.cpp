/*
 * Checks how a road's model follows the state of its road: tint, outline, fading, damage template,
 * bounce height and the joined mesh. Tests change the road or its model settings, then either call
 * ApplyModelSettings or run frames, and look at the renderer, layer or transform that results. The
 * fixture lays one road below the entrance in a running city, and each test starts from that road.
 */
#include "map/RoadModel.h"

#include "RoadTestSupport.h"
#include "buildings/FadedBuildingManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TemplateLibrary.h"
#include "render/GameMaterials.h"
#include "render/OutlineCamera.h"

namespace {

using road_test::RoadFixture;

class RoadModelTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        EnterCity();
        LayEntranceAndHighway();
        // The tile touches the entrance road at (65, 83), which links it to the gate and makes it
        // a city road. The frame that follows comes before the model is looked at.
        road = Road::Spawn({65, 82});
        engine.RunFrame();
        ASSERT_TRUE(road->IsCityRoad);
        ASSERT_NE(road->Model().Renderer(), nullptr);
    }

    std::string ModelName() const { return road->Model().RootObject()->GetName(); }

    Road* road = nullptr;
};

TEST_F(RoadModelTest, OnlyChangedSettingsReachTheRenderer) {
    platform::MeshRenderer* renderer = road->Model().Renderer();
    // Counts are compared with this baseline, as building the model may already have set the
    // block.
    const int untouched = renderer->PropertyBlockSetCount();
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(renderer->PropertyBlockSetCount(), untouched);

    const platform::Color construction{0.1f, 0.2f, 0.9f, 0.5f};
    road->SetUnderConstruction(construction, false);
    for (int frame = 0; frame < 5; ++frame) {
        engine.RunFrame();
    }
    // Five frames add a single write, because the tint changed once. Clearing it below adds the
    // second.
    EXPECT_EQ(renderer->PropertyBlockSetCount(), untouched + 1);
    platform::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor(GameMaterials::ShaderPropTintColor), construction);
    EXPECT_EQ(block.GetFloat(GameMaterials::ShaderPropEnableSun), 1.0f);

    road->ClearUnderConstruction();
    engine.RunFrame();
    EXPECT_EQ(renderer->PropertyBlockSetCount(), untouched + 2);
}

TEST_F(RoadModelTest, DamageSwapsTheTemplateAndResetsTheLook) {
    // Created before the outline index is applied, since the channel is looked up on this camera.
    OutlineCamera* outline = platform::GameObject::Create("Outline")->AddComponent<OutlineCamera>();
    road->Model().OutlineIndex = 2;
    road->ApplyModelSettings();
    ASSERT_EQ(outline->GetChannel(road->Model().Renderer()), 2);
    const std::string normal = ModelName();
    EXPECT_EQ(normal, RoadContent::TemplateName(road->m_entityType, Road::DamageType::None));

    struct Step {
        Road::DamageType Damage;
        bool Clear;
    };
    const Step steps[] = {{Road::DamageType::Warning, false},
                          {Road::DamageType::Damaged, false},
                          {Road::DamageType::None, true}};
    for (const Step& step : steps) {
        // No frame runs inside the loop, so the replaced object is only marked for destruction and
        // can still be questioned after the swap.
        const platform::GameObject* before = road->Model().RootObject();
        const platform::Renderer* oldRenderer = road->Model().Renderer();
        if (step.Clear) {
            road->ClearDamaged();
        } else {
            road->SetDamaged(step.Damage);
        }
        SCOPED_TRACE(platform::EnumToString(road->m_entityType));
        EXPECT_EQ(ModelName(), RoadContent::TemplateName(road->m_entityType, step.Damage));
        EXPECT_NE(road->Model().RootObject(), before);
        EXPECT_TRUE(before->IsDestroying());
        // The old renderer has to give up its channel with the swap; -1 stands for none. Only the
        // first step starts with an outline set, so it is the one that proves this.
        EXPECT_EQ(outline->GetChannel(oldRenderer), -1);
        EXPECT_EQ(road->Model().OutlineIndex, RoadModel::OutlineIndexNone);
        EXPECT_EQ(road->Model().TintColor, GameMaterials::TintColorNoEffect);
        EXPECT_EQ(road->Model().RootObject()->GetTransform()->Parent(), road->GetTransform());
    }
    EXPECT_FALSE(road->IsDamaged());
    EXPECT_FLOAT_EQ(road->m_damageTimer, 3.0f);

    // Clearing an undamaged road touches nothing, not even the timer.
    road->m_damageTimer = 1.5f;
    // The timer was set to 1.5 so that a reset to 3.0 would show.
    const platform::GameObject* kept = road->Model().RootObject();
    road->ClearDamaged();
    road->SetDamaged(Road::DamageType::None);
    EXPECT_EQ(road->Model().RootObject(), kept);
    EXPECT_FLOAT_EQ(road->m_damageTimer, 1.5f);
}

TEST_F(RoadModelTest, AnUnchangedPieceKeepsItsModelThroughRefreshes) {
    const platform::GameObject* model = road->Model().RootObject();
    map->RefreshAllRoads();
    engine.RunFrame();
    EXPECT_EQ(road->Model().RootObject(), model);
    // A new neighbour changes the piece, and with it the model.
    Road::Spawn({66, 82});
    engine.RunFrame();
    // The road now has neighbours to the north and east, so it turns into a corner.
    EXPECT_EQ(road->m_entityType, EntityType::RoadCorner);
    EXPECT_NE(road->Model().RootObject(), model);
    EXPECT_EQ(ModelName(), "RoadCorner");
}

TEST_F(RoadModelTest, FadingMovesTheMeshToTheFadedLayerAndClearingMovesItBack) {
    const int roadLayer = platform::LayerMask::NameToLayer("Road");
    const int fadedLayer = platform::LayerMask::NameToLayer("RoadFaded");
    ASSERT_GE(roadLayer, 0);
    ASSERT_GE(fadedLayer, 0);
    // A manager that exists already is kept, so the test works with the shared instance either
    // way.
    if (FadedBuildingManager::Instance == nullptr) {
        platform::GameObject::Create("Faded")->AddComponent<FadedBuildingManager>();
    }
    FadedBuildingManager* faded = FadedBuildingManager::Instance;
    platform::GameObject* mesh = road->Model().RootObject();
    EXPECT_EQ(mesh->GetLayer(), roadLayer);
    road->Model().Faded = true;
    road->ApplyModelSettings();
    EXPECT_EQ(mesh->GetLayer(), fadedLayer);
    EXPECT_EQ(faded->SourceMeshCount(), 1) << "drawn through the merged faded mesh";
    // Clear must undo the fading before it lets go of the mesh. The local pointer still reaches
    // the object afterwards, because no frame has run to destroy it.
    road->Model().Clear();
    EXPECT_EQ(mesh->GetLayer(), roadLayer);
    EXPECT_EQ(faded->SourceMeshCount(), 0);
    EXPECT_FALSE(road->Model().IsValid());
    EXPECT_EQ(road->Model().RootObject(), nullptr);
    // An empty model ignores applies and clears.
    road->ApplyModelSettings();
    road->Model().Clear();
}

TEST_F(RoadModelTest, ABounceInProgressMovesTheNewTemplateAtTheNextHeightChange) {
    road->Model().QuakeHeight = 0.2f;
    road->ApplyModelSettings();
    road->SetDamaged(Road::DamageType::Warning);
    // The new template starts at height 0 although QuakeHeight was 0.2 before the swap. It only
    // moves once an apply sees a different height, here 0.1.
    EXPECT_EQ(road->Model().RootObject()->GetTransform()->LocalPosition().y, 0.0f);
    road->Model().QuakeHeight = 0.1f;
    road->ApplyModelSettings();
    EXPECT_FLOAT_EQ(road->Model().RootObject()->GetTransform()->LocalPosition().y, 0.1f);
}

// At rest, a piece whose every open side meets a neighbour at rest shows the joined mesh; a bounce shows the
// whole piece, and its neighbours' too, until it settles.
TEST_F(RoadModelTest, APieceJoinsItsNeighboursOnlyWhileTheyAllRest) {
    const auto joined = [](Vector2i tile) {
        return Map::Instance->GetRoad(tile)->Model().ShowsJoinedMesh();
    };
    const auto triangles = [](const Road& piece) {
        return piece.Model().MeshFilter()->SharedMesh()->AllTriangles().size();
    };
    const Vector2i entrance{65, 83};
    EXPECT_TRUE(joined(road->TilePos()));
    EXPECT_TRUE(joined(entrance));
    // A fresh instance of the same template serves as the measure for the whole piece; the joined
    // mesh must have fewer triangles.
    const auto whole = platform::Instantiate(road->Model().RootObject()->GetName());
    EXPECT_LT(triangles(*road),
              whole->GetComponent<platform::MeshFilter>()->SharedMesh()->AllTriangles().size());
    platform::DestroyImmediate(whole);
    // The highway's ends are open toward nothing.
    EXPECT_FALSE(joined({30, 89}));
    EXPECT_FALSE(joined({99, 89}));
    EXPECT_TRUE(joined({31, 89}));

    Map::Instance->GetRoad(entrance)->TriggerQuake(0.0f, 0.5f, 0.4f);
    for (int frame = 0; frame < 5; ++frame) {
        engine.RunFrame();
    }
    // Makes sure that the bounce is in progress, or the checks below would say nothing about it.
    ASSERT_GT(Map::Instance->GetRoad(entrance)->Model().RootObject()->GetTransform()->LocalPosition().y,
              0.0f);
    EXPECT_FALSE(joined(entrance));
    EXPECT_FALSE(joined(road->TilePos()));
    // This is the entrance's neighbour on the far side, so it shows its whole piece as well. (65,
    // 86) is three tiles from the bounce and its own neighbours rest, so it stays joined.
    EXPECT_FALSE(joined({65, 84}));
    EXPECT_TRUE(joined({65, 86}));
    // Enough frames for the bounce to settle, after which the pieces must join again without a
    // refresh from the test.
    for (int frame = 0; frame < 60; ++frame) {
        engine.RunFrame();
    }
    EXPECT_TRUE(joined(entrance));
    EXPECT_TRUE(joined(road->TilePos()));
    EXPECT_TRUE(joined({65, 84}));
}

} // namespace
