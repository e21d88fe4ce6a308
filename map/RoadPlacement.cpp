#include "map/RoadPlacement.h"

#include "buildings/Building.h"
#include "buildings/Resource.h"
#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "core/Invalid.h"
#include "core/Session.h"
#include "core/TouchInput.h"
#include "map/AssistantPort.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadHudPort.h"
#include "map/WorldLabelsPort.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "render/DebugGraphics.h"
#include "render/GameMaterials.h"
#include "render/ParticlesManager.h"
#include "services/Analytics.h"

#include <algorithm>

using platform::Color;
using platform::Vector3;

namespace {

constexpr float kBuildStartPitch = 0.5f;
constexpr float kPitchStep = 0.1f;
constexpr float kDemolishStartPitch = 1.5f;
constexpr float kMinPitch = 0.1f;
constexpr float kFrameLineWidth = 0.2f;

void Tint(platform::GameObject* object, Color color) {
    if (object == nullptr) {
        return;
    }
    for (platform::Renderer* renderer : object->GetComponentsInChildren<platform::Renderer>(true)) {
        platform::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        block.SetColor(GameMaterials::ShaderPropTintColor, color);
        renderer->SetPropertyBlock(block);
    }
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

platform::GameObject* InstantiateTool(const std::string& templateName, const char* fallbackName) {
    platform::GameObject* object = templateName.empty() ? nullptr : platform::Instantiate(templateName);
    return object != nullptr ? object : platform::GameObject::Create(fallbackName);
}

RoadHudPort* Hud() {
    return RoadHudPort::Instance;
}

float Progress(size_t index, size_t count) {
    return static_cast<float>(index + 1) / static_cast<float>(count);
}

bool AllowRoadsAnywhere() {
    return GameContext::Instance != nullptr && GameContext::Instance->AllowRoadsAnywhere();
}

float LiftRoadDistance() {
    return GameContext::Instance != nullptr ? GameContext::Instance->LiftRoadDistance() : 0.5f;
}

} // namespace

void RoadPlacement::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "RoadPlacement");
}

void RoadPlacement::OnDestroy() {
    if (m_roadsRefreshedToken != 0 && Map::Instance != nullptr && Map::Instance == m_map) {
        m_map->OnRoadsRefreshed.Unsubscribe(m_roadsRefreshedToken);
    }
    m_roadsRefreshedToken = 0;
    platform::SingletonGuard::Release(Instance, this);
}

void RoadPlacement::Start() {
    m_map = Map::Instance;
    if (m_hudButtonRoad) {
        m_defaultButtonColor = m_hudButtonRoad->GetColor();
    }
    m_mode = Mode::Off;
    SetButtonColor(m_defaultButtonColor);
    SetActive(m_hudTip, false);
    ClearArrows();
    ClearRoads();
    CreateToolObjects();
}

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
        m_arrowOffsets.push_back(arrow->Position() - root->Position());
    }
    m_arrowColors.assign(m_placementArrows.size(), Color::Clear());
    arrows->SetActive(false);
    m_placementArrowsRoot = arrows;
}

// Opening and closing.

void RoadPlacement::StartPlacement() {
    if (m_mode == Mode::Off) {
        if (Analytics::Instance != nullptr) {
            Analytics::Instance->RoadEdit();
        }
        m_mode = Mode::BuildRoad;
        m_lastTile = m_noTile;
        SetButtonColor(Color::Green());
        SetActive(m_hudTip, true);
        if (Hud() != nullptr) {
            Hud()->Open();
        }
        if (WorldLabelsPort::Instance != nullptr) {
            WorldLabelsPort::Instance->Hide();
        }
        Session::Current().PauseSaving();
    } else {
        StopPlacement();
    }
    AudioManager::SoundPlay(kRoadClip);
}

void RoadPlacement::StopPlacement() {
    if (m_mode == Mode::Off || m_mode == Mode::Finishing) {
        return;
    }
    m_mode = Mode::Off;
    SetButtonColor(m_defaultButtonColor);
    SetActive(m_hudTip, false);
    ClearArrows();
    ClearRoads();
    if (Hud() != nullptr) {
        Hud()->Close();
    }
    ClearPlayGridTints();
    if (WorldLabelsPort::Instance != nullptr) {
        WorldLabelsPort::Instance->Show();
    }
    Session::Current().ResumeSaving();
    ClearHiddenBuildings();
    HookSupplyAndDemandRefresh();
    if (m_map != nullptr) {
        m_map->RequestRoadRefresh();
    }
}

// A commit that plays when the city unloads completes at once: the player confirmed it, and nothing of
// this city may act on the next one.
void RoadPlacement::Reset() {
    if (m_mode == Mode::Finishing) {
        StopRoutine(m_commitRoutine);
        m_commitRoutine = {};
        SetActive(m_bulldozer, false);
        if (m_commitIsDemolition) {
            for (Vector2i tile : m_roadPoints) {
                if (Road* road = m_map->GetRoad(tile)) {
                    road->Despawn();
                }
            }
        } else {
            for (Vector2i tile : m_roadPoints) {
                if (Road* road = m_map->GetRoad(tile)) {
                    road->ClearUnderConstruction();
                }
            }
        }
        m_roadPoints.clear();
        m_mode = m_modeBeforeCommit;
    }
    CancelSection();
    StopPlacement();
    m_roadPoints.clear();
    m_lastTile = m_noTile;
}

void RoadPlacement::CancelSection() {
    m_lastTile = m_noTile;
    if (m_mode == Mode::DemolishRoadPan) {
        const Color first = m_buildingColors.empty() ? Color::Clear() : m_buildingColors.front();
        for (Vector2i tile : m_roadPoints) {
            if (Road* road = m_map->GetRoad(tile)) {
                road->SetUnderConstruction(first, false);
                road->RefreshRoad();
            }
        }
        m_roadPoints.clear();
        ClearHiddenBuildings();
    } else if (m_mode == Mode::BuildRoadPan) {
        ClearHiddenBuildings();
        ClearRoads();
        m_mode = Mode::BuildRoad;
    }
    ClearArrows();
}

void RoadPlacement::ConfirmSection() {
    if (m_mode == Mode::DemolishRoadPan) {
        StartCommit(true);
    } else if (m_mode == Mode::BuildRoadPan) {
        StartCommit(false);
    }
    ClearArrows();
}

void RoadPlacement::SetDemolitionMode() {
    if (m_mode == Mode::Off || m_mode == Mode::DemolishRoad || m_mode == Mode::DemolishRoadPan ||
        m_mode == Mode::Finishing) {
        return;
    }
    ClearRoads();
    ClearArrows();
    if (Hud() != nullptr) {
        Hud()->ClearRoadSelection();
    }
    m_mode = Mode::DemolishRoad;
    m_lastTile = m_noTile;
    TintPlayGridRoads(m_buildingColors.empty() ? Color::Clear() : m_buildingColors.front());
}

// The selection of the demolition is dropped too: a build stroke must start from where the finger is, not
// from the last road marked for demolition.
void RoadPlacement::SetPlacementMode() {
    if (m_mode == Mode::Off || m_mode == Mode::BuildRoad || m_mode == Mode::BuildRoadPan ||
        m_mode == Mode::Finishing) {
        return;
    }
    ClearPlayGridTints();
    m_roadPoints.clear();
    ClearHiddenBuildings();
    ClearArrows();
    if (Hud() != nullptr) {
        Hud()->ClearRoadSelection();
    }
    m_lastTile = m_noTile;
    m_mode = Mode::BuildRoad;
}

// Shared clean-up.

void RoadPlacement::ClearArrows() {
    SetActive(m_placementArrowsRoot, false);
    HideInvalidMarker();
}

void RoadPlacement::ClearRoads() {
    if (m_map == nullptr) {
        m_roadPoints.clear();
        return;
    }
    for (Vector2i tile : m_roadPoints) {
        Road* road = m_map->GetRoad(tile);
        if (road == nullptr) {
            continue;
        }
        const AStarTile* aStarTile = m_map->GetAStarTile(tile);
        if (aStarTile != nullptr && aStarTile->IsRoadUnderConstruction()) {
            road->Despawn();
        } else if (road->UnderConstruction()) {
            road->ClearUnderConstruction();
        }
    }
    m_roadPoints.clear();
    m_map->RequestRoadRefresh();
}

void RoadPlacement::ClearHiddenBuildings() {
    m_hiddenBuildings.clear();
}

void RoadPlacement::HideBuildings(Vector2i tile) {
    ClearHiddenBuildings();
    for (int x = tile.x - HideBuffer; x <= tile.x + HideBuffer; ++x) {
        for (int y = tile.y - HideBuffer; y <= tile.y + HideBuffer; ++y) {
            Building* building = m_map->GetBuilding(Vector2i{x, y});
            if (building == nullptr || !building->IsCardBuilding) {
                continue;
            }
            if (std::find(m_hiddenBuildings.begin(), m_hiddenBuildings.end(), building) ==
                m_hiddenBuildings.end()) {
                m_hiddenBuildings.emplace_back(building);
            }
        }
    }
}

void RoadPlacement::ClearPlayGridTints() {
    if (m_map == nullptr) {
        return;
    }
    for (const platform::Ref<Road>& road : m_map->RoadsInPlayGrid()) {
        if (road) {
            road->ClearUnderConstruction();
        }
    }
}

void RoadPlacement::TintPlayGridRoads(Color color) {
    for (const platform::Ref<Road>& road : m_map->RoadsInPlayGrid()) {
        if (road) {
            road->SetUnderConstruction(color, false);
        }
    }
}

void RoadPlacement::SetButtonColor(Color color) {
    if (m_hudButtonRoad) {
        m_hudButtonRoad->SetColor(color);
    }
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

void RoadPlacement::HookSupplyAndDemandRefresh() {
    if (m_map == nullptr || m_roadsRefreshedToken != 0) {
        return;
    }
    m_roadsRefreshedToken = m_map->OnRoadsRefreshed.Subscribe([this] {
        m_map->OnRoadsRefreshed.Unsubscribe(m_roadsRefreshedToken);
        m_roadsRefreshedToken = 0;
        if (Resource::Instance != nullptr) {
            Resource::Instance->UpdateSupplyAndDemand(false);
        }
    });
}

// The late step.

void RoadPlacement::LateUpdate() {
    UpdateRoadPlacement();
    UpdateArrows();
}

void RoadPlacement::UpdateRoadPlacement() {
    if (m_mode == Mode::Off || m_map == nullptr) {
        return;
    }
    if (GameContext::Instance != nullptr && GameContext::Instance->IsDialogInUse()) {
        StopPlacement();
        return;
    }
    const Vector2i tile = TouchedTile();
    switch (m_mode) {
    case Mode::BuildRoad:
        BuildRoadMode(tile);
        break;
    case Mode::BuildRoadPan:
        BuildRoadPanMode(tile);
        break;
    case Mode::DemolishRoad:
        DemolishRoadMode(tile);
        break;
    case Mode::DemolishRoadPan:
        DemolishRoadPanMode(tile);
        break;
    default:
        break;
    }
}

Vector2i RoadPlacement::TouchedTile() const {
    const TouchInput* touch = GameContext::Instance != nullptr ? GameContext::Instance->Touch() : nullptr;
    if (touch == nullptr || touch->TouchCount() != 1 || touch->Data()[0].IsOverUI) {
        return Invalid::TilePos;
    }
    return m_map->WorldPosToTilePos(touch->Data()[0].GroundPos);
}

void RoadPlacement::UpdateArrows() {
    if (m_mode == Mode::Off || !m_placementArrowsRoot || !m_placementArrowsRoot->ActiveSelf()) {
        return;
    }
    platform::Transform* root = m_placementArrowsRoot->GetTransform();
    if (const CameraController* camera = CameraController::Instance) {
        const float range = camera->m_lookDistanceMax - camera->m_lookDistanceMin;
        const float t = range != 0.0f ? (camera->LookDist() - camera->m_lookDistanceMin) / range : 0.0f;
        Vector3 scale = m_minArrowScale + (m_maxArrowScale - m_minArrowScale) * t;
        if (scale.x < m_minArrowScale.x) {
            scale = m_minArrowScale;
        } else if (scale.x > m_maxArrowScale.x) {
            scale = m_maxArrowScale;
        }
        root->SetLocalScale(scale);
    }
    const Vector3 c = root->Position();
    const Vector3 half{0.5f, 0.0f, 0.5f};
    DebugGraphics::DrawGroundRectangle(c - half, c + half, Color{0.0f, 1.0f, 1.0f, 1.0f}, kFrameLineWidth);
}

// Drawing a section.

void RoadPlacement::BuildRoadMode(Vector2i tile) {
    if (tile == Invalid::TilePos) {
        if (!m_roadPoints.empty()) {
            m_mode = Mode::BuildRoadPan;
            m_lastTile = m_noTile;
            if (Hud() != nullptr) {
                Hud()->SetRoadSelection(GetLastRoad());
            }
        }
        HideInvalidMarker();
        return;
    }
    if (!m_map->IsBuilding(tile) && (AllowRoadsAnywhere() || m_map->IsInPlayGrid(tile))) {
        const size_t count = m_roadPoints.size();
        if (count >= 2 && tile == m_roadPoints[count - 2]) {
            RemoveLastBuilt();
        } else if (count > 0) {
            if (tile != m_roadPoints.back()) {
                TryBuildTiles(tile);
            } else {
                HideInvalidMarker();
            }
        } else {
            TryBuildTiles(tile);
        }
    }
    if (tile != m_lastTile) {
        HideBuildings(tile);
    }
    m_lastTile = tile;
}

void RoadPlacement::BuildRoadPanMode(Vector2i tile) {
    if (tile == Invalid::TilePos || m_roadPoints.empty() || tile != m_roadPoints.back()) {
        return;
    }
    m_mode = Mode::BuildRoad;
    if (Hud() != nullptr) {
        Hud()->ClearRoadSelection();
    }
}

void RoadPlacement::TryBuildTiles(Vector2i tile) {
    if (!m_map->IsRoadAccessible(tile)) {
        ShowInvalidMarker(tile);
    } else if (!m_roadPoints.empty()) {
        m_path = m_map->GeneratePathToCreateRoad(m_roadPoints.back(), tile);
        RemoveRedraws(m_path);
        for (Vector2i step : m_path) {
            if (!AddTile(step)) {
                break;
            }
        }
        if (!m_path.empty()) {
            m_map->RequestRoadRefresh();
        }
        HideInvalidMarker();
    } else {
        AddTile(tile);
        m_map->RequestRoadRefresh();
    }
    SetButtonColor(Color::Red());
}

// New road is laid only where the tool may draw: a path that bends around a building must not leave the
// play grid, where nothing could ever remove it again.
bool RoadPlacement::AddTile(Vector2i tile) {
    if (InSection(tile)) {
        if (m_roadPoints.back() != tile) {
            m_roadPoints.push_back(tile);
        }
        if (Road* road = m_map->GetRoad(tile)) {
            road->SetUnderConstruction(GetBuildingColor(tile), false);
        }
        CheckArrowDirections(tile);
        return true;
    }
    const bool mayLay = AllowRoadsAnywhere() || m_map->IsInPlayGrid(tile);
    if (mayLay && m_map->IsVacant(tile) && m_map->IsRoadAccessible(tile)) {
        Road* road = Road::Spawn(tile);
        m_roadPoints.push_back(tile);
        AudioManager::SoundPlayWithPitch(kRoadClip, 1.0f);
        CheckArrowDirections(tile);
        road->SetUnderConstruction(GetBuildingColor(tile), false);
        m_map->RequestRoadRefresh();
        m_lastTile = m_noTile;
        HideBuildings(tile);
        return true;
    }
    if (Road* road = m_map->GetRoad(tile)) {
        m_roadPoints.push_back(tile);
        CheckArrowDirections(tile);
        road->SetUnderConstruction(GetBuildingColor(tile), false);
        return true;
    }
    return false;
}

void RoadPlacement::RemoveLastBuilt() {
    const Vector2i removed = m_roadPoints.back();
    m_roadPoints.pop_back();
    CleanUpRemovedEntry(removed);
    if (!m_roadPoints.empty()) {
        CheckArrowDirections(m_roadPoints.back());
    }
}

void RoadPlacement::CleanUpRemovedEntry(Vector2i tile) {
    Road* road = m_map->GetRoad(tile);
    if (road == nullptr) {
        return;
    }
    if (InSection(tile)) {
        road->SetUnderConstruction(GetBuildingColor(tile), false);
        return;
    }
    const AStarTile* aStarTile = m_map->GetAStarTile(tile);
    if (aStarTile != nullptr && aStarTile->IsRoadUnderConstruction()) {
        road->Despawn();
    } else {
        road->ClearUnderConstruction();
    }
}

// The finger's own tile is never taken back: when the path ends on the retraced section, the section simply
// ends there.
void RoadPlacement::RemoveRedraws(std::vector<Vector2i>& path) {
    const size_t count = m_roadPoints.size();
    if (path.size() < 2 || count < 2 || path[1] != m_roadPoints[count - 2]) {
        return;
    }
    const Vector2i end = path.back();
    size_t consumed = 0;
    while (m_roadPoints.size() > 1 && consumed + 1 < path.size() && path[consumed] == m_roadPoints.back()) {
        const Vector2i removed = m_roadPoints.back();
        m_roadPoints.pop_back();
        CleanUpRemovedEntry(removed);
        ++consumed;
    }
    if (consumed > 0) {
        if (m_roadPoints.back() == end) {
            path.clear();
        } else {
            path = m_map->GeneratePathToCreateRoad(m_roadPoints.back(), end);
        }
    }
    if (Road* last = GetLastRoad()) {
        CheckArrowDirections(last->TilePos());
    }
}

Road* RoadPlacement::GetLastRoad() const {
    return m_roadPoints.empty() ? nullptr : m_map->GetRoad(m_roadPoints.back());
}

int RoadPlacement::CountInSection(Vector2i tile) const {
    return static_cast<int>(std::count(m_roadPoints.begin(), m_roadPoints.end(), tile));
}

Color RoadPlacement::GetBuildingColor(Vector2i tile) const {
    if (m_buildingColors.empty()) {
        return Color::Clear();
    }
    const int last = static_cast<int>(m_buildingColors.size()) - 1;
    return m_buildingColors[static_cast<size_t>(std::clamp(CountInSection(tile) - 1, 0, last))];
}

void RoadPlacement::CheckArrowDirections(Vector2i tile) {
    if (!m_placementArrowsRoot) {
        return;
    }
    platform::Transform* root = m_placementArrowsRoot->GetTransform();
    root->SetPosition(m_map->TilePosToWorldPos(tile));
    m_placementArrowsRoot->SetActive(true);
    for (size_t i = 0; i < m_placementArrows.size(); ++i) {
        const Color color = GetArrowColor(root->Position() + m_arrowOffsets[i]);
        m_arrowColors[i] = color;
        if (platform::Transform* arrow = m_placementArrows[i].Get()) {
            Tint(arrow->GetGameObject(), color);
        }
    }
}

Color RoadPlacement::GetArrowColor(Vector3 position) const {
    const Vector2i tile = m_map->WorldPosToTilePos(position);
    const size_t count = m_roadPoints.size();
    if (m_mode == Mode::BuildRoad || m_mode == Mode::BuildRoadPan) {
        if (count >= 2 && tile == m_roadPoints[count - 2]) {
            return Color::Red();
        }
        if (!m_map->IsVacant(tile) && !m_map->IsRoad(tile)) {
            return Color::Clear();
        }
        return m_map->IsRoadAccessible(tile) ? Color::Green() : Color::Clear();
    }
    if (count >= 2 && InSection(tile)) {
        return Color::Red();
    }
    return CanDemolish(tile) ? Color::Green() : Color::Clear();
}

// Selecting for demolition.

void RoadPlacement::DemolishRoadMode(Vector2i tile) {
    if (tile == Invalid::TilePos) {
        m_mode = Mode::DemolishRoadPan;
        if (m_roadPoints.empty()) {
            ClearArrows();
        } else if (Hud() != nullptr) {
            Hud()->SetRoadSelection(GetLastRoad());
        }
        m_lastTile = m_noTile;
        return;
    }
    if (tile != m_lastTile || m_roadPoints.empty()) {
        HideBuildings(tile);
    }
    if (tile == m_lastTile) {
        return;
    }
    const size_t count = m_roadPoints.size();
    if (count >= 2 && tile == m_roadPoints[count - 2]) {
        RemoveLastDemolish();
        return;
    }
    if (InSection(tile)) {
        RemoveDemolish(tile);
        return;
    }
    TryAddDemolish(tile);
}

void RoadPlacement::DemolishRoadPanMode(Vector2i tile) {
    if (tile == Invalid::TilePos || !TryAddDemolish(tile)) {
        return;
    }
    m_mode = Mode::DemolishRoad;
    if (Hud() != nullptr) {
        Hud()->ClearRoadSelection();
    }
    HideBuildings(tile);
}

// Only play-grid roads can go: the entrance road and the highway cannot be laid again.
bool RoadPlacement::CanDemolish(Vector2i tile) const {
    return m_map->IsRoad(tile) && m_map->IsInPlayGrid(tile);
}

bool RoadPlacement::TryAddDemolish(Vector2i tile) {
    if (!CanDemolish(tile)) {
        return false;
    }
    if (m_lastTile != m_noTile) {
        m_path = m_map->GeneratePathAlongRoad(m_lastTile, tile);
        for (Vector2i step : m_path) {
            if (!m_roadPoints.empty() && step == m_roadPoints.back()) {
                continue;
            }
            if (!CanDemolish(step)) {
                continue;
            }
            if (InSection(step)) {
                RemoveDemolish(step);
            } else {
                SelectForDemolition(step);
            }
        }
        if (!m_path.empty()) {
            CheckArrowDirections(tile);
        }
    } else if (InSection(tile)) {
        RemoveDemolish(tile);
    } else {
        SelectForDemolition(tile);
        CheckArrowDirections(tile);
    }
    m_lastTile = tile;
    return true;
}

void RoadPlacement::SelectForDemolition(Vector2i tile) {
    m_roadPoints.push_back(tile);
    if (Road* road = m_map->GetRoad(tile)) {
        road->SetUnderConstruction(m_demolishingColor, false);
    }
}

void RoadPlacement::RemoveDemolish(Vector2i tile) {
    if (Road* road = m_map->GetRoad(tile)) {
        road->SetUnderConstruction(m_buildingColors.empty() ? Color::Clear() : m_buildingColors.front(),
                                   false);
    }
    m_roadPoints.erase(std::remove(m_roadPoints.begin(), m_roadPoints.end(), tile), m_roadPoints.end());
    CheckArrowDirections(tile);
    m_lastTile = tile;
}

void RoadPlacement::RemoveLastDemolish() {
    if (Road* road = GetLastRoad()) {
        road->SetUnderConstruction(m_buildingColors.empty() ? Color::Clear() : m_buildingColors.front(),
                                   false);
    }
    m_roadPoints.pop_back();
    if (m_roadPoints.empty()) {
        m_lastTile = m_noTile;
        return;
    }
    CheckArrowDirections(m_roadPoints.back());
    m_lastTile = m_roadPoints.back();
}

// The commit routines.

void RoadPlacement::StartCommit(bool demolish) {
    m_commitIsDemolition = demolish;
    m_modeBeforeCommit = m_mode;
    m_mode = Mode::Finishing;
    m_commitRoutine = StartRoutine(demolish ? DemolishTiles() : BuildTiles());
}

platform::Routine RoadPlacement::BuildTiles() {
    m_pitch = kBuildStartPitch;
    const size_t count = m_roadPoints.size();
    for (size_t i = 0; i < count; ++i) {
        const float progress = Progress(i, count);
        if (Road* road = m_map->GetRoad(m_roadPoints[i])) {
            road->SetUnderConstruction(Color::Clear(), false);
            road->TriggerQuake(0.0f, m_tilePlacementLength.Evaluate(progress), LiftRoadDistance());
        }
        co_await platform::Seconds{m_tilePlacementDelay.Evaluate(progress)};
        m_pitch = std::min(m_pitch + kPitchStep, kMaxBuildPitch);
        AudioManager::SoundPlayWithPitch(kRoadClip, m_pitch);
    }
    co_await platform::Seconds{m_finalPlacementTime};
    for (Vector2i tile : m_roadPoints) {
        if (Road* road = m_map->GetRoad(tile)) {
            road->TriggerQuake(0.0f, m_finalPlacementTime, LiftRoadDistance());
        }
    }
    co_await platform::Seconds{m_finalPlacementTime};
    float particleSeconds = 0.0f;
    if (ParticlesManager::Instance != nullptr) {
        ParticlesManager::Instance->PlayParticles(ParticlesManager::Type::RoadPlacement, m_roadPoints);
        particleSeconds = ParticlesManager::Instance->GetLastEmissionDuration();
    }
    AudioManager::SoundPlayWithPitch(kRoadClip, kMinPitch);
    co_await platform::Seconds{particleSeconds};
    FinishBuild();
}

void RoadPlacement::FinishBuild() {
    for (Vector2i tile : m_roadPoints) {
        if (Road* road = m_map->GetRoad(tile)) {
            road->ClearUnderConstruction();
        }
    }
    m_commitRoutine = {};
    m_mode = m_modeBeforeCommit;
    m_roadPoints.clear();
    StopPlacement();
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnPlaceRoad();
    }
    if (AssistantPort::Instance != nullptr) {
        AssistantPort::Instance->OnAddRoad();
    }
}

platform::Routine RoadPlacement::DemolishTiles() {
    m_pitch = kDemolishStartPitch;
    SetActive(m_bulldozer, true);
    const size_t count = m_roadPoints.size();
    for (size_t i = 0; i < count; ++i) {
        const Vector3 target = m_map->TilePosToWorldPos(m_roadPoints[i]);
        if (m_bulldozer) {
            platform::Transform* bulldozer = m_bulldozer->GetTransform();
            const Vector3 heading = target - bulldozer->Position();
            if (heading.SqrMagnitude() > 0.0f) {
                bulldozer->SetForward(heading);
            }
            bulldozer->SetPosition(target);
        }
        if (Road* road = m_map->GetRoad(m_roadPoints[i])) {
            road->SetUnderConstruction(Color::Clear(), false);
            road->Init(EntityType::RoadDemolished);
            m_pitch = std::max(m_pitch - kPitchStep, kMinPitch);
            AudioManager::SoundPlayWithPitch(kRoadClip, m_pitch);
        }
        co_await platform::Seconds{m_demolitionDelay.Evaluate(Progress(i, count))};
    }
    SetActive(m_bulldozer, false);
    co_await platform::Seconds{m_finalPlacementTime};
    for (Vector2i tile : m_roadPoints) {
        if (Road* road = m_map->GetRoad(tile)) {
            road->GetGameObject()->SetActive(false);
        }
    }
    co_await platform::Seconds{m_finalPlacementTime};
    for (Vector2i tile : m_roadPoints) {
        if (Road* road = m_map->GetRoad(tile)) {
            road->Despawn();
        }
    }
    if (ParticlesManager::Instance != nullptr) {
        ParticlesManager::Instance->PlayParticles(ParticlesManager::Type::CleanUp, m_roadPoints);
    }
    AudioManager::SoundPlayWithPitch(kCleanUpClip, 1.0f);
    co_await platform::Seconds{m_finalPlacementTime};
    FinishDemolition();
}

void RoadPlacement::FinishDemolition() {
    m_commitRoutine = {};
    m_mode = m_modeBeforeCommit;
    m_roadPoints.clear();
    m_map->RequestRoadRefresh();
    StopPlacement();
}
