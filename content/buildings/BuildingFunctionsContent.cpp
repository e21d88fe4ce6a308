/*
 * Adds an AirportFunction to models of type Service3 and leaves other types alone. Attach places
 * the runway points from the model's footprint and picks the upgrade text by level. The plane is
 * referred to by template name, which RegisterTemplates registers, so that must happen before a
 * plane is created.
 */
#include "content/buildings/BuildingFunctionsContent.h"

#include "buildings/AirportFunction.h"
#include "content/vehicles/DisasterContent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <array>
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
// Measured from the centre to each side, so the strip spans 0.8 of the width.
constexpr float kRunwayLengthShare = 0.4f;
constexpr float kRunwayHeight = 0.06f;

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
    // For a 10 by 8 footprint the runway runs from (-4, 0.06, 2) to (4, 0.06, 2), and the
    // pre-landing point is (-4.5, 0.56, 2), half a unit before the start and above it.
    airport->m_runwayStart = Point("RunwayStart", root, {-x, kRunwayHeight, z});
    airport->m_runwayEnd = Point("RunwayEnd", root, {x, kRunwayHeight, z});
    airport->m_preLandPoint = Point("PreLandPoint", root, {-x - 0.5f, kRunwayHeight + 0.5f, z});
    airport->m_upgradeInfo1Title = kInfoTitle;
    // Levels start at 1 and the array at 0. Out-of-range levels take the nearest text: 0 gives the
    // first, 5 the third.
    const size_t index = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(kInfoValues.size())) - 1);
    airport->m_upgradeInfo1Value = kInfoValues[index];
}

} // namespace

void BuildingFunctionsContent::RegisterTemplates() {
    DisasterContent::RegisterAirplaneTemplate(kAirplaneTemplate);
}

void BuildingFunctionsContent::Attach(GameObject& root, EntityType type, int level, float width,
                                      float depth) {
    if (type == EntityType::Service3) {
        AttachAirport(root, level, width, depth);
    }
}
