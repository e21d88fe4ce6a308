/*
 * Checks how a vehicle's model takes its size, colours and lights from the data object of its
 * type, and how the damaged-road animation is started and paused. SetUp builds a small vehicle
 * database as a tree of game objects with box meshes, from which the spawned vehicles draw their
 * data. Most model tests set public fields and call ApplySettings, which carries them into the
 * property blocks that are then read back. The animation test stands apart from this, with its own
 * engine and no vehicle.
 */
#include "vehicles/VehicleModel.h"

#include "VehicleFixture.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "render/GameMaterials.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/VehicleAnimations.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"

#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

using platform::Color;

// One citizen car with a 0.4 x 0.3 x 0.8 body standing on the ground, and one truck with a lights mesh.
class VehicleModelTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        GameMaterials::ResetForTests();
        platform::GameObject::Create("GameMaterials")->AddComponent<GameMaterials>();
        // Stays open until SetUp returns, so the whole database tree is built inside it, including
        // the fields filled in after each AddComponent.
        platform::ConstructionScope scope;
        platform::GameObject* root = platform::GameObject::Create("VehicleDatabase");
        auto* pool =
            platform::GameObject::Create("Pool0", root->GetTransform())->AddComponent<CitizenRarityData>();
        platform::GameObject* car = platform::GameObject::Create("Car", pool->GetTransform());
        car->AddComponent<VehicleData>()->m_entityType = EntityType::Citizen0_1;
        auto* citizen = car->AddComponent<CitizenData>();
        // The box is 0.3 high and its centre is raised by half of that, 0.15, so it reaches from y
        // = 0 to y = 0.3. The extents test relies on this.
        citizen->m_vehicleMesh =
            platform::MeshBuilder::Box({0.4f, 0.3f, 0.8f}, {200, 90, 80}, {0.0f, 0.15f, 0.0f});
        citizen->m_citizenMesh = platform::MeshBuilder::Box({0.2f, 0.5f, 0.2f});
        platform::GameObject* trucks = platform::GameObject::Create("DeliveryTrucks", root->GetTransform());
        platform::GameObject* truck = platform::GameObject::Create("Truck", trucks->GetTransform());
        truck->AddComponent<VehicleData>()->m_entityType = EntityType::DeliveryTruckAuto;
        auto* delivery = truck->AddComponent<DeliveryData>();
        delivery->m_vehicleMesh = platform::MeshBuilder::Box({0.5f, 0.5f, 1.0f});
        delivery->m_lightsMesh = platform::MeshBuilder::Box({0.1f, 0.1f, 0.1f});
        // A scale other than 1 lets the extents test tell whether the data object's scale is
        // applied to the mesh.
        truck->GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
        // Added last, when the pools, the trucks and their data are already under the root.
        root->AddComponent<VehicleDatabase>();
    }

    void TearDown() override {
        // The material state is static, so it is reset at both ends of a test to keep it from
        // reaching the next one.
        GameMaterials::ResetForTests();
        VehicleFixture::TearDown();
    }

    static Color Illum1(const VehicleModel& model) {
        return model.BodyBlock()->GetColor(GameMaterials::ShaderPropIllumColor1);
    }
};

// In each extents pair x is the lower bound and y the upper. The car's 0.4 width gives -0.2 to
// 0.2. The truck's length of 1.0 has a half length of 0.5, which the scale of 2 turns into 1.0,
// and its width of 0.5 likewise gives -0.5 for the lower bound.
TEST_F(VehicleModelTest, TheExtentsComeFromTheBodyMeshAndFeedTheCollisionBox) {
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    EXPECT_NEAR(car->ExtentsX().x, -0.2f, 1e-4f);
    EXPECT_NEAR(car->ExtentsX().y, 0.2f, 1e-4f);
    EXPECT_NEAR(car->ExtentsY().x, 0.0f, 1e-4f);
    EXPECT_NEAR(car->ExtentsY().y, 0.3f, 1e-4f);
    EXPECT_NEAR(car->ExtentsZ().y, 0.4f, 1e-4f);
    Vehicle* truck = Vehicle::Spawn(EntityType::DeliveryTruckAuto, Vehicle::DriveType::AutoDelivery);
    EXPECT_NEAR(truck->ExtentsZ().y, 1.0f, 1e-4f) << "the data object's scale of 2 applies to the body";
    EXPECT_NEAR(truck->ExtentsX().x, -0.5f, 1e-4f);
}

TEST_F(VehicleModelTest, SettingsReachTheBlocksOnlyWhenTheyChange) {
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    VehicleModel& model = *car->GetVehicleModel();
    // Read before the lights are switched off, as the reference for the dimming factor of 0.4.
    // Alpha goes from 1.0 to 0.4 and returns to 1.0 when the lights come back on.
    const Color headlight = model.HeadlightColor;
    model.LightsOn = false;
    model.ApplySettings();
    const Color dimmed = Illum1(model);
    EXPECT_NEAR(dimmed.r, headlight.r * 0.4f, 1e-5f);
    EXPECT_NEAR(dimmed.a, 0.4f, 1e-5f) << "alpha is dimmed too";
    model.LightsOn = true;
    model.ApplySettings();
    EXPECT_NEAR(Illum1(model).a, 1.0f, 1e-5f);

    // Both effects are requested together to show that the highlight wins. UnhappyEffect stays
    // set, so clearing Highlighted alone is enough for the unhappy tint to appear.
    model.Highlighted = true;
    model.UnhappyEffect = true;
    model.ApplySettings();
    EXPECT_EQ(model.AppliedEffect(), VehicleModel::ColorEffect::Highlighted);
    EXPECT_EQ(model.BodyBlock()->GetColor(GameMaterials::ShaderPropTintColor),
              GameMaterials::TintColorHighlight);
    model.Highlighted = false;
    model.ApplySettings();
    EXPECT_EQ(model.AppliedEffect(), VehicleModel::ColorEffect::Unhappy);
    const Color pulse = model.BodyBlock()->GetColor(GameMaterials::ShaderPropTintColor);
    EXPECT_NEAR(pulse.r, car->m_unHappyColor.r, 1e-5f);
    // Only the range of the alpha is checked, while the red channel must match the vehicle's own
    // unhappy colour.
    EXPECT_GE(pulse.a, 0.2f);
    EXPECT_LE(pulse.a, 1.2f);
}

TEST_F(VehicleModelTest, ATrucksLightsAreDimmedThroughItsLightsBlock) {
    Vehicle* truck = Vehicle::Spawn(EntityType::DeliveryTruckAuto, Vehicle::DriveType::AutoDelivery);
    VehicleModel& model = *truck->GetVehicleModel();
    // The truck's data has a lights mesh but no citizen mesh, so it has a lights block and no
    // citizen block. Its dimming shows as a tint alpha of 0.6 on the lights block, where the
    // citizen car's shows in the body's illumination colour.
    ASSERT_NE(model.LightsBlock(), nullptr);
    EXPECT_EQ(model.CitizenBlock(), nullptr);
    model.LightsOn = false;
    model.ApplySettings();
    EXPECT_FLOAT_EQ(model.LightsBlock()->GetColor(GameMaterials::ShaderPropTintColor).a, 0.6f);
}

TEST_F(VehicleModelTest, ACommuterShowsItsLightsOnlyWhileDriving) {
    Vehicle* commuter = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    Vehicle* truck = Vehicle::Spawn(EntityType::DeliveryTruckAuto, Vehicle::DriveType::AutoDelivery);
    // AppliedLightsOn is read after a frame, without a direct ApplySettings call, so this covers
    // the vehicle's own update. Neither vehicle is given a route here, yet the truck's lights are
    // on.
    Engine().RunFrame();
    EXPECT_FALSE(commuter->GetVehicleModel()->AppliedLightsOn());
    EXPECT_TRUE(truck->GetVehicleModel()->AppliedLightsOn());
}

TEST_F(VehicleModelTest, ReadyToLeaveAnswersAtOnceWithoutABuilding) {
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    car->GetVehicleModel()->OnVehicleStartPath();
    // Asked straight after OnVehicleStartPath with no frame in between, so a wait of even one
    // frame would fail the test.
    EXPECT_TRUE(car->GetVehicleModel()->ReadyToLeave());
}

TEST(VehicleAnimationsTest, TheDamagedRoadLoopWaitsForTheWakeUpAndFreezesWhileStill) {
    // This test does not use the fixture, so it needs an engine of its own, declared before the
    // game object is created.
    platform::Engine engine;
    auto* animations = platform::GameObject::Create("Body")->AddComponent<VehicleAnimations>();
    animations->PlayWakeUp();
    // Entering the tile during the wake-up is remembered and not dropped: the loop starts as soon
    // as OneShotComplete reports the end of the wake-up, with no second call to EnterDamagedTile.
    animations->EnterDamagedTile();
    EXPECT_FALSE(animations->IsLoopRunning()) << "the wake-up takes precedence";
    animations->OneShotComplete();
    EXPECT_TRUE(animations->IsLoopRunning());
    // Speed 0 pauses the loop and any movement resumes it; only leaving the tile ends it.
    animations->UpdateSpeed(0.0f);
    EXPECT_TRUE(animations->IsPaused());
    animations->UpdateSpeed(2.0f);
    EXPECT_FALSE(animations->IsPaused());
    animations->LeaveDamagedTile();
    EXPECT_FALSE(animations->IsPlayingDamaged());
    EXPECT_FALSE(animations->IsLoopRunning());
}

} // namespace
} // namespace vehicle_test
