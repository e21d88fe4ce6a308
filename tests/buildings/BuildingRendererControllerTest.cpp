/*
 * Checks how a building model's renderers are sorted into material groups and how fading, tints,
 * shadows, outlines and visibility then reach them. The first fixture assembles a model object by
 * hand and passes it straight to a controller. The second registers a template and lets
 * BuildingModel load it and make the controller itself. In both, the GameMaterials component is
 * created before a controller, and the static state is reset before and after each test. Most
 * checks read the renderers back (shared material, layer, number of property block pushes), so
 * they test the effect on the scene and not just the controller's own record.
 */
#include "buildings/BuildingRendererController.h"

#include "buildings/BuildingAnimateRotators.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingLevel.h"
#include "buildings/BuildingModel.h"
#include "buildings/BuildingSourceModel.h"
#include "buildings/FadedBuildingManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "render/GameMaterials.h"
#include "render/OutlineCamera.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::Renderer;
using Group = BuildingRendererController::Group;

// The values only have to differ from each other. The fixture binds each one to a layer name, and
// the fading test compares GetLayer with them.
constexpr int kLayerNormal = 9;
constexpr int kLayerFaded = 10;
constexpr int kLayerNoEffects = 11;

// Extra parts: 0 plain, 1 illuminated, 2 translucent, 3 illuminated and translucent, 4 disabled.
class BuildingRendererControllerTest : public testing::Test {
protected:
    // The statics are reset first, then the materials component is created, then the model, so
    // that a controller made by a test finds all of them in place. m_root has to be set before the
    // first call of Part, which hangs its object under it.
    BuildingRendererControllerTest() {
        platform::LayerMask::SetLayerName(kLayerNormal, "Building");
        platform::LayerMask::SetLayerName(kLayerFaded, "BuildingFaded");
        platform::LayerMask::SetLayerName(kLayerNoEffects, "NoEffects");
        // LayerNormal is static and would carry over from one test to the next, so it goes back to
        // -1 here and again in the destructor.
        BuildingRendererController::LayerNormal = -1;
        GameMaterials::ResetForTests();
        GameObject::Create("GameMaterials")->AddComponent<GameMaterials>();
        m_root = GameObject::Create("Model");
        auto* source = m_root->AddComponent<BuildingSourceModel>();
        source->building = Part("Building");
        source->ground = Part("Ground");
        // The position in this list is the index that Make uses, so "Extra3" is the part that
        // index 3 refers to.
        for (int i = 0; i < 5; ++i) {
            source->extra.emplace_back(Part("Extra" + std::to_string(i)));
        }
        m_source = source;
    }
    // A destructor's body runs before the members are destroyed, so the statics are reset while
    // m_engine still exists.
    ~BuildingRendererControllerTest() override {
        GameMaterials::ResetForTests();
        BuildingRendererController::LayerNormal = -1;
    }

    // Builds a child of the model on the normal layer with a one-triangle mesh as well as a
    // renderer. The mesh filter matters to the fading test, which counts the meshes handed to the
    // faded manager.
    GameObject* Part(const std::string& name) {
        GameObject* part = GameObject::Create(name, m_root->GetTransform());
        part->SetLayer(kLayerNormal);
        auto mesh = platform::Mesh::Create(name);
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        mesh->SetTriangles({0, 1, 2});
        part->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
        part->AddComponent<platform::MeshRenderer>();
        return part;
    }

    using KeyColors = BuildingRendererController::KeyColors;

    // The three lists hold indices into the source's extra parts: disabled, illuminated,
    // translucent, in that order. Index 3 stands in both of the last two, which is how Extra3 ends
    // up in the IllumTrans group, while 0 stands in none and stays in Main.
    std::unique_ptr<BuildingRendererController> Make(KeyColors keyColors = KeyColors::ChromaKeyed) {
        return std::make_unique<BuildingRendererController>(
            m_root, keyColors, std::vector<int32_t>{4}, std::vector<int32_t>{1, 3},
            std::vector<int32_t>{2, 3}, BuildingRendererController::ModelSource::Authored);
    }

    // Searches by object name. The true argument takes in inactive objects too, which the tests
    // need in order to find Extra4 after it has been switched off. An unknown name gives null, and
    // the callers use the result without a check, so a misspelt name crashes the test.
    Renderer* RendererOf(const std::string& name) const {
        for (Renderer* r : m_root->GetComponentsInChildren<Renderer>(true)) {
            if (r->GetGameObject()->GetName() == name) {
                return r;
            }
        }
        return nullptr;
    }

    // Reads the block held by the renderer, so it shows what has been pushed and not what the
    // controller has merely been told.
    static platform::Color TintOf(const Renderer* renderer) {
        platform::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        return block.GetColor(GameMaterials::ShaderPropTintColor);
    }

    // Declared first, so the engine exists before the constructor creates objects and is destroyed
    // after the other members.
    platform::Engine m_engine;
    GameObject* m_root = nullptr;
    BuildingSourceModel* m_source = nullptr;
};

// Each row pairs a part with its group and the materials it should carry while the model is opaque
// and while it is translucent. Extra2 and Extra3 have the same material in both columns, as they
// are translucent to begin with.
TEST_F(BuildingRendererControllerTest, SortsEachPartIntoOneGroupWithItsMaterials) {
    auto controller = Make();
    struct Row {
        const char* Part;
        Group Expected;
        std::shared_ptr<platform::Material> Opaque;
        std::shared_ptr<platform::Material> Translucent;
    };
    const Row rows[] = {
        {"Building", Group::Main, GameMaterials::ComboOpaque(), GameMaterials::ComboAlpha()},
        {"Extra0", Group::Main, GameMaterials::ComboOpaque(), GameMaterials::ComboAlpha()},
        {"Extra1", Group::Illum, GameMaterials::SelfIllumOpaque(), GameMaterials::SelfIllumAlpha()},
        {"Extra2", Group::Trans, GameMaterials::StandardAlpha(), GameMaterials::StandardAlpha()},
        {"Extra3", Group::IllumTrans, GameMaterials::SelfIllumAlpha(), GameMaterials::SelfIllumAlpha()},
        {"Ground", Group::Ground, GameMaterials::StandardOpaque(), GameMaterials::StandardAlpha()},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(controller->GroupOf(RendererOf(row.Part)), row.Expected) << row.Part;
        EXPECT_EQ(RendererOf(row.Part)->SharedMaterial(), row.Opaque) << row.Part;
    }
    controller->SetTranslucent(true);
    for (const Row& row : rows) {
        EXPECT_EQ(RendererOf(row.Part)->SharedMaterial(), row.Translucent) << row.Part;
    }
    // The false leaves the ground out: Ground keeps the StandardAlpha it got from SetTranslucent,
    // while Building turns invisible.
    controller->SetInvisible(false);
    EXPECT_EQ(RendererOf("Building")->SharedMaterial(), GameMaterials::Invisible());
    EXPECT_EQ(RendererOf("Ground")->SharedMaterial(), GameMaterials::StandardAlpha()) << "ground excluded";

    // Six are the building, the ground and Extra0 to Extra3. The disabled Extra4 is neither
    // counted nor given a group.
    EXPECT_EQ(controller->RendererCount(), 6);
    EXPECT_EQ(controller->GroupOf(RendererOf("Extra4")), Group::None);
    EXPECT_FALSE(m_source->extra[4].Get()->ActiveSelf()) << "a disabled part is switched off";
}

TEST_F(BuildingRendererControllerTest, WithoutKeyColoursTheMainGroupUsesTheStandardShader) {
    // Everything but the key colour setting is as in the first test, where Building carries
    // ComboOpaque, so the change of material comes from that setting alone.
    auto controller = Make(KeyColors::Plain);
    EXPECT_EQ(controller->MainShader(), ShaderType::Standard);
    EXPECT_EQ(RendererOf("Building")->SharedMaterial(), GameMaterials::StandardOpaque());
}

// Extra3 has to stay out of shadows even when both settings are turned on for the model. Extra2,
// which is translucent but not illuminated, does follow the setting, so it is the combination that
// is excluded.
TEST_F(BuildingRendererControllerTest, AnIlluminatedTranslucentPartNeverTakesPartInShadows) {
    auto controller = Make();
    controller->SetShadowCaster(true);
    controller->SetShadowReceiver(true);
    EXPECT_EQ(RendererOf("Extra3")->ShadowCasting(), platform::ShadowCastingMode::Off);
    EXPECT_FALSE(RendererOf("Extra3")->ReceiveShadows());
    EXPECT_EQ(RendererOf("Extra2")->ShadowCasting(), platform::ShadowCastingMode::On);
    controller->SetShadowCaster(false);
    EXPECT_EQ(RendererOf("Building")->ShadowCasting(), platform::ShadowCastingMode::Off);
}

TEST_F(BuildingRendererControllerTest, FadingMovesThePartsToTheFadedLayerAndRegistersTheirMeshes) {
    // The manager has to exist before SetFaded is called, since that call is what hands it the
    // meshes.
    auto* faded = GameObject::Create("Faded")->AddComponent<FadedBuildingManager>();
    auto controller = Make();
    controller->SetFaded(true, GroundPlate::Excluded);
    EXPECT_EQ(faded->SourceMeshCount(), 5) << "building and the four collected extras";
    EXPECT_EQ(RendererOf("Extra2")->GetGameObject()->GetLayer(), kLayerFaded);
    EXPECT_EQ(RendererOf("Ground")->GetGameObject()->GetLayer(), kLayerNormal);

    // Fading a model that is already faded adds only what is new: the five meshes are not
    // registered twice, and the ground makes six.
    controller->SetFaded(true, GroundPlate::Included);
    EXPECT_EQ(faded->SourceMeshCount(), 6);
    EXPECT_EQ(RendererOf("Ground")->GetGameObject()->GetLayer(), kLayerFaded);

    controller->SetFaded(false, GroundPlate::Excluded);
    EXPECT_EQ(faded->SourceMeshCount(), 0) << "unfading takes the ground out whatever the argument";
    EXPECT_EQ(RendererOf("Ground")->GetGameObject()->GetLayer(), kLayerNormal);
    EXPECT_EQ(RendererOf("Building")->GetGameObject()->GetLayer(), kLayerNormal);
    EXPECT_EQ(RendererOf("Extra4")->GetGameObject()->GetLayer(), kLayerNormal)
        << "a disabled part is left alone";

    // Unlike an excluded-ground fade, this setting moves the ground as well. Turning it off has to
    // lead back to the normal layer.
    controller->SetNoEffects(true);
    EXPECT_EQ(RendererOf("Ground")->GetGameObject()->GetLayer(), kLayerNoEffects);
    controller->SetNoEffects(false);
    EXPECT_EQ(RendererOf("Building")->GetGameObject()->GetLayer(), kLayerNormal);
}

TEST_F(BuildingRendererControllerTest, ARepeatedTintIsPushedOnceAndOnlyToItsGroup) {
    auto controller = Make();
    Renderer* main = RendererOf("Building");
    Renderer* illum = RendererOf("Extra1");
    // Both counts are baselines. The checks below look at the difference, so pushes made while the
    // controller was built do not matter.
    const int mainPushes = main->PropertyBlockSetCount();
    const int illumPushes = illum->PropertyBlockSetCount();
    const platform::Color tint(0.0f, 0.0f, 0.0f, 0.6f);

    controller->SetTintColor(tint);
    EXPECT_NE(TintOf(main), tint) << "no effect before the push";
    controller->UpdateMaterialProperties();
    EXPECT_EQ(TintOf(main), tint);
    EXPECT_EQ(TintOf(RendererOf("Ground")), tint) << "the ground shares the main block";
    // Setting an equal tint must not mark the block as changed. With the first update that makes
    // three updates and two identical tints, yet the main renderer's count rises by one in all.
    controller->SetTintColor(tint);
    controller->UpdateMaterialProperties();
    controller->UpdateMaterialProperties();

    EXPECT_EQ(main->PropertyBlockSetCount(), mainPushes + 1);
    EXPECT_EQ(illum->PropertyBlockSetCount(), illumPushes);
    // Changes only the illuminated block, so this time the count of Extra1 goes up and that of
    // Building stays where it was.
    controller->SetAlpha_I(0.25f);
    controller->UpdateMaterialProperties();
    EXPECT_EQ(illum->PropertyBlockSetCount(), illumPushes + 1);
    EXPECT_EQ(main->PropertyBlockSetCount(), mainPushes + 1);
}

TEST_F(BuildingRendererControllerTest, SwitchingAPartLitMovesItBetweenMainAndIlluminatedOnly) {
    auto controller = Make();
    Renderer* plain = RendererOf("Extra0");
    controller->SetExtraModelIlluminated(plain, true);
    EXPECT_EQ(controller->GroupOf(plain), Group::Illum);
    EXPECT_EQ(plain->SharedMaterial(), GameMaterials::SelfIllumOpaque());
    // Taken after the switch, so the single push expected below comes from
    // UpdateMaterialProperties. A part that changes group needs the block of its new group even
    // though that block's values have not changed.
    const int pushes = plain->PropertyBlockSetCount();
    controller->SetExtraModelIlluminated(plain, true);
    controller->UpdateMaterialProperties();
    EXPECT_EQ(plain->PropertyBlockSetCount(), pushes + 1) << "one push of the block it joined";
    controller->UpdateMaterialProperties();
    EXPECT_EQ(plain->PropertyBlockSetCount(), pushes + 1);

    controller->SetExtraModelIlluminated(plain, false);
    EXPECT_EQ(controller->GroupOf(plain), Group::Main);
    // Back in Main the part carries StandardOpaque, whereas the first test finds ComboOpaque on
    // the same part fresh from Make.
    EXPECT_EQ(plain->SharedMaterial(), GameMaterials::StandardOpaque());

    // Parts from the two translucent groups ignore the switch in both directions, and a model-wide
    // SetOpaque does not give them an opaque material either.
    for (const char* translucent : {"Extra2", "Extra3"}) {
        Renderer* part = RendererOf(translucent);
        const Group before = controller->GroupOf(part);
        controller->SetExtraModelIlluminated(part, true);
        controller->SetExtraModelIlluminated(part, false);
        EXPECT_EQ(controller->GroupOf(part), before) << translucent;
        controller->SetOpaque(true);
        EXPECT_EQ(part->SharedMaterial()->IsTransparent(), true) << translucent << " stays translucent";
    }
}

TEST_F(BuildingRendererControllerTest, AnOutlineChannelOutsideZeroToThreeRemovesTheModel) {
    auto* outline = GameObject::Create("Outline")->AddComponent<OutlineCamera>();
    auto controller = Make();
    controller->SetOutline(2);
    EXPECT_EQ(outline->RendererCount(), 6);
    EXPECT_EQ(outline->GetChannel(RendererOf("Ground")), 2);
    controller->SetOutline(4);
    EXPECT_EQ(outline->RendererCount(), 0);
    // Channel 0 is valid and registers the model again, so that the -1 after it has something to
    // remove. Without this step the last check would pass on an already empty camera.
    controller->SetOutline(0);
    controller->SetOutline(-1);
    EXPECT_EQ(outline->RendererCount(), 0);
}

// The root has no BuildingSourceModel, so the controller works from the child objects: GroundSlab
// is taken as the ground because of its name, and Body falls into Main. Hiding the model without
// its ground then disables Body alone.
TEST_F(BuildingRendererControllerTest, AModelWithoutSourceTakesItsGroundByName) {
    GameObject* root = GameObject::Create("Plain");
    GameObject* body = GameObject::Create("Body", root->GetTransform());
    body->AddComponent<platform::MeshRenderer>();
    GameObject* slab = GameObject::Create("GroundSlab", root->GetTransform());
    auto* slabRenderer = slab->AddComponent<platform::MeshRenderer>();
    BuildingRendererController controller(root, KeyColors::Plain, {}, {}, {},
                                          BuildingRendererController::ModelSource::Authored);
    EXPECT_EQ(controller.GroundRenderer(), slabRenderer);
    EXPECT_EQ(controller.GroupOf(body->GetComponent<Renderer>()), Group::Main);
    controller.SetVisible(false, GroundPlate::Excluded);
    EXPECT_FALSE(body->GetComponent<Renderer>()->IsEnabled());
    EXPECT_TRUE(slabRenderer->IsEnabled());
}

} // namespace

namespace {

// A model template with a main mesh and two spinning extra parts, the second of which its level disables.
class BuildingModelRenderControlTest : public testing::Test {
protected:
    // Registers a template whose function builds the model, then a building type with one level
    // whose only variant names that template. The level disables extra part 1.
    BuildingModelRenderControlTest() {
        GameMaterials::ResetForTests();
        GameObject::Create("GameMaterials")->AddComponent<GameMaterials>();
        platform::TemplateLibrary::Register("TestSpinner", [] {
            GameObject* root = GameObject::Create("Spinner");
            auto* source = root->AddComponent<BuildingSourceModel>();
            source->building = WithRenderer("Building", root);
            // A braced list is evaluated from left to right, so the root's children are Building,
            // Rotor and Spare, in that order. The test finds the body and the rotor by child index
            // and relies on this.
            source->extra = {WithRenderer("Rotor", root), WithRenderer("Spare", root)};
            root->AddComponent<BuildingAnimateSpin>()->m_extraModelIndex = 0;
            // The second spinner sits on an object below Spare and carries index 1, the part that
            // the level disables. It must be skipped, which leaves one animator.
            GameObject* holder = GameObject::Create("SpareHolder", source->extra[1].Get()->GetTransform());
            holder->AddComponent<BuildingAnimateSpin>()->m_extraModelIndex = 1;
            return root;
        });
        m_data = GameObject::Create("Type")->AddComponent<BuildingData>();
        m_level = GameObject::Create("Level1", m_data->GetTransform())->AddComponent<BuildingLevel>();
        m_level->Init(1);
        m_level->m_variants = {{"TestSpinner", false, nullptr, 0}};
        m_level->m_extraModelsDisabled = {1};
        m_parent = GameObject::Create("Building")->GetTransform();
    }
    ~BuildingModelRenderControlTest() override {
        // Cleared by hand because this body runs before the members are destroyed. Otherwise the
        // model would outlive both its template and the materials that its renderers use.
        m_model.Clear();
        platform::TemplateLibrary::Remove("TestSpinner");
        GameMaterials::ResetForTests();
    }

    // Parts here have no mesh, since the test looks only at materials, property blocks and
    // rotation.
    static platform::Ref<GameObject> WithRenderer(const std::string& name, GameObject* root) {
        GameObject* part = GameObject::Create(name, root->GetTransform());
        part->AddComponent<platform::MeshRenderer>();
        return part;
    }

    platform::Engine m_engine;
    BuildingData* m_data = nullptr;
    BuildingLevel* m_level = nullptr;
    platform::Transform* m_parent = nullptr;
    BuildingModel m_model;
};

TEST_F(BuildingModelRenderControlTest, AModelDrivesItsRenderersThroughTheControllerAndTicksItsAnimators) {
    ASSERT_FALSE(m_model.Set(*m_data, *m_level, 0, false, m_parent));
    // The cast makes sure that the model made the real controller and not some other
    // implementation behind the same interface.
    ASSERT_NE(dynamic_cast<BuildingRendererController*>(m_model.RendererController()), nullptr);
    EXPECT_EQ(m_model.AnimatorCount(), 1) << "the disabled part's animator is not taken";
    Renderer* body =
        m_model.RootObject()->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Renderer>();
    EXPECT_EQ(body->SharedMaterial(), GameMaterials::StandardOpaque());

    // Counted from here so that earlier pushes do not matter. Three rounds then ask for the same
    // highlight tint, as a caller would on every frame, and only the first may reach the renderer.
    const int pushes = body->PropertyBlockSetCount();
    for (int frame = 0; frame < 3; ++frame) {
        m_model.TintColor = GameMaterials::TintColorHighlight;
        m_model.ApplySettings();
    }
    EXPECT_EQ(body->PropertyBlockSetCount(), pushes + 1) << "a repeated tint is pushed once";

    // No frame runs between the two Animate calls below, so the change of rotation between them
    // has to come from the second call itself.
    m_engine.RunFrame();
    platform::Transform* rotor = m_model.RootObject()->GetTransform()->GetChild(1);
    m_model.Animate(/*buildingHasPower=*/true);
    const platform::Quaternion first = rotor->LocalRotation();
    m_model.Animate(/*buildingHasPower=*/true);
    EXPECT_NE(rotor->LocalRotation(), first);
}

} // namespace
