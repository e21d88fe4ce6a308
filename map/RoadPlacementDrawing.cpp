/*
 * Grows or shortens the road section as the touched tile changes. BuildRoadMode sorts out each
 * tile: a step back removes the end, while another tile goes to TryBuildTiles, which asks the map
 * for a path from the section's end and feeds it to AddTile step by step. The section is an
 * ordered list that may hold a tile more than once where the road crosses itself, so removal and
 * colouring depend on how many entries a tile still has.
 */
#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "core/Invalid.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadPlacement.h"
#include "map/RoadPlacementTools.h"

#include <algorithm>

// Drawing a road section: tiles are added under the finger, retraced tiles are taken back.

using platform::Color;
using road_placement::Hud;

namespace {

bool AllowRoadsAnywhere() {
    return GameContext::Instance != nullptr && GameContext::Instance->AllowRoadsAnywhere();
}

} // namespace

void RoadPlacement::BuildRoadMode(Vector2i tile) {
    if (tile == Invalid::TilePos) {
        // With nothing drawn yet the mode stays BuildRoad, so the next touch may start a section
        // on another tile; BuildRoadPanMode would accept only the section's end.
        if (!m_roadPoints.empty()) {
            m_mode = Mode::BuildRoadPan;
            m_lastTile = m_noTile;
            Hud().SetRoadSelection(GetLastRoad());
        }
        HideInvalidMarker();
        return;
    }
    if (!m_map->IsBuilding(tile) && (AllowRoadsAnywhere() || m_map->IsInPlayGrid(tile))) {
        const size_t count = m_roadPoints.size();
        // In the section A, B, C, a finger on B takes C back, which leaves B as the end.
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
    Hud().ClearRoadSelection();
}

void RoadPlacement::TryBuildTiles(Vector2i tile) {
    if (!m_map->IsRoadAccessible(tile)) {
        ShowInvalidMarker(tile);
    } else if (!m_roadPoints.empty()) {
        m_path = m_map->GeneratePathToCreateRoad(m_roadPoints.back(), tile);
        RemoveRedraws(m_path);
        for (Vector2i step : m_path) {
            // Stopping at the first refused step keeps the section free of gaps, since later steps
            // would not join its end.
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
        // A path that starts on the section's end adds no second entry for it, while crossing an
        // older tile does, which moves that tile on to its next colour.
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
        // The entry goes in before the colour is chosen, because GetBuildingColor counts the
        // entries of the tile.
        m_roadPoints.push_back(tile);
        AudioManager::SoundPlayWithPitch(kRoadClip, 1.0f);
        CheckArrowDirections(tile);
        road->SetUnderConstruction(GetBuildingColor(tile), false);
        m_map->RequestRoadRefresh();
        // With the last tile cleared, the comparison in BuildRoadMode succeeds and the buildings
        // around the finger are marked again after the path is laid.
        m_lastTile = m_noTile;
        HideBuildings(tile);
        return true;
    }
    // A road that already stands joins the section without being spawned, even where new road may
    // not be laid.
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
    // Removed before the clean-up, which checks whether the tile still has another entry in the
    // section.
    m_roadPoints.pop_back();
    CleanUpRemovedEntry(removed);
    if (!m_roadPoints.empty()) {
        CheckArrowDirections(m_roadPoints.back());
    }
}

// A tile that is still in the section is only recoloured for its lower count. Otherwise a road
// flagged as under construction is despawned, and a road without the flag stays and has its
// construction state cleared.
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
            // The old path started at a tile that has just been removed, so a new one is made from
            // the present end.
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
    // The first entry of a tile gives colour 0 and the second colour 1; with three colours, a
    // fifth entry is held at index 2.
    return m_buildingColors[static_cast<size_t>(std::clamp(CountInSection(tile) - 1, 0, last))];
}
