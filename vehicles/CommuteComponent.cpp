/*
 * Gives a vehicle its work, rest and play buildings, and turns a commute target into a drivable
 * route to one of them. GeneratePath checks the target building, picks one of six variants by
 * where the car is and whether the building is usable, and builds tile records that CommuteRoutes
 * makes into a road line. Tick then watches the distance along that line and either parks the car
 * through Arrive or starts the path again. Building references and their identifiers live on the
 * vehicle and change together, with a negative identifier meaning that the role is free.
 */
#include "vehicles/CommuteComponent.h"

#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "core/GameContext.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadLine.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "render/DebugGraphics.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/CommuteRoutes.h"
#include "vehicles/VehicleModel.h"

#include <algorithm>
#include <array>

namespace {

using Status = Vehicle::CommuteStatus;

// A role's building reference and identifier on the vehicle.
struct Role {
    WRPType Type;
    platform::Ref<::Building>& Held;
    int64_t& SpawnId;
};

// The order Work, Rest, Play is relied on by Init and ReassignCommuteBuildings, which compare
// these entries by index with arrays of identifiers copied in the same order. Held and SpawnId are
// references, so assigning through a Role changes the vehicle itself.
std::array<Role, 3> RolesOf(Vehicle& vehicle) {
    return {Role{WRPType::Work, vehicle.m_buildingWork, vehicle.m_buildSpawnIdWork},
            Role{WRPType::Rest, vehicle.m_buildingRest, vehicle.m_buildSpawnIdRest},
            Role{WRPType::Play, vehicle.m_buildingPlay, vehicle.m_buildSpawnIdPlay}};
}

Building* BuildingOfRole(const Vehicle& vehicle, WRPType type) {
    switch (type) {
    case WRPType::Work:
        return vehicle.m_buildingWork.Get();
    case WRPType::Rest:
        return vehicle.m_buildingRest.Get();
    case WRPType::Play:
        return vehicle.m_buildingPlay.Get();
    default:
        return nullptr;
    }
}

const char* StartupError(WRPType type) {
    switch (type) {
    case WRPType::Work:
        return "invalid WORK building at startup, SpawnIdWork=";
    case WRPType::Rest:
        return "invalid REST building at startup, SpawnIdRest=";
    default:
        return "invalid PLAY building at startup, SpawnIdPlay=";
    }
}

bool IsLoading() {
    return GameContext::Instance != nullptr && GameContext::Instance->IsLoading();
}

// Without a commute manager the cars head for their rest building.
WRPType GlobalTarget() {
    return CommuteManager::Instance != nullptr ? CommuteManager::Instance->GlobalCommuteTarget()
                                               : WRPType::Rest;
}

// Random road tiles: a start prefers a tile without vehicles, an end does not.
constexpr RoadPick kStartPick = RoadPick::MustBeConnectedToCity | RoadPick::PreferVehicleFree;
constexpr RoadPick kEndPick = RoadPick::MustBeConnectedToCity;
constexpr int kRandomAttempts = 3;

} // namespace

VehicleComponent* CommuteComponent::AddTo(platform::GameObject& vehicleObject) {
    return vehicleObject.AddComponent<CommuteComponent>();
}

void CommuteComponent::Init(Vehicle* baseVehicle) {
    m_map = Map::Instance;
    m_vehicle = baseVehicle;
    m_vehicleCommuteTarget = WRPType::None;
    m_vehicleCommuteStatus = Status::Ok;
    // The identifiers are copied first because CheckCommuteBuildings resets a failed one to -1.
    // The copy lets the loop below tell a role that was lost from one that was never filled: a
    // saved 42 with no building is logged, a saved -1 is not.
    const std::array<int64_t, 3> saved{m_vehicle->m_buildSpawnIdWork, m_vehicle->m_buildSpawnIdRest,
                                       m_vehicle->m_buildSpawnIdPlay};
    CheckCommuteBuildings();
    std::array<Role, 3> roles = RolesOf(*m_vehicle);
    for (size_t i = 0; i < roles.size(); ++i) {
        if (saved[i] >= 0 && roles[i].Held.Get() == nullptr) {
            platform::Log::Error(StartupError(roles[i].Type) + std::to_string(saved[i]));
        }
    }
    // During loading, free roles stay free until an AssignBuildings or ReassignBuildings message
    // fills them.
    if (!IsLoading()) {
        AssignCommuteBuildings();
    }
}

void CommuteComponent::CheckCommuteBuildings() {
    for (Role& role : RolesOf(*m_vehicle)) {
        if (role.SpawnId < 0) {
            continue;
        }
        Building* before = role.Held.Get();
        // This has to be worked out before Held is overwritten, since afterwards the old building
        // can no longer be compared with the parking place. If the role is then lost, the car must
        // not stay marked as parked there.
        const bool parkedThere = before != nullptr && m_vehicle->ParkedAtBuilding() == before;
        Building* validated = ValidateCommuteBuilding(role.SpawnId);
        role.Held = validated;
        if (validated == nullptr) {
            role.SpawnId = -1;
            if (parkedThere) {
                m_vehicle->SetParkedAtBuilding(nullptr);
            }
        }
    }
}

// Looking up the building is not enough: the car must also get a place in its car park, where a
// negative result from AssignVehicle means failure. Both failures return null, and the caller then
// frees the role.
Building* CommuteComponent::ValidateCommuteBuilding(int64_t spawnId) {
    Building* building = m_map != nullptr ? m_map->GetBuilding(spawnId) : nullptr;
    if (building == nullptr) {
        platform::Log::Error("building spawnId not found: " + std::to_string(spawnId));
        return nullptr;
    }
    return building->m_carParks.AssignVehicle(m_vehicle) >= 0 ? building : nullptr;
}

// Fills only the free roles, so existing assignments are kept. The identifier is written only
// after a parking place has been obtained; when none is found it stays negative, and a later call
// tries that role again.
void CommuteComponent::AssignCommuteBuildings() {
    if (m_map == nullptr) {
        return;
    }
    for (Role& role : RolesOf(*m_vehicle)) {
        if (role.SpawnId >= 0) {
            continue;
        }
        Building* found = m_map->FindCommuteBuildingWithFreeCarPark(role.Type);
        if (found == nullptr || found->m_carParks.AssignVehicle(m_vehicle) < 0) {
            role.Held = nullptr;
            continue;
        }
        role.Held = found;
        role.SpawnId = found->m_spawnId;
    }
}

void CommuteComponent::ReassignCommuteBuildings() {
    const std::array<int64_t, 3> before{m_vehicle->m_buildSpawnIdWork, m_vehicle->m_buildSpawnIdRest,
                                        m_vehicle->m_buildSpawnIdPlay};
    CheckCommuteBuildings();
    AssignCommuteBuildings();
    const WRPType target = GlobalTarget();
    const std::array<Role, 3> roles = RolesOf(*m_vehicle);
    for (size_t i = 0; i < roles.size(); ++i) {
        // A new path is started only if the role being commuted to right now has changed. With
        // target Work, a change from 12 to 15 restarts the trip, and so does a loss from 12 to -1,
        // while a new Rest building alone does not.
        if (roles[i].Type == target && roles[i].SpawnId != before[i]) {
            m_vehicle->StartPath(target);
            return;
        }
    }
}

void CommuteComponent::ReleaseCommuteBuildings() {
    for (Role& role : RolesOf(*m_vehicle)) {
        // The parking place is given back while the reference still leads to the building;
        // clearing the role first would leave the place occupied by a car that has gone.
        if (Building* building = role.Held.Get()) {
            building->m_carParks.RemoveVehicle(m_vehicle);
        }
        role.Held = nullptr;
        role.SpawnId = -1;
    }
}

void CommuteComponent::Message(VehicleMessage msg, const std::any& data) {
    switch (msg) {
    case VehicleMessage::GeneratePath: {
        // The pointer form of any_cast gives null instead of throwing when the message carries no
        // WRPType. The target is then None, which has no building and ends as NoBuilding.
        const auto* target = std::any_cast<WRPType>(&data);
        GeneratePath(target != nullptr ? *target : WRPType::None);
        break;
    }
    case VehicleMessage::AssignBuildings:
        AssignCommuteBuildings();
        break;
    case VehicleMessage::ReassignBuildings:
        ReassignCommuteBuildings();
        break;
    case VehicleMessage::OnDespawn:
        ReleaseCommuteBuildings();
        break;
    default:
        break;
    }
}

// Tells whether the car stands somewhere it cannot drive on from. A city road tile is fine, and so
// is the driveway of its own bay at a landed, connected commute building; anything else needs a
// respawn. A false result also proves that a segment and a map exist, which the variants starting
// from the current position dereference without checking.
bool CommuteComponent::VehicleRequiresRespawn() const {
    const RoadLineSegment* segment = m_vehicle->Segment();
    if (segment == nullptr || m_map == nullptr) {
        return true;
    }
    const Vector2i tile = segment->TilePos();
    if (const Road* road = m_map->GetRoad(tile)) {
        return !road->IsCityRoad;
    }
    const Building* building = m_map->GetBuilding(tile);
    if (building == nullptr || !building->IsCommuteBuilding || !building->Landed() ||
        !building->IsConnectedToCity) {
        return true;
    }
    const ParkingBay* bay = building->GetParkingBay(m_vehicle);
    return bay == nullptr || !(bay->DrivewayTilePos() == tile);
}

// The first failing test decides the status, so a building with neither road nor power reports
// NoRoadToBuilding. Null is returned for every status but Ok: the caller then sends the car to a
// random place, while m_endBuildingStatus keeps the reason.
Building* CommuteComponent::ClassifyEndBuilding(Building* building) {
    m_endBuildingStatus = Status::Ok;
    if (building == nullptr) {
        m_endBuildingStatus = Status::NoBuilding;
    } else if (!building->Landed() || building->IsAnimatingLiftDrop() || !building->IsConnectedToCity) {
        // A building still dropping into a new place keeps its old connection until its roads are laid.
        m_endBuildingStatus = Status::NoRoadToBuilding;
    } else if (building->m_buildingData != nullptr && building->m_buildingData->IsPowerConsumingBuilding() &&
               building->PowerLevel() <= 0.0f) {
        m_endBuildingStatus = Status::NoPowerAtBuilding;
    } else if (building->DisasterActive()) {
        m_endBuildingStatus = Status::DisasterAtBuilding;
    }
    return m_endBuildingStatus == Status::Ok ? building : nullptr;
}

// Being parked is not sufficient for a driveway start: the car must still hold a place in that car
// park. Otherwise GeneratePath clears the parking and starts from the car's current position.
Building* CommuteComponent::UsableStartBuilding() const {
    Building* parked = m_vehicle->ParkedAtBuilding();
    if (parked == nullptr || !parked->m_carParks.IsVehicleAssigned(m_vehicle) || !parked->Landed()) {
        return nullptr;
    }
    return parked;
}

void CommuteComponent::GeneratePath(WRPType commuteTarget) {
    m_vehicleCommuteTarget = commuteTarget;
    m_giveWay.Reset();
    Building* end = ClassifyEndBuilding(BuildingOfRole(*m_vehicle, commuteTarget));
    if (VehicleRequiresRespawn()) {
        m_vehicle->SetParkedAtBuilding(nullptr);
        GeneratePathVariant(end != nullptr ? Variant::RandomToBuilding : Variant::RandomToRandom, nullptr,
                            end);
    } else if (Building* start = UsableStartBuilding()) {
        // The car is already parked where it should go, so no route is made. Setting the target to
        // None marks the trip as finished.
        if (start == end) {
            m_vehicleCommuteStatus = Status::Ok;
            m_vehicleCommuteTarget = WRPType::None;
            return;
        }
        GeneratePathVariant(end != nullptr ? Variant::BuildingToBuilding : Variant::BuildingToRandom, start,
                            end);
    } else {
        m_vehicle->SetParkedAtBuilding(nullptr);
        GeneratePathVariant(end != nullptr ? Variant::CurrentToBuilding : Variant::CurrentToRandom, nullptr,
                            end);
    }
    // CurrentToBuilding may park the car at once and clear the target without making a road line.
    // That must not be taken for a missing road. A null end cannot pass this test, so a request
    // for None is not mistaken for an arrival.
    const bool parkedOnTheSpot = end != nullptr && m_vehicleCommuteTarget == WRPType::None;
    if (m_endBuildingStatus == Status::NoBuilding) {
        m_vehicleCommuteStatus = Status::NoBuilding;
    } else if (m_endBuildingStatus == Status::NoRoadToBuilding ||
               (m_vehicle->GetRoadLine() == nullptr && !parkedOnTheSpot)) {
        m_vehicleCommuteStatus = Status::NoRoadToBuilding;
    } else {
        m_vehicleCommuteStatus = m_endBuildingStatus;
    }
    // The original parameter is passed because the member may have been cleared to None by now.
    m_vehicle->SetStatus_Commute(m_vehicleCommuteStatus, commuteTarget);
}

// The pointers are dereferenced unchecked, so a variant may be chosen only when the buildings it
// names are present. GeneratePath ignores the result and looks at the road line instead.
bool CommuteComponent::GeneratePathVariant(Variant variant, Building* start, Building* end) {
    switch (variant) {
    case Variant::RandomToBuilding:
        return RandomToBuilding(*end);
    case Variant::RandomToRandom:
        return RandomToRandom();
    case Variant::BuildingToBuilding:
        return BuildingToBuilding(*start, *end);
    case Variant::BuildingToRandom:
        return BuildingToRandom(*start);
    case Variant::CurrentToBuilding:
        return CurrentToBuilding(*end);
    case Variant::CurrentToRandom:
        return CurrentToRandom();
    }
    return false;
}

bool CommuteComponent::RandomToBuilding(Building& end) {
    const ParkingBay* bay = end.GetParkingBay(m_vehicle);
    if (bay == nullptr) {
        m_vehicle->OnRouteFailure(platform::Format(
            "GeneratePath_RandomToBuilding failed - vehicle not assigned to end building [{0}]",
            end.m_spawnId));
        return false;
    }
    std::vector<Vector2i> path;
    // Draws again, up to three times, until the path has at least two tiles, because the chain
    // below begins at index 1. A path of exactly two tiles passes 1 as both bounds; a shorter one
    // would have no tile there.
    for (int attempt = 0; attempt < kRandomAttempts && path.size() < 2; ++attempt) {
        const Road* road = m_map->GetRandomRoadPiece(kStartPick);
        if (road == nullptr) {
            break;
        }
        path = m_map->GeneratePathAlongRoad(road->TilePos(), bay->RoadTilePos());
    }
    if (path.size() < 2) {
        platform::Log::Warning(platform::Format(
            "vehicle [{0}] GeneratePath_RandomToBuilding failed - no suitable start tile (3 attempts)",
            m_vehicle->m_spawnId));
        return false;
    }
    std::vector<TileData> records;
    CommuteRoutes::AppendRoadChain(records, path, 1, path.size() - 1, {}, bay->RoadEdgePointToDriveway());
    records.push_back(CommuteRoutes::DrivewayIn(*bay));
    m_vehicle->m_distanceAlongLine = 0.0f;
    return CreateRoute(records, "GeneratePath_RandomToBuilding");
}

bool CommuteComponent::RandomToRandom() {
    return CommuteRoutes::RandomToRandom(*m_vehicle, *m_map);
}

bool CommuteComponent::BuildingToBuilding(Building& start, Building& end) {
    const ParkingBay* startBay = start.GetParkingBay(m_vehicle);
    if (startBay == nullptr) {
        m_vehicle->OnRouteFailure(platform::Format(
            "GeneratePath_BuildingToBuilding failed - vehicle not assigned to start building [{0}]",
            start.m_spawnId));
        return false;
    }
    const ParkingBay* endBay = end.GetParkingBay(m_vehicle);
    if (endBay == nullptr) {
        m_vehicle->OnRouteFailure(platform::Format(
            "GeneratePath_BuildingToBuilding failed - vehicle not assigned to end building [{0}]",
            end.m_spawnId));
        return false;
    }
    const std::vector<Vector2i> path =
        m_map->GeneratePathAlongRoad(startBay->RoadTilePos(), endBay->RoadTilePos());
    // One road tile is enough here, unlike in the random variants, because the driveways supply
    // both ends. If both bays open onto the same tile, the bounds are 0 and 0.
    if (path.empty()) {
        m_vehicle->OnRouteFailure(platform::Format(
            "GeneratePath_BuildingToBuilding failed - buildings [{0}] and [{1}] not connected by road",
            start.m_spawnId, end.m_spawnId));
        return false;
    }
    // Records must follow the order of travel: out of the driveway, along the road, into the other
    // driveway. The points handed to the chain join it to the two driveways.
    std::vector<TileData> records{CommuteRoutes::DrivewayOut(*startBay)};
    CommuteRoutes::AppendRoadChain(records, path, 0, path.size() - 1, startBay->DrivewayTileOuterEdgePoint(),
                                   endBay->RoadEdgePointToDriveway());
    records.push_back(CommuteRoutes::DrivewayIn(*endBay));
    // The line begins with the driveway tile, and the car starts partway along it instead of at 0.
    // If the unit size were 10 and the drive-in distance 4, it would start at 6.
    m_vehicle->m_distanceAlongLine = m_map->m_unitSize - RoadLineSegment::BuildingDriveInDist();
    return CreateRoute(records, "GeneratePath_BuildingToBuilding");
}

bool CommuteComponent::BuildingToRandom(Building& start) {
    const ParkingBay* bay = start.GetParkingBay(m_vehicle);
    if (bay == nullptr) {
        m_vehicle->OnRouteFailure(platform::Format(
            "GeneratePath_BuildingToRandom failed - vehicle not assigned to start building [{0}]",
            start.m_spawnId));
        return false;
    }
    std::vector<Vector2i> path;
    for (int attempt = 0; attempt < kRandomAttempts && path.size() < 2; ++attempt) {
        const Road* end = m_map->GetRandomRoadPiece(kEndPick);
        if (end == nullptr) {
            break;
        }
        path = m_map->GeneratePathAlongRoad(bay->RoadTilePos(), end->TilePos());
    }
    // The chain ends at path.size() - 2, so two tiles are the minimum: they give the bounds 0 and
    // 0. With an empty path the unsigned subtraction would wrap round to a huge index.
    if (path.size() < 2) {
        platform::Log::Warning(platform::Format(
            "vehicle [{0}] GeneratePath_BuildingToRandom failed - no suitable end tile (3 attempts)",
            m_vehicle->m_spawnId));
        return false;
    }
    std::vector<TileData> records{CommuteRoutes::DrivewayOut(*bay)};
    CommuteRoutes::AppendRoadChain(records, path, 0, path.size() - 2, bay->DrivewayTileOuterEdgePoint());
    m_vehicle->m_distanceAlongLine = m_map->m_unitSize - RoadLineSegment::BuildingDriveInDist();
    return CreateRoute(records, "GeneratePath_BuildingToRandom");
}

bool CommuteComponent::CurrentToBuilding(Building& end) {
    const ParkingBay* bay = end.GetParkingBay(m_vehicle);
    if (bay == nullptr) {
        m_vehicle->OnRouteFailure(platform::Format(
            "GeneratePath_CurrentToBuilding failed - vehicle not assigned to end building [{0}]",
            end.m_spawnId));
        return false;
    }
    const RoadLineSegment* segment = m_vehicle->Segment();
    // The car is already on the target's tile, so it is parked on the spot without a route. The
    // cleared target is how GeneratePath recognises this case.
    if (m_map->GetBuilding(segment->TilePos()) == &end) {
        m_vehicle->SetParkedAtBuilding(&end);
        m_vehicle->m_speed = 0.0f;
        m_vehicleCommuteTarget = WRPType::None;
        return true;
    }
    // The start carries its own first records and the matching distance along the line, so the new
    // route continues from where the car is. The road chain is appended to those records and
    // enters where the last of them leaves.
    CommuteRoutes::CurrentStart start =
        CommuteRoutes::StartFromCurrent(*m_map, *segment, m_vehicle->m_distanceAlongSegment);
    const std::vector<Vector2i> path = m_map->GeneratePathAlongRoad(start.PathStart, bay->RoadTilePos());
    if (path.empty()) {
        m_vehicle->OnRouteFailure(platform::Format("GeneratePath_CurrentToBuilding failed - current position "
                                                   "and end building [{0}] not connected by "
                                                   "road",
                                                   end.m_spawnId));
        return false;
    }
    std::vector<TileData>& records = start.Records;
    CommuteRoutes::AppendRoadChain(records, path, 0, path.size() - 1, records.back().outPoint,
                                   bay->RoadEdgePointToDriveway());
    records.push_back(CommuteRoutes::DrivewayIn(*bay));
    m_vehicle->m_distanceAlongLine = start.DistanceAlongLine;
    return CreateRoute(records, "GeneratePath_CurrentToBuilding");
}

bool CommuteComponent::CurrentToRandom() {
    // This start is computed once and reused for all attempts; only the random end tile changes
    // between them.
    CommuteRoutes::CurrentStart start =
        CommuteRoutes::StartFromCurrent(*m_map, *m_vehicle->Segment(), m_vehicle->m_distanceAlongSegment);
    std::vector<Vector2i> path;
    for (int attempt = 0; attempt < kRandomAttempts && path.size() < 2; ++attempt) {
        const Road* end = m_map->GetRandomRoadPiece(kEndPick);
        if (end == nullptr) {
            break;
        }
        path = m_map->GeneratePathAlongRoad(start.PathStart, end->TilePos());
    }
    if (path.size() < 2) {
        platform::Log::Warning(platform::Format(
            "vehicle [{0}] GeneratePath_CurrentToRandom failed - no suitable end tile (3 attempts)",
            m_vehicle->m_spawnId));
        return false;
    }
    std::vector<TileData>& records = start.Records;
    CommuteRoutes::AppendRoadChain(records, path, 0, path.size() - 2, records.back().outPoint);
    m_vehicle->m_distanceAlongLine = start.DistanceAlongLine;
    return CreateRoute(records, "GeneratePath_CurrentToRandom");
}

bool CommuteComponent::CreateRoute(const std::vector<TileData>& records, const char* variantName) {
    return CommuteRoutes::CreateRoute(*m_vehicle, records, variantName);
}

std::string CommuteComponent::TilesDebugString(std::span<const TileData> tileList) {
    return CommuteRoutes::TilesDebugString(tileList);
}

void CommuteComponent::Tick() {
    if (VehicleRequiresRespawn() && !m_vehicle->IsDeparting()) {
        // A car without a road waits for its departure's own retry instead of restarting every frame.
        m_vehicle->StartPath(GlobalTarget());
    }
    if (!m_vehicle->IsDriving) {
        return;
    }
    m_giveWay.Tick(platform::Time::DeltaTime());
    const RoadLine* line = m_vehicle->GetRoadLine();
    // Nothing more is due until the car has covered the whole line.
    if (line == nullptr || m_vehicle->m_distanceAlongLine < line->TotalDistance()) {
        return;
    }
    // Reaching the end of a line is an arrival only when the status is Ok. If the building had no
    // power, say, the car was sent to a random tile, so the same target is tried again from there.
    if (m_vehicleCommuteStatus != Status::Ok) {
        m_vehicle->StartPath(m_vehicleCommuteTarget);
        return;
    }
    Arrive();
}

// Called from Tick once the end of an existing line is reached, so the road line can be
// dereferenced. The building must be looked up before the target is cleared. A bad target still
// stops the car, only without a parking building, and IsDriving = false keeps Tick from arriving
// twice.
void CommuteComponent::Arrive() {
    Building* building = nullptr;
    if (m_vehicleCommuteTarget == WRPType::Work || m_vehicleCommuteTarget == WRPType::Rest ||
        m_vehicleCommuteTarget == WRPType::Play) {
        building = BuildingOfRole(*m_vehicle, m_vehicleCommuteTarget);
    } else {
        platform::Log::Error("bad commute target: " + platform::EnumToString(m_vehicleCommuteTarget));
    }
    m_vehicle->SetParkedAtBuilding(building);
    m_vehicleCommuteTarget = WRPType::None;
    m_vehicle->IsDriving = false;
    m_vehicle->m_speed = 0.0f;
    m_vehicle->SetTransform(*m_vehicle->GetRoadLine(), m_vehicle->m_distanceAlongLine);
    if (building != nullptr && m_vehicle->GetVehicleModel() != nullptr) {
        m_vehicle->GetVehicleModel()->ArrivedAtBuilding(building);
    }
}

// The strictest limit wins. With corner 0.8, collision 1 and damage 0.5 the result is 0.5; with
// damage 1 and an end scale of 0.3 it is 0.3.
float CommuteComponent::GetSpeedScale() {
    const float corner = m_vehicle->CornerSpeedScale();
    const float collision = m_giveWay.CollisionSpeedScale(*m_vehicle, platform::Time::DeltaTime());
    const float damage = m_vehicle->DamageSpeedScale();
    // On a damaged road the end slow-down does not apply.
    return std::min({corner, collision, damage != 1.0f ? damage : CommuteRoutes::EndSpeedScale(*m_vehicle)});
}

float CommuteComponent::HappinessTarget() const {
    if (m_vehicle->OnDamagedRoad) {
        return 0.0f;
    }
    const int count = m_vehicle->GetActiveBuildingCount();
    // The count is used directly as an index, so m_happinessTargets needs an entry for each count
    // that can occur, including 0.
    return m_vehicle->m_happinessTargets[static_cast<size_t>(count)] + m_vehicle->GetExtraHappinessMax();
}

void CommuteComponent::DrawLinesToAssignedBuildings() const {
    const std::array<std::pair<WRPType, platform::Color>, 3> colours{
        std::pair{WRPType::Work, platform::Color::Red()},
        std::pair{WRPType::Play, platform::Color::Magenta()},
        std::pair{WRPType::Rest, platform::Color::Blue()}};
    const platform::Vector3 above = m_vehicle->Position() + platform::Vector3::Up();
    // Each role with a bay gets a post one unit high at its driveway, a line across to a point
    // above the car, and a line down to the car.
    for (const auto& [type, colour] : colours) {
        const Building* building = BuildingOfRole(*m_vehicle, type);
        const ParkingBay* bay = building != nullptr ? building->GetParkingBay(m_vehicle) : nullptr;
        if (bay == nullptr) {
            continue;
        }
        platform::Vector3 low = bay->DrivewayWorldPosCentre();
        low.y = Vehicle::RoadSurfaceY;
        const platform::Vector3 high = low + platform::Vector3::Up();
        DebugGraphics::DrawLine(low, high, colour, 0.1f);
        DebugGraphics::DrawLine(high, above, colour, 0.1f);
        DebugGraphics::DrawLine(above, m_vehicle->Position(), colour, 0.1f);
    }
}
