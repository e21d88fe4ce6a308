/*
 * Builds the disaster objects in code: the manager with its fire and saucer, the template for what
 * the saucer's beam carries, and the airplane template. Objects are assembled as small
 * hierarchies, and the pointers to their parts are stored in the fields of Ufo, Airplane and
 * DisasterManager. Tuning comes from the disaster table, read once in Install and once more when
 * the airplane template is registered. Templates are registered as functions that build the object
 * when called, so they capture what they need by value.
 */
#include "content/vehicles/DisasterContent.h"

#include "content/vehicles/AirplaneMesh.h"
#include "content/vehicles/DisasterLink.h"
#include "content/vehicles/DisasterTable.h"
#include "content/vehicles/UfoMeshes.h"
#include "content/vehicles/UfoPartMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "render/GameMaterials.h"
#include "vehicles/Airplane.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/Fire.h"
#include "vehicles/Ufo.h"

#include <memory>
#include <string>

using platform::GameObject;
using platform::Vector3;

namespace {

// From the ship's belly down to just above a roof under the saucer's cruising height.
constexpr float kBeamLength = 3.2f;
constexpr float kShieldAlpha = 0.35f;
constexpr float kBeamAlpha = 0.45f;

// The position is relative to the parent, so offsets add up down the hierarchy.
GameObject* Child(const char* name, platform::Transform* parent, Vector3 localPosition = Vector3::Zero()) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition(localPosition);
    return object;
}

// Returns the renderer without a material; the caller chooses one, through Opaque or PartMaterial.
platform::MeshRenderer* AddMesh(GameObject& object, std::shared_ptr<platform::Mesh> mesh) {
    object.AddComponent<platform::MeshFilter>()->SetSharedMesh(std::move(mesh));
    return object.AddComponent<platform::MeshRenderer>();
}

void Opaque(platform::MeshRenderer& renderer) {
    GameMaterials::InitRendererMaterialGeneralPurpose(renderer);
}

// The saucer's parts take their materials when it first wakes.
void PartMaterial(platform::Renderer& renderer, bool opaque, float alpha = 1.0f) {
    // Records the wish on a component of the renderer's own object instead of setting a material
    // here.
    auto* material = renderer.GetGameObject()->AddComponent<UfoPartMaterial>();
    material->m_opaque = opaque;
    material->m_alpha = alpha;
}

platform::TweenAnimationEntry Entry(const char* id, platform::TweenAnimationKind kind, platform::Vector4 end,
                                    float duration) {
    platform::TweenAnimationEntry entry;
    entry.Id = id;
    entry.Kind = kind;
    entry.EndValue = end;
    entry.Duration = duration;
    // Nothing starts by itself; an entry waits until it is played. With IgnoreTimeScale off, it
    // also slows and stops with the game's time.
    entry.AutoPlay = false;
    entry.IgnoreTimeScale = false;
    return entry;
}

void AddAlienAnimations(GameObject& alien, Ufo& ufo) {
    auto* animations = alien.AddComponent<platform::TweenAnimation>();
    // The end value is zero and the jump is relative, so the alien lands where it took off.
    platform::TweenAnimationEntry jump = Entry("Jump", platform::TweenAnimationKind::LocalJump, {}, 0.45f);
    jump.Relative = true;
    jump.JumpPower = 0.22f;
    animations->Add(jump);
    platform::TweenAnimationEntry death =
        Entry("Death", platform::TweenAnimationKind::LocalRotate, {360.0f, 0.0f, 720.0f, 0.0f}, 1.2f);
    death.Relative = true;
    death.Loops = -1;
    death.EaseType = platform::Ease::Linear;
    animations->Add(death);
    ufo.m_alienAnimations = animations;
}

void AddShipAnimations(GameObject& container, Ufo& ufo) {
    auto* animations = container.AddComponent<platform::TweenAnimation>();
    platform::TweenAnimationEntry shake =
        Entry("Shake", platform::TweenAnimationKind::ShakeRotation, {12.0f, 4.0f, 12.0f, 0.0f}, 3.0f);
    shake.Vibrato = 14;
    animations->Add(shake);
    // The animations sit on the container, so a shake moves the ship, the alien and the shield
    // together, but not the beam or the trail, which hang from the root.
    ufo.m_modelAnimations = animations;
}

void RegisterBeamContent() {
    std::shared_ptr<platform::Mesh> mesh = UfoMeshes::BeamContent();
    // The mesh is built once and captured as a shared pointer, so objects made from this template
    // use the same one.
    platform::TemplateLibrary::Register(DisasterContent::kBeamContentTemplate, [mesh] {
        GameObject* root = GameObject::Create(DisasterContent::kBeamContentTemplate);
        Opaque(*AddMesh(*root, mesh));
        auto* body = root->AddComponent<platform::Rigidbody>();
        // Without this the body would fall under gravity, against the pull of the beam.
        body->UseGravity = false;
        return root;
    });
}

void AddBeam(Ufo& ufo, platform::Transform* root) {
    GameObject* beam = Child("Beam", root, {0.0f, -0.2f, 0.0f});
    PartMaterial(*AddMesh(*Child("BeamCone", beam->GetTransform()), UfoMeshes::Beam(kBeamLength)), false,
                 kBeamAlpha);
    ufo.m_beam = beam;
    // The start marker is at the lower end: -3.2 + 0.3 puts it 2.9 below the beam object, which is
    // itself 0.2 below the root, so 3.1 below the saucer. The end marker sits 0.15 below the beam
    // object, just under the belly. Since the cone and this marker both use kBeamLength, they stay
    // matched when it changes.
    ufo.m_beamStart =
        Child("BeamStart", beam->GetTransform(), {0.0f, -kBeamLength + 0.3f, 0.0f})->GetTransform();
    ufo.m_beamEnd = Child("BeamEnd", beam->GetTransform(), {0.0f, -0.15f, 0.0f})->GetTransform();
    ufo.m_beamContentTemplate = DisasterContent::kBeamContentTemplate;
}

void AddTrail(Ufo& ufo, platform::Transform* root) {
    auto* trail = Child("Trail", root)->AddComponent<platform::TrailRenderer>();
    trail->Time = 0.6f;
    trail->StartWidth = 0.8f;
    trail->EndWidth = 0.0f;
    trail->StartColor = platform::Color(0.7f, 0.95f, 0.7f, 0.8f);
    trail->EndColor = platform::Color(0.7f, 0.95f, 0.7f, 0.0f);
    PartMaterial(*trail, false);
    // The trail starts both disabled and not emitting, so both have to be switched on before it
    // draws.
    trail->SetEmitting(false);
    trail->SetEnabled(false);
    ufo.m_trail = trail;
}

} // namespace

Ufo* DisasterContent::CreateUfo(const DisasterTable& table, platform::Transform* parent) {
    // Registered before the saucer is made, because AddBeam stores this template's name on it.
    RegisterBeamContent();
    GameObject* root = GameObject::Create("Ufo", parent);
    // Switched off before any component is added, so the saucer is inactive while it is still
    // being filled in. It is also returned inactive, and the caller has to activate it to make it
    // appear.
    root->SetActive(false);
    auto* ufo = root->AddComponent<Ufo>();
    // Applied before the model is built, because the ship's colours and the alien's starting
    // position are read from ufo further down.
    table.ApplyTo(*ufo);
    root->AddComponent<platform::SphereCollider>()->SetRadius(1.0f);
    GameObject* container = Child("ModelContainer", root->GetTransform());
    ufo->m_modelContainer = container;
    AddShipAnimations(*container, *ufo);
    GameObject* ship = Child("Ship", container->GetTransform());
    AddMesh(*ship, UfoMeshes::Ship(ufo->m_chroma1, ufo->m_chroma2));
    ufo->m_shipModel = ship;
    GameObject* alien = Child("Alien", container->GetTransform(), ufo->m_alienStartingPos);
    PartMaterial(*AddMesh(*alien, UfoMeshes::Alien()), true);
    AddAlienAnimations(*alien, *ufo);
    ufo->m_alienModel = alien;
    GameObject* shield = Child("Shield", container->GetTransform(), {0.0f, -0.02f, 0.0f});
    PartMaterial(*AddMesh(*shield, UfoMeshes::Shield()), false, kShieldAlpha);
    ufo->m_shield = shield;
    AddBeam(*ufo, root->GetTransform());
    AddTrail(*ufo, root->GetTransform());
    return ufo;
}

DisasterManager* DisasterContent::Install() {
    const DisasterTable table = DisasterTable::Read(DisasterTable::TablePath());
    GameObject* root = GameObject::Create("DisasterManager");
    // Both components must exist before the table is applied, since that call tunes them together.
    auto* fire = root->AddComponent<Fire>();
    auto* manager = root->AddComponent<DisasterManager>();
    table.ApplyTo(*manager, *fire);
    manager->m_fireDisaster = fire;
    // The saucer becomes a child of the manager's object, so it shares that object's lifetime.
    manager->m_ufoDisaster = CreateUfo(table, root->GetTransform());
    root->AddComponent<DisasterLink>();
    return manager;
}

void DisasterContent::RegisterAirplaneTemplate(const char* name) {
    std::shared_ptr<platform::Mesh> mesh = AirplaneMesh::Build();
    const DisasterTable table = DisasterTable::Read(DisasterTable::TablePath());
    // Copied into a string because the function below may run after the caller's character pointer
    // has gone.
    const std::string templateName = name;
    platform::TemplateLibrary::Register(templateName, [mesh, table, templateName] {
        GameObject* root = GameObject::Create(templateName);
        auto* airplane = root->AddComponent<Airplane>();
        table.ApplyTo(*airplane);
        // The body hangs under its own Bank node, so tilting that node rolls the plane without
        // turning the root or the trail attached to it.
        GameObject* bank = Child("Bank", root->GetTransform());
        airplane->m_bankContainer = bank->GetTransform();
        Opaque(*AddMesh(*Child("Body", bank->GetTransform()), mesh));
        auto* trail = Child("Trail", root->GetTransform(), {0.0f, 0.05f, -0.2f})
                          ->AddComponent<platform::TrailRenderer>();
        trail->Time = 0.8f;
        trail->StartWidth = 0.06f;
        trail->EndWidth = 0.0f;
        trail->StartColor = platform::Color(1.0f, 1.0f, 1.0f, 0.6f);
        trail->EndColor = platform::Color(1.0f, 1.0f, 1.0f, 0.0f);
        // Without an alpha material the trail keeps the one it has, and the template can still be
        // built.
        if (GameMaterials::StandardAlpha()) {
            trail->SetSharedMaterial(GameMaterials::StandardAlpha());
        }
        // Emission starts off, so placing a new plane does not draw a streak; it has to be turned
        // on through m_trail.
        trail->SetEmitting(false);
        airplane->m_trail = trail;
        return root;
    });
}
