#include "content/buildings/BuildingFunctionsContent.h"

#include "buildings/AirportFunction.h"
#include "content/buildings/LowPolyMesh.h"
#include "platform/math/Color32.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "render/GameMaterials.h"
#include "vehicles/Airplane.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

using platform::GameObject;
using platform::Vector3;

namespace {

constexpr const char* kInfoTitle = "Airplane";
// The plane's reach grows with the airport in the player's eyes only; every level visits every building.
constexpr std::array<const char*, 3> kInfoValues = {
    "Collects from nearby buildings", "Collects from the whole town", "Collects from the whole city"};

// The runway strip of the airport model lies along X at this share of the depth, towards the front.
constexpr float kRunwayDepthShare = 0.25f;
constexpr float kRunwayLengthShare = 0.4f;
constexpr float kRunwayHeight = 0.06f;

constexpr platform::Color32 kBody{236, 232, 222, 255};
constexpr platform::Color32 kAccent{205, 70, 62, 255};
constexpr platform::Color32 kWindow{88, 128, 160, 255};

std::shared_ptr<platform::Mesh> BuildAirplaneMesh() {
    LowPolyMesh mesh;
    mesh.Box({0, 0.02f, 0}, {0.08f, 0.08f, 0.42f}, kBody);
    mesh.Box({0, 0.05f, 0.02f}, {0.42f, 0.015f, 0.1f}, kBody);
    mesh.Box({0, 0.06f, -0.19f}, {0.16f, 0.012f, 0.05f}, kAccent);
    mesh.Box({0, 0.06f, -0.2f}, {0.012f, 0.09f, 0.05f}, kAccent);
    mesh.Box({0, 0.07f, 0.14f}, {0.082f, 0.025f, 0.06f}, kWindow);
    return mesh.Build("Airplane");
}

void RegisterAirplane() {
    std::shared_ptr<platform::Mesh> mesh = BuildAirplaneMesh();
    platform::TemplateLibrary::Register(BuildingFunctionsContent::kAirplaneTemplate, [mesh]() {
        GameObject* root = GameObject::Create(BuildingFunctionsContent::kAirplaneTemplate);
        root->AddComponent<Airplane>();
        GameObject* body = GameObject::Create("Body", root->GetTransform());
        body->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
        GameMaterials::InitRendererMaterialGeneralPurpose(*body->AddComponent<platform::MeshRenderer>());
        return root;
    });
}

GameObject* Point(const char* name, GameObject& root, Vector3 position) {
    GameObject* point = GameObject::Create(name, root.GetTransform());
    point->GetTransform()->SetLocalPosition(position);
    return point;
}

void AttachAirport(GameObject& root, int level, float width, float depth) {
    auto* airport = root.AddComponent<AirportFunction>();
    airport->m_airplanePrefab = BuildingFunctionsContent::kAirplaneTemplate;
    const float z = depth * kRunwayDepthShare;
    const float x = width * kRunwayLengthShare;
    airport->m_runwayStart = Point("RunwayStart", root, {-x, kRunwayHeight, z});
    airport->m_runwayEnd = Point("RunwayEnd", root, {x, kRunwayHeight, z});
    airport->m_preLandPoint = Point("PreLandPoint", root, {-x - 0.5f, kRunwayHeight + 0.5f, z});
    airport->m_upgradeInfo1Title = kInfoTitle;
    const size_t index = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(kInfoValues.size())) - 1);
    airport->m_upgradeInfo1Value = kInfoValues[index];
}

} // namespace

void BuildingFunctionsContent::RegisterTemplates() {
    RegisterAirplane();
}

void BuildingFunctionsContent::Attach(GameObject& root, EntityType type, int level, float width,
                                      float depth) {
    if (type == EntityType::Service3) {
        AttachAirport(root, level, width, depth);
    }
}
