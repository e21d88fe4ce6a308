/*
 * Manages one building's parking bays, the vehicles holding them and the roads that serve them.
 * Init creates the edges and bays, and a bay's number is its index in both m_parkingBays and
 * m_vehicleAssignments, which grow together. Vehicles then claim and release bays by number until
 * Deactivate closes them. Road work goes in stages: first road along the sides, then links from
 * complete sides to the city. Clean-up marks the roads still needed in Road::TempWorkData and
 * collects the rest. Debug drawing caches its missing-road lines between frames.
 */
#include "buildings/BuildingCarParks.h"

#include "buildings/Building.h"
#include "map/Map.h"
#include "map/Road.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "render/DebugGraphics.h"
#include "vehicles/VehicleComponent.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kRoadHeight = 0.0625f;

// Falls back to a tile size of 1 when there is no map, so edges can still be built.
float UnitSize() {
    return Map::Instance != nullptr ? Map::Instance->m_unitSize : 1.0f;
}

const std::vector<int32_t>& SlotsOf(const BuildingLevel::CarParks& slots, Edge edge) {
    switch (edge) {
    case Edge::Front:
        return slots.m_slotsAlongFrontEdge;
    case Edge::Back:
        return slots.m_slotsAlongBackEdge;
    case Edge::Left:
        return slots.m_slotsAlongLeftEdge;
    case Edge::Right:
        break;
    }
    return slots.m_slotsAlongRightEdge;
}

} // namespace

bool BuildingCarParks::Init(const CarParkSite& site) {
    m_site = site;
    // The slot lists and the tile size are not among the values DrawStatus compares, so a new site
    // has to drop the cached marks here. Otherwise a side that gains bays on a resting building
    // would keep its old marks.
    m_missingRoadMarks.Valid = false;
    const float unit = UnitSize();
    for (const Edge edge : AllEdges) {
        const bool hasSlots = !SlotsOf(site.Slots, edge).empty();
        // An edge that already reports itself as a driveway edge is kept, even if the new level
        // lists no slots on that side.
        const BuildingEdge* existing = FindEdge(edge);
        // A side that gains bays at an upgrade needs its road checked from then on.
        if (existing == nullptr || (hasSlots && !existing->isDrivewayEdge())) {
            m_buildingEdges[edge] = std::make_unique<BuildingEdge>(
                BuildingEdge::ForSide(site.Transform.Get(), site.TileSize, unit, edge, hasSlots));
        }
    }
    bool added = false;
    for (const Edge edge : AllEdges) {
        // InitEdge stands on the left of the || so that it runs for each side. The other way
        // round, the first side to add a bay would stop the remaining sides from getting theirs.
        added = InitEdge(edge, SlotsOf(site.Slots, edge)) || added;
    }
    RefreshStatusOfEdges();
    return added;
}

// Adds only the slots that have no bay yet, so repeated calls and repeated slots in the list
// change nothing. If the front has slots 0 and 1 and the list is {0, 1, 2}, only slot 2 is built
// and takes the next free number. Existing bays keep their numbers and vehicles. The edges are not
// touched, so a caller has to set up driveway flags separately.
bool BuildingCarParks::InitEdge(Edge edge, const std::vector<int32_t>& slots) {
    bool added = false;
    for (const int32_t slot : slots) {
        if (HasBay(edge, slot)) {
            continue;
        }
        m_parkingBays.push_back(
            std::make_unique<ParkingBay>(m_site.Transform.Get(), m_site.TileSize, edge, slot));
        // Each bay needs its empty assignment at the same index, because GetAssignedBay uses an
        // index found in one list to read the other.
        m_vehicleAssignments.emplace_back();
        added = true;
    }
    return added;
}

// Counts bays on all edges but adds only front ones. With one back bay and front slot 0 in place,
// a count of 4 passes over slot 0 and adds slots 1 and 2. The loop ends because each slot number
// not yet in use adds a bay.
void BuildingCarParks::SetBayCount(int count) {
    for (int slot = 0; NumBays() < count; ++slot) {
        InitEdge(Edge::Front, {slot});
    }
}

bool BuildingCarParks::HasBay(Edge edge, int slot) const {
    return std::any_of(m_parkingBays.begin(), m_parkingBays.end(),
                       [&](const std::unique_ptr<ParkingBay>& bay) {
                           return bay->GetEdge() == edge && bay->Slot() == slot;
                       });
}

void BuildingCarParks::RefreshStatusOfEdges() {
    for (const Edge edge : AllEdges) {
        if (BuildingEdge* buildingEdge = FindEdge(edge)) {
            buildingEdge->RefreshStatus();
        }
    }
}

void BuildingCarParks::UpdatePositions() {
    for (const std::unique_ptr<ParkingBay>& bay : m_parkingBays) {
        bay->UpdatePosition();
    }
}

void BuildingCarParks::Deactivate() {
    // Has to be set before the messages go out: AssignVehicle clears a held bay only once this
    // flag is up, and GetFreeBayId then offers no replacement. The loop walks a copy because those
    // calls change the member list.
    m_isDeactivated = true;
    // A vehicle answers by assigning itself again, which on these car parks clears its bay.
    const std::vector<platform::Ref<Vehicle>> assigned = m_vehicleAssignments;
    for (const platform::Ref<Vehicle>& ref : assigned) {
        if (Vehicle* vehicle = ref.Get()) {
            vehicle->ComponentAction([](VehicleComponent& component) {
                component.Message(VehicleMessage::ReassignBuildings, {});
            });
        }
    }
}

int BuildingCarParks::GetFreeBayId() const {
    if (m_isDeactivated) {
        return -1;
    }
    for (size_t i = 0; i < m_vehicleAssignments.size(); ++i) {
        if (m_vehicleAssignments[i].Get() == nullptr) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Looking for a held bay first keeps one vehicle from occupying two. Calling again with the same
// vehicle therefore returns the same number while the building is active.
int BuildingCarParks::AssignVehicle(Vehicle* vehicle) {
    if (vehicle == nullptr) {
        return -1;
    }
    const int held = GetAssignedBayId(vehicle);
    if (held >= 0) {
        if (!m_isDeactivated) {
            return held;
        }
        m_vehicleAssignments[static_cast<size_t>(held)] = nullptr;
        return -1;
    }
    const int free = GetFreeBayId();
    if (free >= 0) {
        m_vehicleAssignments[static_cast<size_t>(free)] = vehicle;
    }
    return free;
}

// A null vehicle takes the same path as an unknown one: the error is logged and -1 comes back.
int BuildingCarParks::RemoveVehicle(Vehicle* vehicle) {
    const int held = GetAssignedBayId(vehicle);
    if (held < 0) {
        platform::Log::Error("vehicle not assigned");
        return -1;
    }
    m_vehicleAssignments[static_cast<size_t>(held)] = nullptr;
    return held;
}

int BuildingCarParks::GetAssignedBayId(const Vehicle* vehicle) const {
    // Empty assignments also read as null, so without this test a null vehicle would match the
    // first free bay and appear to hold it.
    if (vehicle == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < m_vehicleAssignments.size(); ++i) {
        if (m_vehicleAssignments[i].Get() == vehicle) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const ParkingBay* BuildingCarParks::GetAssignedBay(const Vehicle* vehicle) const {
    const int bay = GetAssignedBayId(vehicle);
    return bay >= 0 ? m_parkingBays[static_cast<size_t>(bay)].get() : nullptr;
}

// An out-of-range number gives null without a log line, unlike GetBay. Null can thus mean a free
// bay or no such bay.
Vehicle* BuildingCarParks::GetAssignedVehicle(int bay) const {
    if (bay < 0 || bay >= NumBays()) {
        return nullptr;
    }
    return m_vehicleAssignments[static_cast<size_t>(bay)].Get();
}

const ParkingBay* BuildingCarParks::GetBay(int bay) const {
    if (bay < 0 || bay >= NumBays()) {
        // The owner may be gone by now, in which case the message carries -1 and EntityType::None
        // instead.
        const Building* owner = m_site.Owner.Get();
        platform::Log::Error(platform::Format("building [{0}-{1}] NumBays={2}, cannot get bay {3}",
                                              owner != nullptr ? owner->m_spawnId : int64_t{-1},
                                              owner != nullptr ? owner->m_entityType : EntityType::None,
                                              NumBays(), bay));
        return nullptr;
    }
    return m_parkingBays[static_cast<size_t>(bay)].get();
}

int BuildingCarParks::NumVehiclesAssigned() const {
    return static_cast<int>(
        std::count_if(m_vehicleAssignments.begin(), m_vehicleAssignments.end(),
                      [](const platform::Ref<Vehicle>& ref) { return ref.Get() != nullptr; }));
}

int BuildingCarParks::NumVehiclesParkedNow() const {
    const Building* owner = m_site.Owner.Get();
    // Without this return, a vehicle whose ParkedAtBuilding is null would compare equal to a
    // missing owner and be counted as parked.
    if (owner == nullptr) {
        return 0;
    }
    int parked = 0;
    for (const platform::Ref<Vehicle>& ref : m_vehicleAssignments) {
        const Vehicle* vehicle = ref.Get();
        // Holding a bay is not enough: a vehicle that is away from this building keeps its
        // assignment but is not counted.
        parked += vehicle != nullptr && vehicle->ParkedAtBuilding() == owner ? 1 : 0;
    }
    return parked;
}

// Counts as NumVehiclesParkedNow does, but leaves out vehicles whose food level is zero or less.
int BuildingCarParks::NonHungryNumVehiclesParkedNow() const {
    const Building* owner = m_site.Owner.Get();
    if (owner == nullptr) {
        return 0;
    }
    int parked = 0;
    for (const platform::Ref<Vehicle>& ref : m_vehicleAssignments) {
        const Vehicle* vehicle = ref.Get();
        parked +=
            vehicle != nullptr && vehicle->ParkedAtBuilding() == owner && vehicle->FoodLevel() > 0.0f ? 1 : 0;
    }
    return parked;
}

// The answer depends on the building alone and the number is not range-checked, so use GetBay or
// NumBays to learn whether a bay exists.
bool BuildingCarParks::IsBayUsable(int bay) const {
    (void)bay;
    return !m_isDeactivated;
}

std::vector<Vehicle*> BuildingCarParks::AssignedVehicles() const {
    std::vector<Vehicle*> result;
    for (const platform::Ref<Vehicle>& ref : m_vehicleAssignments) {
        if (Vehicle* vehicle = ref.Get()) {
            result.push_back(vehicle);
        }
    }
    return result;
}

BuildingEdge* BuildingCarParks::FindEdge(Edge edge) {
    std::unique_ptr<BuildingEdge>* found = m_buildingEdges.Find(edge);
    return found != nullptr ? found->get() : nullptr;
}

const BuildingEdge* BuildingCarParks::FindEdge(Edge edge) const {
    const std::unique_ptr<BuildingEdge>* found = m_buildingEdges.Find(edge);
    return found != nullptr ? found->get() : nullptr;
}

const BuildingEdge* BuildingCarParks::GetEdge(Edge edge) const {
    return FindEdge(edge);
}

bool BuildingCarParks::IsDrivewayEdge(Edge edge) const {
    const BuildingEdge* found = FindEdge(edge);
    return found != nullptr && found->isDrivewayEdge();
}

bool BuildingCarParks::IsFullRoadAlongEdge(Edge edge) const {
    const BuildingEdge* found = FindEdge(edge);
    return found != nullptr && found->isFullRoadAlongEdge();
}

bool BuildingCarParks::IsFullRoadConnected(Edge edge) const {
    const BuildingEdge* found = FindEdge(edge);
    return found != nullptr && found->isFullRoadConnected();
}

// Both results start true and are only lowered, except that a building without bays reports false
// for both. A driveway side with incomplete road lowers both, since it cannot count as connected
// either; a complete side that does not reach the city lowers only the second. So one connected
// side plus one with a gap gives false and false.
void BuildingCarParks::CheckConnectivity(bool& allDrivewayEdgesHaveRoads, bool& allRoadsConnectToCity) {
    allDrivewayEdgesHaveRoads = false;
    allRoadsConnectToCity = false;
    if (m_parkingBays.empty()) {
        return;
    }
    allDrivewayEdgesHaveRoads = true;
    allRoadsConnectToCity = true;
    for (const Edge edge : AllEdges) {
        BuildingEdge* buildingEdge = FindEdge(edge);
        if (buildingEdge == nullptr || !buildingEdge->isDrivewayEdge()) {
            continue;
        }
        buildingEdge->RefreshStatus();
        if (!buildingEdge->isFullRoadAlongEdge()) {
            allDrivewayEdgesHaveRoads = false;
            allRoadsConnectToCity = false;
        } else if (!buildingEdge->isFullRoadConnected()) {
            allRoadsConnectToCity = false;
        }
    }
}

bool BuildingCarParks::CreateRoadsAlongEdges() {
    int numDrivewayEdges = 0;
    int numDrivewayEdgesWithFullRoads = 0;
    return CreateRoadsAlongEdges(numDrivewayEdges, numDrivewayEdgesWithFullRoads);
}

bool BuildingCarParks::CreateRoadsAlongEdges(int& numDrivewayEdges, int& numDrivewayEdgesWithFullRoads) {
    // The counts are reset before the map test, so the caller reads zeros rather than old values
    // when there is no map.
    numDrivewayEdges = 0;
    numDrivewayEdgesWithFullRoads = 0;
    const Map* map = Map::Instance;
    if (map == nullptr) {
        return false;
    }
    // Success is judged by the growth of the map's road list. The edge calls report whether a side
    // is full, which is also true of a side that needed no new road.
    const size_t roadsBefore = map->AllRoads().size();
    for (const Edge edge : AllEdges) {
        BuildingEdge* buildingEdge = FindEdge(edge);
        if (buildingEdge == nullptr) {
            continue;
        }
        numDrivewayEdges += buildingEdge->isDrivewayEdge() ? 1 : 0;
        // Sides without driveways get road as well, but only driveway sides enter the two counts.
        const bool full = buildingEdge->CreateRoadAlongEdge(/*allOrNothing=*/false);
        numDrivewayEdgesWithFullRoads += full && buildingEdge->isDrivewayEdge() ? 1 : 0;
    }
    // Half a tile, with w and d as half the footprint, gives tile centres in the building's local
    // space. For unit 1 and a 2x3 footprint, a is 0.5, w is 1 and d is 1.5, so the first call
    // tests flanks (-1.5, 1) and (-0.5, 2) and fills the corner (-1.5, 2). The corners come after
    // the sides because both flanks have to hold road first.
    const float a = UnitSize() * 0.5f;
    const float w = a * static_cast<float>(m_site.TileSize.x);
    const float d = a * static_cast<float>(m_site.TileSize.y);
    CreateRoadOnCorner({-w - a, 0.0f, d - a}, {a - w, 0.0f, d + a}, {-w - a, 0.0f, d + a});
    CreateRoadOnCorner({w + a, 0.0f, d - a}, {w - a, 0.0f, d + a}, {w + a, 0.0f, d + a});
    CreateRoadOnCorner({-w - a, 0.0f, a - d}, {a - w, 0.0f, -d - a}, {-w - a, 0.0f, -d - a});
    CreateRoadOnCorner({w + a, 0.0f, a - d}, {w - a, 0.0f, -d - a}, {w + a, 0.0f, -d - a});
    return map->AllRoads().size() > roadsBefore;
}

void BuildingCarParks::CreateRoadOnCorner(platform::Vector3 localEdgePos1, platform::Vector3 localEdgePos2,
                                          platform::Vector3 localCornerPos) {
    const Map* map = Map::Instance;
    const platform::Transform* building = m_site.Transform.Get();
    if (map == nullptr || building == nullptr) {
        return;
    }
    // The points are local to the building, so going through its transform lets the same four
    // corner calls serve a turned building.
    const Vector2i flank1 = map->WorldPosToTilePosUnclamped(building->TransformPoint(localEdgePos1));
    const Vector2i flank2 = map->WorldPosToTilePosUnclamped(building->TransformPoint(localEdgePos2));
    const Vector2i corner = map->WorldPosToTilePosUnclamped(building->TransformPoint(localCornerPos));
    // Automatic roads stay in the play grid, where the clean-up can take them away again.
    if (map->IsRoad(flank1) && map->IsRoad(flank2) && map->IsVacant(corner) && map->IsInPlayGrid(corner)) {
        Road::Spawn(corner);
    }
}

// Acts on the edge statuses as last refreshed and passes over sides whose road is incomplete, so
// CreateRoadsAlongEdges belongs before it. A side that cannot be linked still counts as needed but
// not as made.
bool BuildingCarParks::CreateRoadsForCityConnection(int& numEdgeConnectionsNeeded,
                                                    int& numEdgeConnectionsMade) {
    numEdgeConnectionsNeeded = 0;
    numEdgeConnectionsMade = 0;
    Map* map = Map::Instance;
    if (m_parkingBays.empty() || map == nullptr) {
        return false;
    }
    for (const Edge edge : AllEdges) {
        BuildingEdge* buildingEdge = FindEdge(edge);
        if (buildingEdge == nullptr || !buildingEdge->isDrivewayEdge() ||
            !buildingEdge->isFullRoadAlongEdge() || buildingEdge->isFullRoadConnected()) {
            continue;
        }
        ++numEdgeConnectionsNeeded;
        if (!buildingEdge->CreateRoadForCityConnection()) {
            continue;
        }
        ++numEdgeConnectionsMade;
        // The map's connections are renewed before the edges read them again. One new link may
        // connect several sides: if the front's link also joins the left side, the left is then
        // skipped and the counts are one needed and one made. Without the refresh the left side
        // would be judged on its old status.
        map->RefreshRoadModelsAndConnections();
        RefreshStatusOfEdges();
    }
    return numEdgeConnectionsMade > 0;
}

// The flood has to come first because the paths to the gate are read from it. MarkRoadsForCleanUp
// floods once itself and calls the second half directly for each building.
void BuildingCarParks::MarkAssociatedRoads() {
    if (Map::Instance != nullptr) {
        Map::Instance->FloodFromGate();
    }
    MarkAssociatedRoadsOverFlood();
}

void BuildingCarParks::MarkAssociatedRoadsOverFlood() {
    for (const Edge edge : AllEdges) {
        const BuildingEdge* buildingEdge = FindEdge(edge);
        if (buildingEdge == nullptr) {
            continue;
        }
        // Roads beside the building are marked on all existing edges, with or without driveways.
        // The way to the gate is followed only from connected driveway sides.
        buildingEdge->MarkRoadsAlongEdge();
        if (buildingEdge->isDrivewayEdge() && buildingEdge->isFullRoadConnected()) {
            MarkPathToGate(*buildingEdge);
        }
    }
}

void BuildingCarParks::MarkPathToGate(const BuildingEdge& edge) const {
    Map* map = Map::Instance;
    if (map == nullptr) {
        return;
    }
    // The map's path list is shared with every other request: keep a copy.
    const std::vector<Vector2i> path = map->FloodedPathToEntranceGate(edge.GetFirstTilePos());
    // A tile without road does not stop the marking, so the remaining roads on the path still
    // survive a clean-up. It only causes the whole path to be logged afterwards, which is why the
    // message is built in a second pass.
    bool anyWithoutRoad = false;
    for (const Vector2i tile : path) {
        if (Road* road = map->GetRoad(tile)) {
            road->TempWorkData = true;
        } else {
            anyWithoutRoad = true;
        }
    }
    if (!anyWithoutRoad) {
        return;
    }
    std::string message =
        platform::Format("non-road tiles found in generated path (total path length = {0})\n", path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        message += platform::Format("tilePath[{0}]={1} isRoad={2}\n", i, path[i], map->IsRoad(path[i]));
    }
    platform::Log::Error(message);
}

// Works in three passes: reset the marks, let the buildings mark what they need, then collect what
// is still unmarked. The marks live on the shared roads, so nothing else may use TempWorkData
// between the first pass and the last. Roads outside the play grid are neither reset nor returned.
std::vector<platform::Ref<Road>> BuildingCarParks::MarkRoadsForCleanUp(const BuildingCarParks* except) {
    std::vector<platform::Ref<Road>> unmarked;
    Map* map = Map::Instance;
    if (map == nullptr) {
        return unmarked;
    }
    for (const platform::Ref<Road>& ref : map->RoadsInPlayGrid()) {
        if (Road* road = ref.Get()) {
            // This assignment also wipes marks left by an earlier run, which would otherwise keep
            // unneeded roads out of the result.
            road->TempWorkData = map->IsStartingRoad(road->TilePos());
        }
    }
    // One flood serves every building's way to the gate: marking changes nothing it reads.
    map->FloodFromGate();
    const BuildingList commuteBuildings = map->CommuteBuildings();
    for (const platform::Ref<Building>& ref : commuteBuildings) {
        Building* building = ref.Get();
        // The exception is recognised by the address of its car parks, so it needs no owner
        // reference.
        if (building != nullptr && building->Landed() && &building->m_carParks != except) {
            building->m_carParks.MarkAssociatedRoadsOverFlood();
        }
    }
    for (const platform::Ref<Road>& ref : map->RoadsInPlayGrid()) {
        if (Road* road = ref.Get(); road != nullptr && !road->TempWorkData) {
            unmarked.push_back(ref);
        }
    }
    return unmarked;
}

// A road shared with another landed commute building is marked by that building and stays. With no
// map the list is empty and the result is false.
bool BuildingCarParks::DestroyAssociatedRoads() {
    const std::vector<platform::Ref<Road>> unmarked = MarkRoadsForCleanUp(this);
    return Map::Instance != nullptr && Map::Instance->DespawnRoads(unmarked);
}

void BuildingCarParks::DrawStatus(const CarParkDrawState& state) const {
    if (m_parkingBays.empty()) {
        return;
    }
    // The marks blink: shown for 0.8 of every second. Time never runs below zero, where the fraction is
    // exactly what fmod gives, at a fraction of its cost in a frame of hundreds of buildings.
    const double time = platform::Time::ScaledTimeAsDouble();
    // At time 12.5 the fraction is 0.5 and the marks show; at 12.9 they are hidden. The cache is
    // checked only in the visible part, so a change made while they are hidden is picked up at the
    // next blink.
    if (state.Resting && time - std::floor(time) < 0.8) {
        const Map* map = Map::Instance;
        const platform::Transform* building = m_site.Transform.Get();
        if (map == nullptr || building == nullptr) {
            return;
        }
        // The cache is a mutable member, which lets this const method renew it. A difference in
        // any compared value rebuilds all the lines.
        MissingRoadMarks& marks = m_missingRoadMarks;
        const std::uint64_t buildingVersion = building->ChangeVersion();
        if (!marks.Valid || marks.Grid != map || marks.RoadTiles != map->RoadTilesVersion() ||
            marks.Building != building || marks.BuildingVersion != buildingVersion ||
            !marks.Model.SameModelPlacement(state)) {
            marks.Valid = true;
            marks.Grid = map;
            marks.RoadTiles = map->RoadTilesVersion();
            marks.Building = building;
            marks.BuildingVersion = buildingVersion;
            marks.Model = state;
            const platform::Matrix4x4 modelLocal = state.ModelLocal();
            std::vector<DebugGraphics::PlacedLine> lines;
            for (const Edge edge : AllEdges) {
                if (!SlotsOf(m_site.Slots, edge).empty()) {
                    FindMissingRoad(edge, modelLocal, lines);
                }
            }
            // An empty result is stored too: it removes marks for road that has since been laid
            // and saves searching again on the next frame.
            marks.Lines.Set(std::move(lines));
        }
        if (!marks.Lines.Lines().empty()) {
            marks.Lines.ShowThisFrame();
        }
    }
    // The debug switch takes precedence over the greybox state, so the driveways are drawn once,
    // with road connections only when the switch is on.
    if (state.ShowParkingBays) {
        DrawDriveways(state.ModelLocal(), /*showRoadConnections=*/true);
    } else if (state.Greybox) {
        DrawDriveways(state.ModelLocal(), /*showRoadConnections=*/false);
    }
}

// Walks one side tile by tile and adds a red line wherever the tile just outside holds no road.
// The line follows the footprint's edge while the test looks half a tile beyond it.
void BuildingCarParks::FindMissingRoad(Edge edge, const platform::Matrix4x4& modelLocal,
                                       std::vector<DebugGraphics::PlacedLine>& lines) const {
    const Map* map = Map::Instance;
    const platform::Transform* building = m_site.Transform.Get();
    if (map == nullptr || building == nullptr) {
        return;
    }
    const float unit = map->m_unitSize;
    const float w = 0.5f * unit * static_cast<float>(m_site.TileSize.x);
    const float d = 0.5f * unit * static_cast<float>(m_site.TileSize.y);
    struct Side {
        platform::Vector3 Corner;
        platform::Vector3 Step;
        platform::Vector3 Out;
        int Tiles;
    };
    const auto side = [&]() -> Side {
        switch (edge) {
        case Edge::Front:
            return {{w, 0.2f, d}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, m_site.TileSize.x};
        case Edge::Back:
            return {{-w, 0.2f, -d}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, m_site.TileSize.x};
        case Edge::Left:
            return {{-w, 0.2f, d}, {0.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 0.0f}, m_site.TileSize.y};
        case Edge::Right:
            break;
        }
        return {{w, 0.2f, -d}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, m_site.TileSize.y};
    }();
    // The model's placement shifts only the starting corner; the directions below come from the
    // building alone.
    platform::Vector3 point = building->TransformPoint(modelLocal.MultiplyPoint3x4(side.Corner));
    const platform::Vector3 step = building->TransformDirection(side.Step) * unit;
    const platform::Vector3 out = building->TransformDirection(side.Out) * unit;
    for (int i = 0; i < side.Tiles; ++i) {
        // Half a step along and half a step out lands on the centre of the outer tile. With unit
        // 1, a 2x3 footprint and both placements at identity, the front starts at (1, 0.2, 1.5),
        // so the first test is at (0.5, 0.2, 2) and the second at (-0.5, 0.2, 2).
        if (map->GetRoad(point + (step + out) * 0.5f) == nullptr) {
            DebugGraphics::PlacedLine line;
            if (DebugGraphics::Place(point, point + step, platform::Color::Red(), 0.1f, line)) {
                lines.push_back(line);
            }
        }
        // Moves on whether or not a line was added, so each tile is tested at its own place.
        point += step;
    }
}

void BuildingCarParks::DrawDriveways(const platform::Matrix4x4& modelLocal, bool showRoadConnections) const {
    const Map* map = Map::Instance;
    const platform::Transform* building = m_site.Transform.Get();
    if (map == nullptr || building == nullptr) {
        return;
    }
    // For the driveway ends this sets the height in local space, before the model and building
    // transforms apply. For the road tile it sets the world height directly.
    const auto atRoadHeight = [](platform::Vector3 point) {
        return platform::Vector3{point.x, kRoadHeight, point.z};
    };
    for (const std::unique_ptr<ParkingBay>& bay : m_parkingBays) {
        const platform::Vector3 front =
            building->TransformPoint(modelLocal.MultiplyPoint3x4(atRoadHeight(bay->DrivewayLocalPosFront())));
        const platform::Vector3 back =
            building->TransformPoint(modelLocal.MultiplyPoint3x4(atRoadHeight(bay->DrivewayLocalPosBack())));
        DebugGraphics::DrawLine(front, back, platform::Color::Magenta(), 0.2f);
        if (showRoadConnections) {
            DebugGraphics::DrawLine(front, atRoadHeight(map->TilePosToWorldPos(bay->RoadTilePos())),
                                    platform::Color::White(), 0.2f);
        }
    }
}
