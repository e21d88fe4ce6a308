/*
 * Turns touched tiles into a list of roads to demolish, where touching a selected tile again
 * deselects it. An invalid tile moves the drawing state to the pan state, and the next tile that
 * TryAddDemolish accepts moves it back. The last touched tile links two touches: while it is set,
 * the road path between them is toggled, and without it only the single tile is.
 */
#include "core/Invalid.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadPlacement.h"
#include "map/RoadPlacementTools.h"

#include <algorithm>

// Selecting play-grid roads for demolition, tile by tile or along the road between two touches.

using platform::Color;
using road_placement::Hud;

void RoadPlacement::DemolishRoadMode(Vector2i tile) {
    if (tile == Invalid::TilePos) {
        m_mode = Mode::DemolishRoadPan;
        if (m_roadPoints.empty()) {
            ClearArrows();
        } else {
            Hud().SetRoadSelection(GetLastRoad());
        }
        // Forgetting the last tile makes the next touch start afresh instead of toggling the whole
        // path from here.
        m_lastTile = m_noTile;
        return;
    }
    if (tile != m_lastTile || m_roadPoints.empty()) {
        HideBuildings(tile);
    }
    // Without this return a finger resting on one tile would select and deselect it over and over.
    if (tile == m_lastTile) {
        return;
    }
    const size_t count = m_roadPoints.size();
    // Stepping back from C to B in the section A, B, C drops C and keeps B. This must come before
    // the InSection test, which would drop B itself.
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
    Hud().ClearRoadSelection();
    HideBuildings(tile);
}

// Only play-grid roads can go: the entrance road and the highway cannot be laid again.
bool RoadPlacement::CanDemolish(Vector2i tile) const {
    return m_map->IsRoad(tile) && m_map->IsInPlayGrid(tile);
}

// Returns false only when the touched tile itself cannot go; steps on the way that cannot go are
// skipped. Deselecting a tile also counts as success.
bool RoadPlacement::TryAddDemolish(Vector2i tile) {
    if (!CanDemolish(tile)) {
        return false;
    }
    if (m_lastTile != m_noTile) {
        m_path = m_map->GeneratePathAlongRoad(m_lastTile, tile);
        for (Vector2i step : m_path) {
            // The path may begin on the section's last tile, which would otherwise be toggled off:
            // with B last, the path B, C, D adds C and D.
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

// Appends without looking for duplicates, so callers test InSection first.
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
    // The tile leaves the section before the arrows are updated, because their colours are worked
    // out from the section.
    m_roadPoints.erase(std::remove(m_roadPoints.begin(), m_roadPoints.end(), tile), m_roadPoints.end());
    CheckArrowDirections(tile);
    m_lastTile = tile;
}

// Needs a section that is not empty. The new last tile becomes the last touched one, so the finger
// that stepped back onto it toggles nothing.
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
