#include "map/GizmoPlacement.h"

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

void GizmoPlacement::LateUpdate() {
    if (m_mode != Mode::SelectRoadPiece || GameContext::Instance == nullptr || Map::Instance == nullptr) {
        return;
    }
    const TouchInput* touch = GameContext::Instance->Touch();
    if (touch == nullptr || touch->PrevTouchCount() != 0 || touch->TouchCount() != 1) {
        return;
    }
    ToggleProp();
    m_mode = Mode::Idle;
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
