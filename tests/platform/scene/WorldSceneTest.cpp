/*
 * Runs one small scene for 600 frames without a window and checks rendering, physics and particles
 * against each other. MakeBox builds boxes that can be both drawn and hit, and their layers and
 * places decide which of them the camera and the ray may find. Each frame is run first and queried
 * afterwards, so the checks see that frame's finished state. The particle totals are checked in
 * the loop and again after it.
 */
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The name serves for both the object and its material. Each box gets a material of its own, and
// the renderer is returned because the test asks it about visibility; the object is reached
// through it.
MeshRenderer* MakeBox(const std::string& name, Vector3 position, int layer) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->SetLayer(layer);
    object->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box(Vector3::One()));
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Material::Create(Shader::Find("Test/Opaque"), name));
    object->AddComponent<BoxCollider>();
    return renderer;
}

} // namespace

// The engine's world layers together over a long headless run: what the camera sees, what rays hit and
// what a looping and a one-shot particle system hold must stay consistent frame after frame.
TEST(WorldScene, SixHundredHeadlessFramesKeepHitsVisibilityAndParticlesConsistent) {
    Engine engine;
    constexpr int kBuildingLayer = 8;
    constexpr int kHiddenLayer = 9;

    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0.5f, -10});
    // The direction depends on where the camera stands, so the position has to be set first.
    cameraObject->GetTransform()->LookAt(Vector3::Zero());
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetCullingMask(~LayerMask::Bit(kHiddenLayer));

    GameObject::Create("Sun")->AddComponent<Light>();

    MeshRenderer* front = MakeBox("Front", {0, 0, 0}, kBuildingLayer);
    MeshRenderer* behind = MakeBox("Behind", {0, 0, 6}, kBuildingLayer);
    MeshRenderer* hidden = MakeBox("Hidden", {3, 0, 0}, kHiddenLayer);
    // This box shares the building layer with the visible ones, so its place 20 units behind the
    // camera is what must keep it out of view and off the ray.
    MeshRenderer* outside = MakeBox("Outside", {0, 0, -30}, kBuildingLayer);

    auto* fountain = GameObject::Create("Fountain")->AddComponent<ParticleSystem>();
    fountain->Main.Looping = true;
    fountain->Main.StartLifetime = 1.0f;
    fountain->Emission.RateOverTime = 30.0f;
    fountain->Play();

    auto* burst = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    burst->Main.Looping = false;
    burst->Main.Duration = 1.0f;
    burst->Main.StartLifetime = 3.0f;
    burst->Emission.RateOverTime = 0.0f;
    burst->Emission.SetSingleBurst(25);
    burst->Play();

    RaycastHit hits[4];
    for (int frame = 1; frame <= 600; ++frame) {
        engine.RunFrame();

        // Projecting the origin to the screen and back gives a ray through Front's centre. It
        // falls 0.5 over 10 units, so at z = 6 it is at y = -0.3, still within Behind's half
        // height of 0.5.
        Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(Vector3::Zero()));
        int count = Physics::RaycastNonAlloc(ray, hits, 4, 100.0f, LayerMask::Bit(kBuildingLayer));
        // The array has room for four, so an unexpected third hit would show in the count.
        // Stopping here also keeps the next lines from reading unfilled entries.
        ASSERT_EQ(count, 2) << "frame " << frame;
        ASSERT_EQ(hits[0].Collider->GetGameObject(), front->GetGameObject());
        ASSERT_EQ(hits[1].Collider->GetGameObject(), behind->GetGameObject());

        ASSERT_TRUE(front->IsVisible());
        ASSERT_FALSE(hidden->IsVisible()) << "culled by the camera's mask";
        ASSERT_FALSE(outside->IsVisible()) << "behind the camera";

        if (frame > 90) {
            ASSERT_NEAR(fountain->ParticleCount(), 30, 2) << "a steady state of rate x lifetime";
        }
        // This frame has to fall after the burst's one-second cycle but before its three-second
        // particles die.
        if (frame == 120) {
            EXPECT_FALSE(burst->IsEmitting()) << "past its one-second cycle";
            EXPECT_EQ(burst->ParticleCount(), 25) << "its particles still live";
        }
    }
    EXPECT_TRUE(fountain->IsEmitting());
    EXPECT_EQ(burst->ParticleCount(), 0);
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_EQ(RenderSystem::Get().NullBackend()->PresentedFrames(), 600);
}
