/*
 * Runs the prop tool as a two-state machine: StartPlacement arms it and opens the panel,
 * LateUpdate waits for a touch, and ToggleProp acts on the touched tile. StopPlacement is the
 * common way back to Idle, for the panel's callback as well as for a used touch.
 */
#include "map/GizmoPlacement.h"

#include "buildings/PlacementHudPort.h"
#include "core/GameContext.h"
#include "core/TouchInput.h"
#include "map/Gizmo.h"
#include "map/Map.h"
#include "map/MapServices.h"
#include "platform/ui/Text.h"

void GizmoPlacement::Start() {
    m_mode = Mode::Idle;
    if (m_debugText) {
        m_debugText->SetText({});
    }
}

void GizmoPlacement::StartPlacement() {
    if (IsPlacing()) {
        return;
    }
    m_mode = Mode::SelectRoadPiece;
    PlacementHudPort::Get().Open(
        kFooterText, kHeaderText,
        [] {
            // The tool is looked up when the callback runs, so nothing is called if it no longer
            // exists.
            if (GizmoPlacement* tool = Instance) {
                tool->StopPlacement();
            }
        },
        nullptr);
}

void GizmoPlacement::StopPlacement() {
    if (!IsPlacing()) {
        return;
    }
    // Idle is set before closing, so a nested StopPlacement would return at the check above.
    m_mode = Mode::Idle;
    PlacementHudPort::Get().Close();
}

void GizmoPlacement::LateUpdate() {
    if (m_mode != Mode::SelectRoadPiece || GameContext::Instance == nullptr || Map::Instance == nullptr) {
        return;
    }
    const TouchInput* touch = GameContext::Instance->Touch();
    // Going from no touches to exactly one keeps a finger still down from arming the tool from
    // placing a prop.
    if (touch == nullptr || touch->PrevTouchCount() != 0 || touch->TouchCount() != 1 ||
        touch->Data()[0].IsOverUI) {
        return;
    }
    ToggleProp();
    // The touch uses up the tool even when it hit neither a prop nor a road.
    StopPlacement();
}

// Placing or removing a prop changes the city that is written to the slot, so it marks a save.
void GizmoPlacement::ToggleProp() {
    Map* map = Map::Instance;
    const Vector2i tile = map->WorldPosToTilePos(GameContext::Instance->Touch()->Data()[0].GroundPos);
    if (Gizmo* existing = map->GetGizmo(tile)) {
        existing->Despawn();
        MapServices::MarkSavePending();
        return;
    }
    if (!map->IsRoad(tile)) {
        return;
    }
    Gizmo::Spawn(EntityType::Gizmo1)->SetTilePos(tile);
    MapServices::MarkSavePending();
}
