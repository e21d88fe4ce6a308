/*
 * Builds the visible side of a vehicle, which is a body, a lights part and a citizen figure, and
 * plays the citizen's visit at a building. Create instantiates the parts and Init fills them from
 * citizen or delivery data, including colliders and property blocks. Other code then sets the
 * public fields for lights, highlight, unhappiness and outline, and ApplySettings compares them
 * with private copies of what is applied, so materials change only on a difference. A visit starts
 * in ArrivedAtBuilding, runs in the Visit routine and ends in Release, whose clearing of
 * m_building is what ReadyToLeave waits for.
 */
#include "vehicles/VehicleModel.h"

#include "buildings/Building.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "render/GameMaterials.h"
#include "render/OutlineCamera.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenSettings.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleAnimations.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"

#include <algorithm>
#include <cmath>

namespace {

// The renderer has to be there from the start, because Init looks it up on each part.
platform::GameObject* Part(const char* name, platform::Transform* parent) {
    platform::GameObject* part = platform::GameObject::Create(name, parent);
    part->AddComponent<platform::MeshFilter>();
    part->AddComponent<platform::MeshRenderer>();
    return part;
}

// The model's layout when the database names no template: root with body, lights and citizen below it.
VehicleModel* CreateBareModel(platform::Transform* parent) {
    platform::GameObject* root = platform::GameObject::Create("VehicleModel", parent);
    auto* model = root->AddComponent<VehicleModel>();
    model->m_goVehicle = Part("Vehicle", root->GetTransform());
    model->m_goLights = Part("Lights", root->GetTransform());
    model->m_goCitizen = Part("Citizen", root->GetTransform());
    return model;
}

// A part without a mesh filter is left as it is.
void SetMesh(platform::GameObject* part, std::shared_ptr<platform::Mesh> mesh) {
    if (auto* filter = part->GetComponent<platform::MeshFilter>()) {
        filter->SetSharedMesh(std::move(mesh));
    }
}

std::shared_ptr<platform::Mesh> MeshOf(platform::GameObject* part) {
    auto* filter = part != nullptr ? part->GetComponent<platform::MeshFilter>() : nullptr;
    return filter != nullptr ? filter->SharedMesh() : nullptr;
}

void DestroyColliders(platform::GameObject* part) {
    for (platform::Collider* collider : part->GetComponents<platform::Collider>()) {
        platform::DestroyImmediate(collider);
    }
}

// Alpha is scaled along with the colour channels.
platform::Color Scaled(platform::Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

} // namespace

// Copies only the part references and light colours. Renderers, property blocks and visit state
// are left for Init to set up. The references still name the source's parts until RemapReferences
// translates them.
std::unique_ptr<platform::Component> VehicleModel::Clone() const {
    auto copy = std::make_unique<VehicleModel>();
    copy->m_goVehicle = m_goVehicle;
    copy->m_goLights = m_goLights;
    copy->m_goCitizen = m_goCitizen;
    copy->HeadlightColor = HeadlightColor;
    copy->BrakelightColor = BrakelightColor;
    return copy;
}

// Falls back to a bare model when there is no database, no template name, or no VehicleModel on
// the instantiated root, so the caller gets an initialised model in each of these cases.
VehicleModel* VehicleModel::Create(Vehicle& vehicle) {
    VehicleModel* model = nullptr;
    const VehicleDatabase* database = VehicleDatabase::Instance;
    if (database != nullptr && !database->m_vehicleModelTemplate.empty()) {
        if (platform::GameObject* root =
                platform::Instantiate(database->m_vehicleModelTemplate, vehicle.GetTransform())) {
            model = root->GetComponent<VehicleModel>();
        }
    }
    if (model == nullptr) {
        model = CreateBareModel(vehicle.GetTransform());
    }
    model->Init(vehicle);
    return model;
}

void VehicleModel::RemapReferences(const platform::ObjectRemap& remap) {
    m_goVehicle = remap.Map(m_goVehicle);
    m_goLights = remap.Map(m_goLights);
    m_goCitizen = remap.Map(m_goCitizen);
}

// All three part references must be set, as they are used without a check. Citizen data is tried
// before delivery data; with neither, the body gets no mesh and the lights part is switched off.
void VehicleModel::Init(Vehicle& vehicle) {
    m_vehicle = &vehicle;
    m_rendererVehicle = m_goVehicle->GetComponent<platform::Renderer>();
    m_rendererLights = m_goLights->GetComponent<platform::Renderer>();
    m_rendererCitizen = m_goCitizen->GetComponent<platform::Renderer>();
    const VehicleData* data = vehicle.GetVehicleData();
    if (data != nullptr && data->GetCitizenData() != nullptr) {
        InitCitizenCar(*data->GetCitizenData());
    } else if (data != nullptr && data->GetDeliveryData() != nullptr) {
        InitTruck(*data->GetDeliveryData(), *data->GetGameObject());
    } else {
        m_goLights->SetActive(false);
    }
    m_goVehicle->SetActive(true);
    m_goCitizen->SetActive(false);
    // Requested and applied values start out equal, so ApplySettings leaves the lights alone until
    // somebody changes the request. The outline index below follows the same pattern.
    LightsOn = m_lightsOn = true;
    m_colorEffect = ColorEffect::None;
    OutlineIndex = m_outlineIndex = OutlineIndexNone;
    m_jumpTimer = PasrTimer();
    m_turnTimer = PasrTimer();
    // May be null; Visit then waits without showing the figure.
    m_citizenSettings = CitizenSettings::Instance;
}

// A citizen car carries its head and brake lights as two colours in the body material, so the
// separate lights part is switched off and ApplyLights works on the vehicle block.
void VehicleModel::InitCitizenCar(const CitizenData& citizen) {
    platform::Transform* body = m_goVehicle->GetTransform();
    SetMesh(m_goVehicle.Get(), citizen.m_vehicleMesh);
    body->SetLocalPositionAndRotation(platform::Vector3::Zero(), platform::Quaternion::Identity());
    body->SetLocalScale(platform::Vector3::One() * citizen.m_vehicleScale);
    // Needs the mesh and the local transform set above, since it measures both.
    InitVehicleCollision();
    if (m_rendererVehicle != nullptr) {
        m_propertyBlockVehicle =
            GameMaterials::InitRendererMaterial(*m_rendererVehicle, ShaderType::Combo, true);
    }
    if (m_propertyBlockVehicle != nullptr) {
        m_propertyBlockVehicle->SetColor(GameMaterials::ShaderPropKeyColor1, HeadlightColor);
        m_propertyBlockVehicle->SetColor(GameMaterials::ShaderPropIllumColor1, HeadlightColor);
        m_propertyBlockVehicle->SetColor(GameMaterials::ShaderPropKeyColor2, BrakelightColor);
        m_propertyBlockVehicle->SetColor(GameMaterials::ShaderPropIllumColor2, BrakelightColor);
    }
    platform::Transform* figure = m_goCitizen->GetTransform();
    SetMesh(m_goCitizen.Get(), citizen.m_citizenMesh);
    figure->SetLocalPositionAndRotation(platform::Vector3::Zero(), platform::Quaternion::Identity());
    figure->SetLocalScale(platform::Vector3::One() * citizen.m_citizenScale);
    InitCitizenCollision();
    if (m_rendererCitizen != nullptr) {
        m_propertyBlockCitizen =
            GameMaterials::InitRendererMaterial(*m_rendererCitizen, ShaderType::Standard, true);
    }
    m_goLights->SetActive(false);
}

// The body takes its placement from the local transform of the data object instead of a scale
// field.
void VehicleModel::InitTruck(const DeliveryData& delivery, const platform::GameObject& dataObject) {
    platform::Transform* body = m_goVehicle->GetTransform();
    const platform::Transform* placement = dataObject.GetTransform();
    SetMesh(m_goVehicle.Get(), delivery.m_vehicleMesh);
    body->SetLocalPositionAndRotation(placement->LocalPosition(), placement->LocalRotation());
    body->SetLocalScale(placement->LocalScale());
    InitVehicleCollision();
    if (m_rendererVehicle != nullptr) {
        m_propertyBlockVehicle =
            GameMaterials::InitRendererMaterial(*m_rendererVehicle, ShaderType::Standard, true);
    }
    // With a mesh of its own the lights part gets a property block, which makes ApplyLights tint
    // that part. Without one the block is not created here and the part is hidden.
    if (delivery.m_lightsMesh != nullptr) {
        SetMesh(m_goLights.Get(), delivery.m_lightsMesh);
        DestroyColliders(m_goLights.Get());
        if (m_rendererLights != nullptr) {
            m_propertyBlockLights =
                GameMaterials::InitRendererMaterial(*m_rendererLights, ShaderType::SelfIllum, true);
        }
    } else {
        m_goLights->SetActive(false);
    }
    m_goCitizen->SetActive(false);
}

// Measures the body and gives it a capsule collider. Without a mesh the old colliders are still
// removed, but no new one is added and the extents keep their earlier values.
void VehicleModel::InitVehicleCollision() {
    platform::GameObject* body = m_goVehicle.Get();
    const std::shared_ptr<platform::Mesh> mesh = MeshOf(body);
    DestroyColliders(body);
    if (mesh == nullptr) {
        return;
    }
    // This box is only a measuring tool: its centre and size are read right after it is added, and
    // it is destroyed before the capsule goes on.
    auto* box = body->AddComponent<platform::BoxCollider>();
    const platform::Vector3 c = box->Center();
    const platform::Vector3 s = box->Size();
    const platform::Transform* transform = body->GetTransform();
    const platform::Vector3 p = transform->LocalPosition();
    const platform::Quaternion q = transform->LocalRotation();
    const platform::Vector3 k = transform->LocalScale();
    // Takes the box centre from the body's space into the parent's: scale, then rotate, then move.
    const platform::Vector3 m = q * platform::Vector3(c.x * k.x, c.y * k.y, c.z * k.z) + p;
    const platform::Vector3 rotated = q * s;
    const platform::Vector3 h{std::fabs(rotated.x * k.x) * 0.5f, std::fabs(rotated.y * k.y) * 0.5f,
                              std::fabs(rotated.z * k.z) * 0.5f};
    // Each pair holds the minimum and maximum on one axis. With centre 0.5, size 1, scale 2, no
    // rotation and no offset, the middle lies at 1 and the half size is 1, giving 0 to 2.
    m_extentsX = {m.x - h.x, m.x + h.x};
    m_extentsY = {m.y - h.y, m.y + h.y};
    m_extentsZ = {m.z - h.z, m.z + h.z};
    platform::DestroyImmediate(box);
    auto* capsule = body->AddComponent<platform::CapsuleCollider>();
    capsule->SetDirection(platform::CapsuleDirection::Z);
    capsule->SetCenter(c);
    // Collider sizes are in local space, so the border is divided by the scale to come out the
    // same in the parent's space; the scale must not be zero. For a size of 1 by 0.8 by 2, scale 2
    // and a border of 0.2, the radius is 0.5 + 0.1 = 0.6 and the height 2 + 0.2 = 2.2.
    capsule->SetRadius(std::max(s.x, s.y) * 0.5f + ExtraCollisionBorder / k.x);
    capsule->SetHeight(s.z + 2.0f * ExtraCollisionBorder / k.z);
}

void VehicleModel::InitCitizenCollision() {
    platform::GameObject* figure = m_goCitizen.Get();
    const std::shared_ptr<platform::Mesh> mesh = MeshOf(figure);
    DestroyColliders(figure);
    if (mesh == nullptr) {
        return;
    }
    auto* capsule = figure->AddComponent<platform::CapsuleCollider>();
    const platform::Vector3 k = figure->GetTransform()->LocalScale();
    // Starts from the new capsule's own size and widens it by 0.2 on each side and at each end,
    // measured after scaling. At a scale of 0.5 the local radius therefore grows by 0.4.
    capsule->SetRadius(capsule->Radius() + 0.2f / k.x);
    capsule->SetHeight(capsule->Height() + 0.4f / k.y);
}

void VehicleModel::Destroy() {
    // Ends a running visit first, so the building gets its point back and drops the subscriptions
    // before the object goes.
    Reset(true);
    if (m_outlineIndex != OutlineIndexNone && OutlineCamera::Instance != nullptr) {
        OutlineCamera::Instance->RemoveRenderer(m_rendererVehicle);
        OutlineCamera::Instance->RemoveRenderer(m_rendererLights);
        OutlineCamera::Instance->RemoveRenderer(m_rendererCitizen);
    }
    platform::Destroy(GetGameObject());
}

// After Destroy the building reference is already cleared and nothing is left to do here.
void VehicleModel::OnDestroy() {
    // Torn down without a despawn: the building must not keep calling into a dead model.
    if (Building* building = m_building.Get()) {
        building->m_upgradeCallback.Unsubscribe(m_upgradeToken);
        building->m_despawnCallback.Unsubscribe(m_despawnToken);
    }
    m_building = nullptr;
}

bool VehicleModel::VehicleVisible() const {
    return m_rendererVehicle != nullptr && m_rendererVehicle->IsVisible();
}

void VehicleModel::ShowVehicle(bool state) {
    m_goVehicle->SetActive(state);
}

void VehicleModel::ShowCitizen(bool state) {
    m_goCitizen->SetActive(state);
}

// Null when the body is missing or carries no animations component.
VehicleAnimations* VehicleModel::GetAnimations() const {
    return m_goVehicle != nullptr ? m_goVehicle->GetComponent<VehicleAnimations>() : nullptr;
}

void VehicleModel::ApplySettings() {
    ApplyLights();
    ApplyEffect();
    // Tests the applied effect, so it has to follow ApplyEffect; on the step where unhappiness
    // ends, the pulse no longer overwrites the restored tint.
    if (m_colorEffect == ColorEffect::Unhappy && m_vehicle != nullptr) {
        const platform::Color red = m_vehicle->m_unHappyColor;
        // Alpha swings between 0.2 and 1.2 once per second of scaled time. At 0.25 seconds the
        // ping-pong gives 0.5 and alpha is 0.7.
        const float alpha = platform::Mathf::PingPong(2.0f * platform::Time::ScaledTime(), 1.0f) + 0.2f;
        const platform::Color pulse{red.r, red.g, red.b, alpha};
        for (const platform::SharedPropertyBlock& block : {m_propertyBlockVehicle, m_propertyBlockCitizen}) {
            if (block != nullptr) {
                block->SetColor(GameMaterials::ShaderPropTintColor, pulse);
            }
        }
    }
    ApplyOutline();
}

// Returns whether the requested state differed from the applied one.
bool VehicleModel::ApplyLights() {
    if (LightsOn == m_lightsOn) {
        return false;
    }
    m_lightsOn = LightsOn;
    if (m_propertyBlockLights != nullptr) {
        // A separate lights mesh is dimmed by a black tint, with alpha 0 when on and 0.6 when off.
        // Otherwise the glow colours in the body material drop to 40 percent.
        m_propertyBlockLights->SetColor(GameMaterials::ShaderPropTintColor,
                                        {0.0f, 0.0f, 0.0f, m_lightsOn ? 0.0f : 0.6f});
    } else if (m_propertyBlockVehicle != nullptr) {
        const float factor = m_lightsOn ? 1.0f : 0.4f;
        m_propertyBlockVehicle->SetColor(GameMaterials::ShaderPropIllumColor1,
                                         Scaled(HeadlightColor, factor));
        m_propertyBlockVehicle->SetColor(GameMaterials::ShaderPropIllumColor2,
                                         Scaled(BrakelightColor, factor));
    }
    return true;
}

void VehicleModel::SetTint(platform::Color tint, float sun) {
    for (const platform::SharedPropertyBlock& block : {m_propertyBlockVehicle, m_propertyBlockCitizen}) {
        if (block != nullptr) {
            block->SetColor(GameMaterials::ShaderPropTintColor, tint);
            block->SetFloat(GameMaterials::ShaderPropEnableSun, sun);
        }
    }
}

bool VehicleModel::ApplyEffect() {
    // Highlighting wins over unhappiness, and an unhappy car shows its pulse again once the
    // highlight is removed.
    const ColorEffect desired =
        Highlighted ? ColorEffect::Highlighted : (UnhappyEffect ? ColorEffect::Unhappy : ColorEffect::None);
    if (desired == m_colorEffect) {
        return false;
    }
    // The old effect is taken off before the new one goes on, because both write the same tint;
    // the other order would wipe out the new colour.
    if (m_colorEffect == ColorEffect::Highlighted) {
        SetTint(GameMaterials::TintColorNoEffect, 1.0f);
    } else if (m_colorEffect == ColorEffect::Unhappy) {
        if (m_rendererVehicle != nullptr) {
            GameMaterials::SetRendererMaterial(*m_rendererVehicle, ShaderType::Combo, true);
        }
        if (m_rendererCitizen != nullptr) {
            GameMaterials::SetRendererMaterial(*m_rendererCitizen, ShaderType::Standard, true);
        }
        for (const platform::SharedPropertyBlock& block : {m_propertyBlockVehicle, m_propertyBlockCitizen}) {
            if (block != nullptr) {
                block->SetColor(GameMaterials::ShaderPropTintColor, GameMaterials::TintColorNoEffect);
            }
        }
    }
    m_colorEffect = desired;
    if (desired == ColorEffect::Unhappy) {
        for (platform::Renderer* renderer : {m_rendererVehicle, m_rendererCitizen}) {
            if (renderer != nullptr) {
                GameMaterials::SetRendererMaterial(*renderer, ShaderType::SelfIllum, true);
            }
        }
    } else if (desired == ColorEffect::Highlighted) {
        SetTint(GameMaterials::TintColorHighlight, 0.0f);
    }
    return true;
}

void VehicleModel::ApplyOutline() {
    if (OutlineIndex == m_outlineIndex) {
        return;
    }
    m_outlineIndex = OutlineIndex;
    OutlineCamera* outline = OutlineCamera::Instance;
    if (outline == nullptr) {
        return;
    }
    // Parts without a renderer are skipped. The none index takes the renderers out of the outline
    // camera, while other values add them under that index.
    for (platform::Renderer* renderer : {m_rendererVehicle, m_rendererLights, m_rendererCitizen}) {
        if (renderer == nullptr) {
            continue;
        }
        if (m_outlineIndex == OutlineIndexNone) {
            outline->RemoveRenderer(renderer);
        } else {
            outline->AddRenderer(renderer, m_outlineIndex);
        }
    }
}

void VehicleModel::ArrivedAtBuilding(Building* building) {
    // Ends an earlier visit before m_building and the tokens are overwritten, since its point and
    // subscriptions could not be given back afterwards. Passing null therefore just ends the
    // visit.
    Reset(true);
    if (building == nullptr) {
        return;
    }
    m_building = building;
    m_upgradeToken = building->m_upgradeCallback.Subscribe([this] { OnBuildingUpgradedOrDespawned(); });
    m_despawnToken = building->m_despawnCallback.Subscribe([this] { OnBuildingUpgradedOrDespawned(); });
    // A negative index means no point was free; Visit then keeps the figure hidden.
    m_buildingPointIndex = building->GetFreePointIndex();
    StartRoutine(Visit());
}

// Meant to be called repeatedly: it records the wish to leave and returns true once Release has
// cleared the building. Without a visit it returns true on the first call.
bool VehicleModel::ReadyToLeave() {
    m_requestToLeave = true;
    return m_building == nullptr;
}

platform::Routine VehicleModel::Visit() {
    // Clears a request left over from earlier, which would otherwise end this visit as soon as it
    // was checked.
    m_requestToLeave = false;
    // With no point or no settings there is nothing to animate, so the visit only waits for the
    // request to leave.
    if (m_buildingPointIndex < 0 || m_citizenSettings == nullptr) {
        while (!m_requestToLeave) {
            co_await platform::NextFrame{};
        }
        Release(true);
        co_return;
    }
    // A request made during this delay is not looked at until the delay is over.
    co_await platform::Seconds{m_citizenSettings->GetAppearanceDelay()};
    m_goCitizen->SetActive(true);
    float actionTimer = m_citizenSettings->GetActionDelay();
    float turnAngle = 0.0f;
    float hopHeight = 0.0f;
    while (true) {
        const CitizenSettings& settings = *m_citizenSettings;
        actionTimer -= platform::Time::DeltaTime();
        if (actionTimer <= 0.0f) {
            float duration = 0.0f;
            if (settings.GetActionType() == CitizenSettings::ActionType::Turn) {
                turnAngle = settings.GetTurnDegrees();
                m_turnTimer.Init(0.0f, settings.turnAwayTime, settings.GetTurnHoldTime(),
                                 settings.turnBackTime);
                m_turnTimer.PlayOnce();
                duration = m_turnTimer.TotalTime();
            } else {
                hopHeight = settings.GetHopHeight();
                m_jumpTimer.Init(0.0f, settings.hopUpTime, 0.0f, settings.hopDownTime);
                m_jumpTimer.PlayOnce();
                duration = m_jumpTimer.TotalTime();
            }
            // The pause is counted from the end of the action, so actions do not overlap: a hop of
            // 1.5 seconds with a delay of 3 puts the next action 4.5 seconds away.
            actionTimer = duration + settings.GetActionDelay();
        }
        // Looked up again on each pass, as the building may have gone while the routine was
        // suspended.
        Building* building = m_building.Get();
        if (building == nullptr) {
            co_return;
        }
        // Computed from the building on each frame, so the figure follows it if it moves or
        // rotates.
        const platform::Vector3 position = building->GetPointWorldSpace(m_buildingPointIndex) +
                                           platform::Vector3::Up() * UpdateJump(hopHeight);
        const platform::Quaternion rotation = building->GetTransform()->Rotation() *
                                              platform::Quaternion::Euler(0.0f, UpdateTurn(turnAngle), 0.0f);
        m_goCitizen->GetTransform()->SetPositionAndRotation(position, rotation);
        // Waits for a hop to finish so the figure does not vanish in mid-air. A turn is not waited
        // for.
        if (m_requestToLeave && m_jumpTimer.IsStopped()) {
            // Release is called directly because Reset would stop all routines, including this
            // one.
            Release(true);
            co_return;
        }
        co_await platform::NextFrame{};
    }
}

// Each call advances the timer by a frame, so call it once per frame. With quadratic ease-out an
// output of 0.5 becomes 0.75, which for a maximum of 0.4 lifts the figure by 0.3.
float VehicleModel::UpdateJump(float maxHeight) {
    const float output = m_jumpTimer.Tick(platform::Time::DeltaTime());
    const platform::Ease ease =
        m_citizenSettings != nullptr ? m_citizenSettings->jumpEasing : platform::Ease::QuadraticEaseOut;
    return output > 0.0f ? platform::Easing::Evaluate(ease, output) * maxHeight : 0.0f;
}

// Works like UpdateJump but in degrees. At zero output the figure faces along the building's own
// rotation.
float VehicleModel::UpdateTurn(float maxDegrees) {
    const float output = m_turnTimer.Tick(platform::Time::DeltaTime());
    const platform::Ease ease =
        m_citizenSettings != nullptr ? m_citizenSettings->turnEasing : platform::Ease::QuadraticEaseOut;
    return output > 0.0f ? platform::Easing::Evaluate(ease, output) * maxDegrees : 0.0f;
}

// Stops the routine before releasing, so Visit cannot go on with a point that was already given
// back. Does nothing when no visit is running.
void VehicleModel::Reset(bool releaseBuildingPoint) {
    if (m_building == nullptr) {
        return;
    }
    StopAllRoutines();
    Release(releaseBuildingPoint);
}

// With false the building is not told that the point is free, although this model forgets it
// either way.
void VehicleModel::Release(bool releaseBuildingPoint) {
    Building* building = m_building.Get();
    if (building == nullptr) {
        return;
    }
    if (releaseBuildingPoint && m_buildingPointIndex >= 0) {
        building->ReleasePointIndex(m_buildingPointIndex);
    }
    // Marks the point as no longer held, so it cannot be handed back twice.
    m_buildingPointIndex = -1;
    building->m_upgradeCallback.Unsubscribe(m_upgradeToken);
    building->m_despawnCallback.Unsubscribe(m_despawnToken);
    m_building = nullptr;
    // Returns to the driving look whatever ShowVehicle and ShowCitizen set during the visit.
    m_goVehicle->SetActive(true);
    m_goCitizen->SetActive(false);
}
