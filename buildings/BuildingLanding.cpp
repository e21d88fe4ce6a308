/*
 * Moves a building over the map, lifts and lands it, and brings roads and commute state back in
 * line afterwards. Move places it and calls CheckLandable, whose verdict and overlap lists the
 * landing relies on later. SetLanded checks that verdict, takes the price of a first landing,
 * switches the mode and runs OnStartedLiftDrop. OnFinishedLiftDrop then follows at once, at the
 * end of LiftDropRoutine, or early through CompleteLiftDrop. For a landed card building that last
 * step announces the landing, clears roads under the footprint and connects it to the road
 * network.
 */
#include "buildings/Building.h"
#include "buildings/BuildingInfoPort.h"
#include "buildings/BuildingServices.h"
#include "core/Utils.h"
#include "map/AssistantPort.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "render/GameMaterials.h"
#include "vehicles/CommuteManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounds to the nearest quarter, so a yaw of 269.99 left by float error still counts as 3 turns
// and not 2.
int QuarterTurns(float yawDegrees) {
    return static_cast<int>(std::nearbyint(yawDegrees / 90.0f));
}

constexpr float kQuakeDuration = 0.3f;
constexpr float kShakeDistanceOffset = 1.8f;

} // namespace

// Needs an up-to-date m_tileSize, since both the world position and the footprint test use it. The
// height is set straight to that of the current mode. A lifted building keeps its old connection
// flags, because UpdateConnectionStatus returns false until it has landed.
void Building::Move(Vector2i tilePos) {
    // Compared before m_tilePos is overwritten, so dragging within one tile stays silent.
    if (tilePos != m_tilePos && BuildingServices::IsBuildingEditMode()) {
        BuildingServices::PlayMoveBuildingSound();
    }
    m_tilePos = tilePos;
    GetTransform()->SetPosition(m_map->TilePosToWorldPos(tilePos, m_tileSize));
    m_carParks.UpdatePositions();
    CheckLandable();
    SetHeightByState();
    if (IsCommuteBuilding && UpdateConnectionStatus()) {
        UpdateCommuteTargetStatus();
    }
}

void Building::MoveToWorldPos(platform::Vector3 worldPos) {
    Move(m_map->WorldPosToTilePos(worldPos, m_tileSize));
}

void Building::Rotate90(int count) {
    // At a yaw of 180 a count of 3 gives 3 + 2 = 5, which wraps to 1 and a heading of 90.
    const int heading = Utils::Mod(count + QuarterTurns(GetTransform()->EulerAngles().y), 4) * 90;
    GetTransform()->SetRotation(platform::Quaternion::Euler(0.0f, static_cast<float>(heading), 0.0f));
    // The size must follow the new rotation before Move positions the building and tests its
    // tiles.
    RecomputeTileSize();
    Move(m_tilePos);
    BuildingServices::MarkSavePending();
}

// Rotation comes back first because the tile size, and with it the position, depends on it. A
// building that has never landed goes to the map's fallback tile.
void Building::MoveToOldLocation() {
    GetTransform()->SetRotation(m_lastRotationOnLand);
    RecomputeTileSize();
    Move(HasLandedBefore() ? m_lastTilePosOnLand : m_map->GetFallbackTilePos());
}

// Picks the vacant position nearest to where the camera looks and then centres the camera on it.
// With no vacancy the building goes to the fallback tile, the camera stays put and the result is
// false.
bool Building::MoveToVacant() {
    m_searchTilePos.clear();
    m_map->FindAllVacantTilePositionsInPlayGrid(this, m_searchTilePos, m_tileSize);
    if (m_searchTilePos.empty()) {
        Move(m_map->GetFallbackTilePos());
        return false;
    }
    platform::Vector3 lookPos = m_map->PlayGridCentrePos();
    BuildingServices::CameraGroundLookPos(lookPos);
    const Vector2i target = m_map->WorldPosToTilePos(lookPos, m_tileSize);
    Vector2i best = m_searchTilePos.front();
    int bestDistance = std::numeric_limits<int>::max();
    for (Vector2i candidate : m_searchTilePos) {
        const int distance = (candidate - target).SqrMagnitude();
        // Squared distance is enough for comparing: an offset of (3, 1) scores 10 and beats (0, 4)
        // with 16. On a tie the earlier candidate stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    Move(best);
    BuildingServices::SetCameraGroundLookPos(GetTransform()->Position());
    return true;
}

// Refreshes m_landable and both overlap lists for the present tile and size, so it must run again
// after the building or the roads around it change. Colours are painted only while the grid object
// is active.
void Building::CheckLandable() {
    const platform::GameObject* grid = m_goGrid.Get();
    const FootprintOverlay overlay =
        grid != nullptr && grid->ActiveSelf() ? FootprintOverlay::Paint : FootprintOverlay::Leave;
    const FootprintBounds bounds = IsCardBuilding ? FootprintBounds::PlayGrid : FootprintBounds::FullGrid;
    m_landable = m_map->IsVacantForBuilding(bounds, m_tilePos, m_tileSize, this, &m_overlapBuildings,
                                            &m_overlapRoads, overlay);
}

void Building::SetLanded(Landing landing, Motion motion) {
    const bool wantLanded = landing == Landing::Landed;
    const bool wantAnimated = motion == Motion::Animated;
    // Asking for the state already held returns here, before CompleteLiftDrop, so a running
    // animation is left to play on.
    if (Landed() == wantLanded) {
        return;
    }
    if (wantLanded && !m_landable) {
        platform::Log::Error("can't land building at location " + m_tilePos.ToString());
        return;
    }
    // An earlier transition must finish before m_mode changes, because OnFinishedLiftDrop reads
    // the current state. Lifting a building in mid-drop therefore still completes its landing
    // first.
    CompleteLiftDrop();
    // Copied now because OnStartedLiftDrop overwrites the member on landing. The old value later
    // tells a first landing from a move or a drop on the same tile.
    const Vector2i lastTilePosOnLand = m_lastTilePosOnLand;
    // Charged before anything changes, so a city saved mid-drop never holds a free building and a price the
    // player cannot pay leaves the building lifted with the wallet and the cards untouched.
    if (wantLanded && IsCardBuilding && !IsLoading() && lastTilePosOnLand == Invalid::TilePos &&
        !ChargeFirstLanding()) {
        platform::Log::Warning(platform::Format("can't land building [{0}-{1}], its price is not held",
                                                m_spawnId, m_entityType));
        return;
    }
    m_mode = wantLanded ? Mode::Normal : Mode::Lifted;
    OnStartedLiftDrop();
    if (wantAnimated && IsCardBuilding && !IsLoading()) {
        // The flag and the tile are stored before the routine starts, so CompleteLiftDrop has what
        // it needs to finish the transition early.
        m_liftDropPending = true;
        m_liftDropLastTile = lastTilePosOnLand;
        m_liftDropCoroutine = StartRoutine(LiftDropRoutine(!wantLanded, lastTilePosOnLand));
        return;
    }
    OnFinishedLiftDrop(lastTilePosOnLand);
}

// Both parts must hold: a finish that is still pending does not count as animating once its
// routine has stopped.
bool Building::IsAnimatingLiftDrop() const {
    return m_liftDropPending && IsRoutineRunning(m_liftDropCoroutine);
}

bool Building::IsLoading() const {
    return m_restoring || BuildingServices::IsSessionLoading() || (m_map != nullptr && m_map->IsUnloading());
}

// Jumps to the end of a running lift or drop. The flag is cleared before OnFinishedLiftDrop, so a
// nested call returns at once and the landing effects cannot run twice.
void Building::CompleteLiftDrop() {
    if (!m_liftDropPending) {
        return;
    }
    m_liftDropPending = false;
    StopRoutine(m_liftDropCoroutine);
    m_liftDropCoroutine = {};
    OnFinishedLiftDrop(m_liftDropLastTile);
}

// Expects m_mode to be switched already. Tiles are updated first and the grid is shown or hidden
// next, because CheckLandable tests the map and reads whether the grid is active.
void Building::OnStartedLiftDrop() {
    const bool loading = IsLoading();
    m_map->UpdateTiles(this);
    if (platform::GameObject* grid = m_goGrid.Get(); grid != nullptr && IsCardBuilding && !loading) {
        grid->SetActive(!Landed());
    }
    CheckLandable();
    // A lift leaves the last landed tile and rotation untouched, which is what lets
    // MoveToOldLocation take the building back.
    if (!Landed()) {
        if (!loading) {
            LiftCleanUpRoads();
        }
        return;
    }
    m_model.TintColor = GameMaterials::TintColorNoEffect;
    m_lastRotationOnLand = GetTransform()->Rotation();
    m_lastTilePosOnLand = m_tilePos;
    PopulateBorder();
    BuildingServices::MarkSavePending();
}

void Building::LiftCleanUpRoads() {
    const bool removed = IsCommuteBuilding && DoRoadCleanUp(RoadCleanUp::RemoveOnly);
    bool laid = false;
    for (const platform::Ref<Building>& neighbour : GetSurroundingCommuteBuildings()) {
        if (Building* live = neighbour.Get()) {
            // The call stands left of the || so it runs for each live neighbour, even after an
            // earlier one has laid a road.
            laid = live->m_carParks.CreateRoadsAlongEdges() || laid;
        }
    }
    if (removed || laid) {
        m_map->RefreshRoadModelsAndConnections();
        // Roads laid by neighbours can change connections, so these are checked again and newly
        // unneeded roads removed. The landing test after it refreshes the overlap lists, which may
        // name roads that are gone.
        DoRoadCleanUp(RoadCleanUp::RefreshBuildingConnections |
                      (removed ? RoadCleanUp::RefreshRoadsIfChanged : RoadCleanUp::RemoveOnly));
        CheckLandable();
        BuildingServices::UpdateSupplyAndDemand();
    }
    // Needed even when no road changed, since a lifted building can no longer be a valid commute
    // target.
    if (IsCommuteBuilding) {
        UpdateCommuteTargetStatus();
    }
}

void Building::OnFinishedLiftDrop(Vector2i lastTilePosOnLand) {
    SetHeightByState();
    // A lift, a building that is not a card building and a landing during loading need nothing
    // beyond the height, so loading a city replays no landing effects.
    if (!IsCardBuilding || !Landed() || IsLoading()) {
        return;
    }
    const bool firstLanding = lastTilePosOnLand == Invalid::TilePos;
    if (firstLanding) {
        OnCardBuildingFirstLanded();
        BuildingServices::RelayCreate(*this);
    } else if (m_tilePos != lastTilePosOnLand) {
        BuildingServices::RelayMove(*this);
    }
    BuildingServices::RelayDrop(*this);
    const bool roadsRemoved = DespawnRoadsUnderFootprint();
    // A commute building passes the result on to FinishCommuteLanding instead, which lays its own
    // roads first and then refreshes the map once for both changes.
    if (roadsRemoved && !IsCommuteBuilding) {
        m_map->RefreshRoadModelsAndConnections();
        DoRoadCleanUp(RoadCleanUp::RefreshBuildingConnections | RoadCleanUp::RefreshRoadsIfChanged);
    }
    if (IsCommuteBuilding) {
        FinishCommuteLanding(roadsRemoved);
    }
    BuildingServices::UpdateSupplyAndDemand();
    if (firstLanding) {
        CollectOnBuild();
    }
}

// Marks the building as purchased only when the charge succeeds. On false, SetLanded stops before
// it changes the mode.
bool Building::ChargeFirstLanding() {
    const BuildingLevel::Cost& cost = m_buildingLevel->m_cost;
    if (!BuildingServices::ChargeFirstLanding(m_entityType, cost.m_priceCards, cost.m_priceCoins)) {
        return false;
    }
    Purchased = true;
    return true;
}

bool Building::CanAffordFirstLanding() const {
    const BuildingLevel::Cost& cost = m_buildingLevel->m_cost;
    return BuildingServices::CanAffordFirstLanding(m_entityType, cost.m_priceCards, cost.m_priceCoins);
}

void Building::OnCardBuildingFirstLanded() {
    // With several looks the advisor hears of it once the look is chosen.
    if (m_buildingLevel->m_variants.size() <= 1) {
        AssistantPort::Get().OnAddBuilding(this);
    }
    if (IsCommuteBuilding) {
        m_map->AssignVehiclesToBuildings(false);
    }
    for (Vehicle* vehicle : m_map->GetAllCommuteVehicles()) {
        vehicle->NewBuildingPlaced(m_entityType);
    }
    if (m_buildingLevel->m_variants.size() > 1) {
        BuildingServices::ShowFirstLandingChoice(*this);
    }
    BuildingServices::ReportCreated(m_entityType);
}

bool Building::DespawnRoadsUnderFootprint() {
    // Despawning changes the map's lists, so walk a copy.
    const std::vector<platform::Ref<Road>> roads = m_overlapRoads;
    // Emptied because the entries are used up; CheckLandable fills the list again.
    m_overlapRoads.clear();
    bool removed = false;
    for (const platform::Ref<Road>& road : roads) {
        if (Road* live = road.Get()) {
            live->Despawn();
            removed = true;
        }
    }
    return removed;
}

// First lays roads along the edges with bays, then tries to reach the city. layoutChanged tells it
// that roads under the footprint were removed, so the map is refreshed even if no new road was
// laid.
void Building::FinishCommuteLanding(bool layoutChanged) {
    int edges = 0;
    int edgesWithRoad = 0;
    const bool laid = m_carParks.CreateRoadsAlongEdges(edges, edgesWithRoad);
    platform::Log::Info(
        platform::Format("building [{0}-{1}] landed, roads exist on {2} out of {3} required edges", m_spawnId,
                         m_entityType, edgesWithRoad, edges));
    const bool changed = layoutChanged || laid;
    if (changed) {
        m_map->RefreshRoadModelsAndConnections();
    }
    UpdateConnectionStatus();
    int needed = 0;
    int made = 0;
    // Links to the city are tried only when each required edge has its road, for example 2 out of
    // 2.
    if (!IsConnectedToCity && edgesWithRoad == edges &&
        m_carParks.CreateRoadsForCityConnection(needed, made)) {
        platform::Log::Info(
            platform::Format("building [{0}-{1}] landed, made {2} out of {3} required connections", m_spawnId,
                             m_entityType, made, needed));
        DoRoadCleanUp(RoadCleanUp::RefreshBuildingConnections | RoadCleanUp::RefreshRoadsIfChanged);
    } else if (changed) {
        DoRoadCleanUp(RoadCleanUp::RefreshBuildingConnections | RoadCleanUp::RefreshRoadsIfChanged);
    }
    // Both clean-ups above recheck landed commute buildings, this one included, so the alert
    // reflects the roads just made.
    if (!IsConnectedToCity) {
        m_map->ShowBuildingDisconnectedAlert();
    }
    UpdateCommuteTargetStatus();
}

platform::Routine Building::LiftDropRoutine(bool lifting, Vector2i lastTilePosOnLand) {
    const platform::Vector3 raised = platform::Vector3::Up() * m_liftBuildingDistance;
    const platform::Vector3 start = lifting ? platform::Vector3::Zero() : raised;
    const platform::Vector3 end = lifting ? raised : platform::Vector3::Zero();
    const float duration = lifting ? m_liftDuration : m_dropDuration;
    // A drop lasts until its quake has fired, even if the model is down sooner: with a drop of 0.2
    // and a quake time of 0.3 it runs for 0.3, resting on the ground for the last part.
    const float length = lifting ? m_liftDuration : std::max(m_dropDuration, m_dropQuakeTime);
    const platform::Ease ease = lifting ? platform::Ease::ElasticEaseOut : m_dropEasing;
    if (lifting) {
        BuildingServices::PlayPlacementParticles(*this);
    }
    bool quaked = false;
    float elapsed = 0.0f;
    while (true) {
        elapsed += platform::Time::DeltaTime();
        // Progress is capped at 1 for a late frame, and a duration of zero goes straight to the
        // end position instead of dividing by zero.
        StepLiftDrop(start, end, ease, duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f);
        // Tested before the exit below, so one long frame that passes both times still sets off
        // the quake.
        if (!lifting && !quaked && elapsed >= m_dropQuakeTime) {
            quaked = true;
            BuildingServices::PlayPlacementParticles(*this);
            ShakeNeighbourhood();
        }
        if (elapsed >= length) {
            break;
        }
        co_await platform::NextFrame{};
    }
    // Cleared before finishing, so a CompleteLiftDrop reached from the landing effects finds
    // nothing pending and does not try to stop this routine.
    m_liftDropPending = false;
    m_liftDropCoroutine = {};
    OnFinishedLiftDrop(lastTilePosOnLand);
}

// Moves the model's local offset and leaves the building's own position alone, so tile and
// footprint are unaffected while the info panel follows the roof.
void Building::StepLiftDrop(platform::Vector3 start, platform::Vector3 end, platform::Ease ease,
                            float progress) {
    m_model.LocalPosition = start + (end - start) * platform::Easing::Evaluate(ease, progress);
    UpdateTopPosition();
}

void Building::ShakeNeighbourhood() {
    // Strength scales with footprint area. A 6 x 6 building gives k = 1 and a reach of 12; a 3 x 3
    // one gives k = 0.25 and a reach of 4.35.
    const float k = static_cast<float>(m_tileSize.x * m_tileSize.y) / 36.0f;
    const float reach = 10.2f * k + 1.8f;
    const float strongest = k * (BuildingServices::kControllerLiftBuildingDistance - 0.2f) + 0.2f;
    const platform::Vector3 here = GetTransform()->Position();
    auto shake = [&](platform::Vector3 there, auto&& trigger) {
        // Distance runs between centres, less 1.8, and anything nearer than that counts as 0.
        const float d = std::max(0.0f, platform::Vector3::Distance(here, there) - kShakeDistanceOffset);
        if (d <= reach) {
            // The shake spreads outward: at the centre it starts at once with full strength, at
            // the edge of the reach after 0.6 with strength 0.1. Halfway out the delay is 0.3 and
            // the strength lies midway between the two.
            trigger(0.6f * d / reach, kQuakeDuration, strongest - (strongest - 0.1f) * d / reach);
        }
    };
    for (const platform::Ref<Building>& other : m_map->AllBuildings()) {
        Building* live = other.Get();
        if (live == nullptr || live == this) {
            continue;
        }
        shake(live->GetTransform()->Position(), [live](float delay, float duration, float magnitude) {
            live->TriggerQuake(delay, duration, magnitude);
        });
    }
    for (const platform::Ref<Road>& road : m_map->AllRoads()) {
        Road* live = road.Get();
        if (live == nullptr) {
            continue;
        }
        shake(live->WorldPos(), [live](float delay, float duration, float magnitude) {
            live->TriggerQuake(delay, duration, magnitude);
        });
    }
}

// A new quake overwrites the magnitude and timer settings of one still running, so overlapping
// quakes do not add up.
void Building::TriggerQuake(float startDelay, float duration, float magnitude) {
    m_quakeMagnitude = magnitude;
    m_quakeTimer.Init(startDelay, duration / 2.0f, 0.05f, duration / 2.0f, 0.0f, -1.0f);
    m_quakeTimer.PlayOnce();
}

// Snaps the model to the resting height of the current mode and turns shadows off while lifted.
// Move calls this too, so NotifyFunctionsLanded can be told the same state many times in a row.
void Building::SetHeightByState() {
    const bool lifted = m_mode == Mode::Lifted;
    m_model.LocalPosition =
        lifted ? platform::Vector3::Up() * m_liftBuildingDistance : platform::Vector3::Zero();
    m_model.ShadowCaster = !lifted;
    m_model.ShadowReceiver = !lifted;
    UpdateTopPosition();
    NotifyFunctionsLanded(!lifted);
}

// Adds ground position, lift offset and model height: 0, 2 and 5 put the top at 7. It must run
// after a change to any of these, or the panel stays behind.
void Building::UpdateTopPosition() {
    TopPosition =
        GetTransform()->Position() + m_model.LocalPosition + platform::Vector3::Up() * m_model.Height();
    platform::Component* panel = m_uiInfo.Get();
    if (panel != nullptr) {
        BuildingInfoPort::Get().MoveInfoPanel(*panel, TopPosition);
    }
}

// Optionally rechecks the connections of landed commute buildings, then despawns the roads left
// unmarked. The result says whether roads were removed, not whether a connection changed.
bool Building::DoRoadCleanUp(RoadCleanUp cleanUp) {
    if (HasFlag(cleanUp, RoadCleanUp::RefreshBuildingConnections)) {
        // A status update may run callbacks that change the map's lists, so walk a copy.
        const std::vector<platform::Ref<Building>> buildings = m_map->CommuteBuildings();
        for (const platform::Ref<Building>& building : buildings) {
            Building* live = building.Get();
            if (live != nullptr && live->Landed() && live->UpdateConnectionStatus()) {
                live->UpdateCommuteTargetStatus();
            }
        }
    }
    // The unmarked roads come back as a list of their own, so despawning cannot disturb the walk.
    const std::vector<platform::Ref<Road>> unmarked = BuildingCarParks::MarkRoadsForCleanUp(nullptr);
    const bool removed = Map::Instance != nullptr && Map::Instance->DespawnRoads(unmarked);
    if (removed && HasFlag(cleanUp, RoadCleanUp::RefreshRoadsIfChanged)) {
        m_map->RefreshRoadModelsAndConnections();
    }
    return removed;
}

// Returns true only when the link to the city flips; a change in the road link alone is stored but
// not reported. Lifted buildings and those without bays keep their former flags.
bool Building::UpdateConnectionStatus() {
    if (!IsCommuteBuilding || m_carParks.NumBays() == 0 || !Landed()) {
        return false;
    }
    const bool wasConnectedToCity = IsConnectedToCity;
    bool allRoads = false;
    bool allCity = false;
    m_carParks.CheckConnectivity(allRoads, allCity);
    IsConnectedToRoad = allRoads;
    IsConnectedToCity = allCity;
    return IsConnectedToCity != wasConnectedToCity;
}

// A valid target is landed, free of disaster, connected to the city and powered if it consumes
// power. On the title screen or in the intro power counts as present.
void Building::UpdateCommuteTargetStatus() {
    if (!IsCommuteBuilding) {
        return;
    }
    const bool powered = BuildingServices::IsTitleScreenOrIntro() ||
                         !m_buildingData->IsPowerConsumingBuilding() || PowerLevel() > 0.0f;
    const bool valid = Landed() && !DisasterActive() && IsConnectedToCity && powered;
    if (valid == IsValidCommuteTarget) {
        return;
    }
    // Stored even while loading, when just the restart of vehicle paths below is skipped.
    IsValidCommuteTarget = valid;
    if (IsLoading() || CommuteManager::Instance == nullptr ||
        CommuteManager::Instance->GlobalCommuteTarget() != m_buildingData->m_WRPType) {
        return;
    }
    // Runs when the building becomes valid and also when it stops being so, so its assigned
    // vehicles start a path again in both cases.
    for (Vehicle* vehicle : m_carParks.AssignedVehicles()) {
        vehicle->StartPath(m_buildingData->m_WRPType);
    }
}
