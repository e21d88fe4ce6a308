/*
 * Runs the road tool as a state machine over m_mode: off, building, demolishing, a variant of each
 * with a section laid out, and finishing while a commit plays. LateUpdate reads the touched tile
 * and hands it to the handler of the current mode; the public methods switch modes and tidy up
 * what the old one left. m_roadPoints is shared by the modes and holds planned roads while
 * building but standing ones while demolishing, so the clean-up has to tell the two apart. Opening
 * pauses saving and closing resumes it.
 */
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
#include "map/RoadPlacementTools.h"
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

// The tool's life cycle, opening and closing, the clean-up its modes share and the late step. Drawing,
// demolishing, the markers and the commit routines have files of their own.

using platform::Color;
using road_placement::Hud;
using road_placement::SetActive;

void RoadPlacement::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "RoadPlacement");
}

void RoadPlacement::OnDestroy() {
    // The pointers are compared before m_map is used, so a map that has gone or been replaced is
    // not touched. A token of 0 means there is no subscription.
    if (m_roadsRefreshedToken != 0 && Map::Instance != nullptr && Map::Instance == m_map) {
        m_map->OnRoadsRefreshed.Unsubscribe(m_roadsRefreshedToken);
    }
    m_roadsRefreshedToken = 0;
    platform::SingletonGuard::Release(Instance, this);
}

void RoadPlacement::Start() {
    m_map = Map::Instance;
    if (m_hudButtonRoad) {
        // Remembered as the colour to return to when the tool closes; it has to be read before
        // SetButtonColor first writes to the button.
        m_defaultButtonColor = m_hudButtonRoad->GetColor();
    }
    m_mode = Mode::Off;
    SetButtonColor(m_defaultButtonColor);
    SetActive(m_hudTip, false);
    ClearArrows();
    ClearRoads();
    CreateToolObjects();
}

// Opening and closing.

void RoadPlacement::StartPlacement() {
    // The same call opens and closes the tool. During a commit it does neither, since
    // StopPlacement ignores that mode, but the sound still plays.
    if (m_mode == Mode::Off) {
        if (Analytics::Instance != nullptr) {
            Analytics::Instance->RoadEdit();
        }
        m_mode = Mode::BuildRoad;
        m_lastTile = m_noTile;
        SetButtonColor(Color::Green());
        SetActive(m_hudTip, true);
        Hud().Open();
        WorldLabelsPort::Get().Hide();
        Session::Current().PauseSaving();
    } else {
        StopPlacement();
    }
    AudioManager::SoundPlay(kRoadClip);
}

void RoadPlacement::StopPlacement() {
    // Returning when already off keeps ResumeSaving paired with the PauseSaving of the opening. A
    // commit that is playing still needs its road points, so it is not interrupted here; Reset is
    // the way to end one early.
    if (m_mode == Mode::Off || m_mode == Mode::Finishing) {
        return;
    }
    m_mode = Mode::Off;
    SetButtonColor(m_defaultButtonColor);
    SetActive(m_hudTip, false);
    ClearArrows();
    ClearRoads();
    Hud().Close();
    ClearPlayGridTints();
    WorldLabelsPort::Get().Show();
    Session::Current().ResumeSaving();
    ClearHiddenBuildings();
    // Hooked before the refresh below is requested, so that this refresh already finds the
    // subscription.
    HookSupplyAndDemandRefresh();
    if (m_map != nullptr) {
        m_map->RequestRoadRefresh();
    }
}

// A commit that plays when the city unloads completes at once: the player confirmed it, and nothing of
// this city may act on the next one.
void RoadPlacement::Reset() {
    // Carries out at once what the stopped routine had still to do: demolished roads are
    // despawned, built ones lose their under-construction state.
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
        // Emptied before CancelSection, whose ClearRoads could otherwise take back roads that were
        // just confirmed. The mode is put back because StopPlacement would return early while it
        // is Finishing.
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
        // The first building colour is the tint SetDemolitionMode gives the roads of the play
        // grid, so a deselected road looks like the unselected ones again.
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
        // Takes the planned roads off the map again and empties the list, so that the next stroke
        // starts afresh.
        ClearRoads();
        m_mode = Mode::BuildRoad;
    }
    ClearArrows();
}

// The argument tells a demolition (true) from a build (false). In modes without a section this
// just clears the arrows.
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
    // Planned roads have to go before the tinting below, or they would still be among the roads it
    // colours.
    ClearRoads();
    ClearArrows();
    Hud().ClearRoadSelection();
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
    // Takes the demolition tint off the roads. The selected points are then merely forgotten, not
    // run through ClearRoads, as nothing was planned that would need despawning.
    ClearPlayGridTints();
    m_roadPoints.clear();
    ClearHiddenBuildings();
    ClearArrows();
    Hud().ClearRoadSelection();
    m_lastTile = m_noTile;
    m_mode = Mode::BuildRoad;
}

// Shared clean-up.

void RoadPlacement::ClearRoads() {
    // Without a map there are no roads to undo, but the list must still end up empty.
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
        // The tile, not the road, tells a plan from a standing road. If the tile is marked as
        // under construction, the road exists just as a plan and is despawned; a standing road
        // that was merely tinted gets its normal look back and stays.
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

// Rebuilds the list for the square around the tile, so buildings near an earlier tile drop out. A
// HideBuffer of 1 and tile (5, 5) would cover x and y from 4 to 6, nine tiles.
void RoadPlacement::HideBuildings(Vector2i tile) {
    ClearHiddenBuildings();
    for (int x = tile.x - HideBuffer; x <= tile.x + HideBuffer; ++x) {
        for (int y = tile.y - HideBuffer; y <= tile.y + HideBuffer; ++y) {
            Building* building = m_map->GetBuilding(Vector2i{x, y});
            if (building == nullptr || !building->IsCardBuilding) {
                continue;
            }
            // A building that covers several tiles of the square is met more than once but listed
            // once.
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

// Needs m_map to be set, unlike ClearPlayGridTints, which checks for it.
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

// Waits for one road refresh and then updates supply and demand. A token other than 0 means a wait
// is already running, so closing the tool twice before the refresh still gives one update.
void RoadPlacement::HookSupplyAndDemandRefresh() {
    if (m_map == nullptr || m_roadsRefreshedToken != 0) {
        return;
    }
    m_roadsRefreshedToken = m_map->OnRoadsRefreshed.Subscribe([this] {
        // Unsubscribes and resets the token before the update, so that a new wait can be hooked
        // from then on.
        m_map->OnRoadsRefreshed.Unsubscribe(m_roadsRefreshedToken);
        m_roadsRefreshedToken = 0;
        if (Resource::Instance != nullptr) {
            Resource::Instance->UpdateSupplyAndDemand(false);
        }
    });
}

// The late step.

void RoadPlacement::LateUpdate() {
    // Placement runs before the arrows, so that they are updated after this frame's touch has been
    // handled.
    UpdateRoadPlacement();
    UpdateArrows();
}

void RoadPlacement::UpdateRoadPlacement() {
    if (m_mode == Mode::Off || m_map == nullptr) {
        return;
    }
    // An open dialog closes the tool and drops an unconfirmed section with it; a commit that is
    // playing goes on, as StopPlacement leaves it alone.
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
    // Finishing ends up here: touches do nothing while a commit plays.
    default:
        break;
    }
}

// Gives Invalid::TilePos unless exactly one finger is down and off the UI, so a two-finger gesture
// never draws or marks roads. The count is tested before Data()[0] is read, and m_map must be set,
// which UpdateRoadPlacement has checked.
Vector2i RoadPlacement::TouchedTile() const {
    const TouchInput* touch = GameContext::Instance != nullptr ? GameContext::Instance->Touch() : nullptr;
    if (touch == nullptr || touch->TouchCount() != 1 || touch->Data()[0].IsOverUI) {
        return Invalid::TilePos;
    }
    return m_map->WorldPosToTilePos(touch->Data()[0].GroundPos);
}
