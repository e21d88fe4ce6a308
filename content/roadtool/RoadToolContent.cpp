/*
 * Supplies the road tool's models, particle effects and tuning. Install registers the templates,
 * gives the map the names of three of them, and creates the RoadPlacement object with its colours
 * and timing. The builder functions are registered as pointers, so a model is made when its
 * template is used, not at registration. The two particle effects are registered under their own
 * name constants and differ only in name, colour and duration.
 */
#include "content/roadtool/RoadToolContent.h"

#include "content/props/BoxModel.h"
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <array>

using platform::Color;
using platform::Color32;
using platform::GameObject;
using platform::Vector3;

namespace {

// Just above the road surface, so the marks are never hidden by the road model.
constexpr float kMarkHeight = 0.08f;

// A flat white plate, 0.9 wide so that a rim of 0.05 of the tile stays free on each side.
GameObject* InvalidRoad() {
    GameObject* root = BoxModel::Root("InvalidRoad");
    BoxModel::AddBox(root->GetTransform(), "Mark", {0.9f, 0.02f, 0.9f}, {255, 255, 255, 255},
                     {0.0f, kMarkHeight, 0.0f});
    return root;
}

// The blade is at +Z, so that is the front. The parts stack without gaps: the tracks reach from 0
// to 0.12, the body from 0.11 to 0.29 and the cab from 0.29 to 0.49. If one part changes height,
// the ones above it must follow.
GameObject* Bulldozer() {
    GameObject* root = BoxModel::Root("Bulldozer");
    const Color32 yellow{242, 184, 24, 255};
    const Color32 dark{50, 50, 54, 255};
    BoxModel::AddBox(root->GetTransform(), "Body", {0.4f, 0.18f, 0.5f}, yellow, {0.0f, 0.2f, -0.05f});
    BoxModel::AddBox(root->GetTransform(), "Cab", {0.3f, 0.2f, 0.25f}, yellow, {0.0f, 0.39f, -0.12f});
    BoxModel::AddBox(root->GetTransform(), "TrackLeft", {0.1f, 0.12f, 0.55f}, dark, {-0.22f, 0.06f, -0.05f});
    BoxModel::AddBox(root->GetTransform(), "TrackRight", {0.1f, 0.12f, 0.55f}, dark, {0.22f, 0.06f, -0.05f});
    BoxModel::AddBox(root->GetTransform(), "Blade", {0.55f, 0.16f, 0.05f}, {150, 150, 156, 255},
                     {0.0f, 0.1f, 0.27f});
    return root;
}

// Four arrows, one on each neighbour tile, each pointing away from the centre tile.
GameObject* Arrows() {
    GameObject* root = GameObject::Create("RoadPlacementArrows");
    struct ArrowRow {
        const char* Name;
        Vector3 Offset;
        float Yaw;
    };
    const std::array<ArrowRow, 4> rows = {{
        {"North", {0.0f, 0.0f, 1.0f}, 0.0f},
        {"East", {1.0f, 0.0f, 0.0f}, 90.0f},
        {"South", {0.0f, 0.0f, -1.0f}, 180.0f},
        {"West", {-1.0f, 0.0f, 0.0f}, 270.0f},
    }};
    for (const ArrowRow& row : rows) {
        GameObject* arrow = GameObject::Create(row.Name, root->GetTransform());
        arrow->GetTransform()->SetLocalPosition(row.Offset);
        // Each arrow is modelled pointing to +Z, and the yaw turns it toward its own offset: 90
        // degrees turns +Z to +X for the east tile. Offset and yaw in a row therefore belong
        // together.
        arrow->GetTransform()->SetLocalEulerAngles({0.0f, row.Yaw, 0.0f});
        // The shaft ends at -0.1 + 0.175 = 0.075 and the head starts at 0.14 - 0.07 = 0.07, so
        // they overlap slightly and leave no gap.
        BoxModel::AddBox(arrow->GetTransform(), "Shaft", {0.14f, 0.02f, 0.35f}, {255, 255, 255, 255},
                         {0.0f, kMarkHeight, -0.1f});
        BoxModel::AddBox(arrow->GetTransform(), "Head", {0.34f, 0.02f, 0.14f}, {255, 255, 255, 255},
                         {0.0f, kMarkHeight, 0.14f});
    }
    return root;
}

// Throws ten particles once and does not loop. The duration is also the upper limit of a
// particle's life, so it should not be under 0.4, the lower limit; the callers pass 1.0 and 0.8.
GameObject* Burst(const char* name, Color color, float duration) {
    GameObject* root = GameObject::Create(name);
    auto* system = root->AddComponent<platform::ParticleSystem>();
    system->Main.Duration = duration;
    system->Main.Looping = false;
    system->Main.StartLifetime = {0.4f, duration};
    system->Main.StartSpeed = {0.5f, 1.5f};
    system->Main.StartSize = {0.08f, 0.16f};
    system->Main.StartColor = {color};
    system->Main.GravityModifier = 0.3f;
    // No steady stream: the particles come from the single burst alone.
    system->Emission.RateOverTime = 0.0f;
    system->Emission.SetSingleBurst(10);
    return root;
}

GameObject* RoadPlacementParticles() {
    return Burst(RoadToolContent::kRoadPlacementParticles, Color{1.0f, 0.9f, 0.4f, 1.0f}, 1.0f);
}

GameObject* CleanUpParticles() {
    return Burst(RoadToolContent::kCleanUpParticles, Color{0.6f, 0.5f, 0.4f, 1.0f}, 0.8f);
}

} // namespace

void RoadToolContent::RegisterTemplates() {
    platform::TemplateLibrary::Register(kInvalidRoadTemplate, &InvalidRoad);
    platform::TemplateLibrary::Register(kBulldozerTemplate, &Bulldozer);
    platform::TemplateLibrary::Register(kArrowsTemplate, &Arrows);
    platform::TemplateLibrary::Register(kRoadPlacementParticles, &RoadPlacementParticles);
    platform::TemplateLibrary::Register(kCleanUpParticles, &CleanUpParticles);
}

// Tiles crossed once, twice and three times or more; each tint keeps part of the road's own colours.
void RoadToolContent::Configure(RoadPlacement& tool) {
    // The alpha rises with the count as well, from 0.55 to 0.65, and the demolishing tint is
    // stronger still at 0.7.
    tool.m_buildingColors = {Color{1.0f, 0.85f, 0.25f, 0.55f}, Color{1.0f, 0.55f, 0.1f, 0.6f},
                             Color{0.95f, 0.3f, 0.05f, 0.65f}};
    tool.m_demolishingColor = Color{1.0f, 0.15f, 0.15f, 0.7f};
    // A long section speeds up towards its end so that it never keeps the player waiting.
    tool.m_tilePlacementDelay = platform::AnimationCurve::EaseInOut(0.0f, 0.12f, 1.0f, 0.04f);
    tool.m_tilePlacementLength = platform::AnimationCurve::EaseInOut(0.0f, 0.35f, 1.0f, 0.25f);
    // Goes from 0.15 down to 0.06, so demolition also speeds up but stays slower than building at
    // both ends.
    tool.m_demolitionDelay = platform::AnimationCurve::EaseInOut(0.0f, 0.15f, 1.0f, 0.06f);
    tool.m_finalPlacementTime = 0.2f;
}

RoadPlacement* RoadToolContent::Install(Map& map) {
    // Registered before the map gets the names, so each name already has its template.
    RegisterTemplates();
    map.m_invalidRoadPrefab = kInvalidRoadTemplate;
    map.m_bulldozerPrefab = kBulldozerTemplate;
    map.m_roadPlacementArrowsPrefab = kArrowsTemplate;
    platform::ConstructionScope scope;
    // RoadHudContent finds the tool by this object name, so a new name must be changed there too.
    auto* tool = GameObject::Create("RoadPlacement")->AddComponent<RoadPlacement>();
    // Runs while the scope is still open, so the tool has its colours and curves before the scope
    // ends.
    Configure(*tool);
    return tool;
}
