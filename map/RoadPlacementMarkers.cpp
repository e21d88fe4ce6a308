/*
 * Creates the tool's helper objects once, hidden, and then moves, tints and shows them as the
 * section changes. CheckArrowDirections puts the arrows at a tile and colours each one by the tile
 * it points to, using offsets recorded by CreateToolObjects. UpdateArrows scales the visible
 * arrows with the camera distance and draws the frame. Arrows, offsets and colours are parallel
 * lists that share one index.
 */
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "map/RoadPlacementTools.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "render/CameraController.h"
#include "render/DebugGraphics.h"
#include "render/GameMaterials.h"

#include <string>

// The road tool's markers: the arrows around the section's end, the tile frame under them, the invalid-tile
// marker and the bulldozer they are created with.

using platform::Color;
using platform::Vector3;
using road_placement::SetActive;

namespace {

constexpr float kFrameLineWidth = 0.2f;

void Tint(platform::GameObject* object, Color color) {
    if (object == nullptr) {
        return;
    }
    for (platform::Renderer* renderer : object->GetComponentsInChildren<platform::Renderer>(true)) {
        platform::MaterialPropertyBlock block;
        // The block is read back before the colour is set, so other values the renderer already
        // holds in it are carried over.
        renderer->GetPropertyBlock(block);
        block.SetColor(GameMaterials::ShaderPropTintColor, color);
        renderer->SetPropertyBlock(block);
    }
}

// An empty template name or a failed instantiation gives a plain new object, because
// CreateToolObjects uses the result straight away.
platform::GameObject* InstantiateTool(const std::string& templateName, const char* fallbackName) {
    platform::GameObject* object = templateName.empty() ? nullptr : platform::Instantiate(templateName);
    return object != nullptr ? object : platform::GameObject::Create(fallbackName);
}

} // namespace

void RoadPlacement::CreateToolObjects() {
    if (m_map == nullptr) {
        return;
    }
    platform::GameObject* marker = InstantiateTool(m_map->m_invalidRoadPrefab, "InvalidRoad");
    Tint(marker, m_demolishingColor);
    marker->SetActive(false);
    m_invalidPlacement = marker;

    platform::GameObject* bulldozer = InstantiateTool(m_map->m_bulldozerPrefab, "Bulldozer");
    bulldozer->SetActive(false);
    m_bulldozer = bulldozer;

    platform::GameObject* arrows = InstantiateTool(m_map->m_roadPlacementArrowsPrefab, "PlacementArrows");
    platform::Transform* root = arrows->GetTransform();
    m_placementArrows.clear();
    m_arrowOffsets.clear();
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        platform::Transform* arrow = root->GetChild(i);
        m_placementArrows.emplace_back(arrow);
        // Stored relative to the root: an arrow at x 11 under a root at x 10 gets the offset 1,
        // which holds wherever the root moves later.
        m_arrowOffsets.push_back(arrow->Position() - root->Position());
    }
    // One slot for each arrow, so CheckArrowDirections can write colours by index.
    m_arrowColors.assign(m_placementArrows.size(), Color::Clear());
    arrows->SetActive(false);
    m_placementArrowsRoot = arrows;
}

void RoadPlacement::ClearArrows() {
    SetActive(m_placementArrowsRoot, false);
    HideInvalidMarker();
}

void RoadPlacement::ShowInvalidMarker(Vector2i tile) {
    if (!m_invalidPlacement) {
        return;
    }
    m_invalidPlacement->GetTransform()->SetPosition(m_map->TilePosToWorldPos(tile));
    m_invalidPlacement->SetActive(true);
}

void RoadPlacement::HideInvalidMarker() {
    SetActive(m_invalidPlacement, false);
}

void RoadPlacement::UpdateArrows() {
    if (m_mode == Mode::Off || !m_placementArrowsRoot || !m_placementArrowsRoot->ActiveSelf()) {
        return;
    }
    platform::Transform* root = m_placementArrowsRoot->GetTransform();
    if (const CameraController* camera = CameraController::Instance) {
        const float range = camera->m_lookDistanceMax - camera->m_lookDistanceMin;
        // With distance limits of 10 and 30, a look distance of 20 gives 0.5, and default scales
        // of 1 and 1.5 then give 1.25 on x and z. Equal limits give 0, the smallest scale, instead
        // of a division by zero.
        const float t = range != 0.0f ? (camera->LookDist() - camera->m_lookDistanceMin) / range : 0.0f;
        Vector3 scale = m_minArrowScale + (m_maxArrowScale - m_minArrowScale) * t;
        // The clamp looks at x alone and replaces the whole vector, so the smallest scale's x must
        // not exceed the largest's.
        if (scale.x < m_minArrowScale.x) {
            scale = m_minArrowScale;
        } else if (scale.x > m_maxArrowScale.x) {
            scale = m_maxArrowScale;
        }
        root->SetLocalScale(scale);
    }
    const Vector3 c = root->Position();
    // Half a unit each way on the ground makes a frame one unit wide, centred on the root.
    const Vector3 half{0.5f, 0.0f, 0.5f};
    DebugGraphics::DrawGroundRectangle(c - half, c + half, Color{0.0f, 1.0f, 1.0f, 1.0f}, kFrameLineWidth);
}

void RoadPlacement::CheckArrowDirections(Vector2i tile) {
    if (!m_placementArrowsRoot) {
        return;
    }
    platform::Transform* root = m_placementArrowsRoot->GetTransform();
    // The root moves first because the arrow colours below are worked out from its position.
    root->SetPosition(m_map->TilePosToWorldPos(tile));
    m_placementArrowsRoot->SetActive(true);
    for (size_t i = 0; i < m_placementArrows.size(); ++i) {
        // The recorded offset is used rather than the arrow's present position, which the root's
        // scale shifts: at scale 1.5, an arrow one unit away would be probed at 1.5.
        const Color color = GetArrowColor(root->Position() + m_arrowOffsets[i]);
        m_arrowColors[i] = color;
        if (platform::Transform* arrow = m_placementArrows[i].Get()) {
            Tint(arrow->GetGameObject(), color);
        }
    }
}

// Red marks a tile that would be taken back, green one that can be added, and clear hides the
// arrow's tint. The red test comes first because a tile of the section could also pass as green.
Color RoadPlacement::GetArrowColor(Vector3 position) const {
    const Vector2i tile = m_map->WorldPosToTilePos(position);
    const size_t count = m_roadPoints.size();
    if (m_mode == Mode::BuildRoad || m_mode == Mode::BuildRoadPan) {
        // While building, only the tile before the end is red, matching the step back in
        // BuildRoadMode.
        if (count >= 2 && tile == m_roadPoints[count - 2]) {
            return Color::Red();
        }
        if (!m_map->IsVacant(tile) && !m_map->IsRoad(tile)) {
            return Color::Clear();
        }
        return m_map->IsRoadAccessible(tile) ? Color::Green() : Color::Clear();
    }
    // While demolishing, any selected tile is red, since touching it deselects it. With fewer than
    // two tiles in the section, the result rests on CanDemolish alone.
    if (count >= 2 && InSection(tile)) {
        return Color::Red();
    }
    return CanDemolish(tile) ? Color::Green() : Color::Clear();
}
