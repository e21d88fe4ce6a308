/*
 * Builds two scene objects in code, a vehicle entity and its model, and hands their builder
 * functions to the template library under fixed names. The vehicle builder fills in default
 * sprites, runs a tuning callback kept in one shared slot, then adds the idle sound. The callback
 * is looked up when the builder runs, so it may be set before or after Register and affects
 * vehicles built later.
 */
#include "content/vehicles/VehicleTemplates.h"

#include "content/audio/AudioContent.h"
#include "content/markers/MarkerSprites.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleAnimations.h"
#include "vehicles/VehicleModel.h"

namespace VehicleTemplates {
namespace {

// A function-local static is constructed on first use, so the slot is ready even if another file
// sets it during static initialisation.
std::function<void(Vehicle&)>& Tuning() {
    static std::function<void(Vehicle&)> tune;
    return tune;
}

platform::GameObject* Part(const char* name, platform::Transform* parent) {
    platform::GameObject* part = platform::GameObject::Create(name, parent);
    part->AddComponent<platform::MeshFilter>();
    part->AddComponent<platform::MeshRenderer>();
    return part;
}

// A waiting citizen's head and shoulders.
platform::SpritePtr NewCitizenIcon() {
    return platform::SpriteAtlas::Current().FindOrAdd("collect_new_citizen", [] {
        const platform::Color body(0.36f, 0.66f, 0.42f, 1.0f);
        platform::SpriteImage image = platform::SpriteImage::Circle(64, {0.98f, 0.95f, 0.88f, 1.0f});
        // 16 = (64 - 32) / 2 and, on the next line, 22 = (64 - 20) / 2 centre both shapes across
        // the 64-wide badge.
        image.Stamp(platform::SpriteImage::RoundedRectangle(32, 18, 8.0f, body), 16, 12);
        image.Stamp(platform::SpriteImage::Circle(20, body), 22, 34);
        return image;
    });
}

platform::GameObject* BuildVehicle() {
    platform::GameObject* root = platform::GameObject::Create(kVehicleTemplate);
    auto* vehicle = root->AddComponent<Vehicle>();
    const MarkerSprites markers = MarkerSprites::Get();
    vehicle->m_newCitizenSprite = NewCitizenIcon();
    vehicle->m_newDeliverySprite = markers.Truck;
    vehicle->m_adWatchSprite = markers.Truck;
    // Calling an empty std::function throws, hence the test. Running after the sprite defaults
    // lets the callback replace them.
    if (Tuning()) {
        Tuning()(*vehicle);
    }
    auto* idle = root->AddComponent<platform::AudioSource>();
    idle->SetLoop(true);
    idle->SetVolume(0.0f);
    idle->SetSpatial(true);
    idle->SetRolloff(AudioContent::kCarIdleNear, AudioContent::kCarIdleFar);
    idle->SetGroup(AudioContent::kCarIdleGroup);
    return root;
}

platform::GameObject* BuildModel() {
    platform::GameObject* root = platform::GameObject::Create(kModelTemplate);
    auto* model = root->AddComponent<VehicleModel>();
    model->m_goVehicle = Part("Body", root->GetTransform());
    model->m_goLights = Part("Lights", root->GetTransform());
    model->m_goCitizen = Part("Citizen", root->GetTransform());
    // The animations sit on the body, a sibling of the lights and the citizen, not on the root.
    auto* animations = model->m_goVehicle->AddComponent<VehicleAnimations>();
    animations->m_jumpPos = {0.0f, 0.0f, 0.0f};
    return root;
}

} // namespace

void SetVehicleTuning(std::function<void(Vehicle&)> tune) {
    Tuning() = std::move(tune);
}

void Register() {
    platform::TemplateLibrary::Register(kVehicleTemplate, BuildVehicle);
    platform::TemplateLibrary::Register(kModelTemplate, BuildModel);
}

} // namespace VehicleTemplates
