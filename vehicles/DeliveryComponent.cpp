/*
 * Brings a delivery vehicle from one of the two top corners of the game grid to a bay of its
 * building, parks it there and, when told to leave, drives it out by a top corner and despawns it.
 * The GeneratePath message builds the route, so the bay number and any snap request must have
 * arrived before it. From then on Tick watches the distance along the route and acts when the end
 * is reached. One flag, m_isLeaving, sets the direction throughout: which route is built, whether
 * its end means parking or despawning, and whether the vehicle slows down before it.
 */
#include "vehicles/DeliveryComponent.h"

#include "buildings/Building.h"
#include "buildings/ParkingBay.h"
#include "map/Map.h"
#include "map/RoadLine.h"
#include "map/RoadLineSegment.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <algorithm>
#include <cassert>

namespace {

bool DrawLeftCorner() {
    return platform::Random::Range(0.0f, 1.0f) < 0.5f;
}

} // namespace

void DeliveryComponent::RegisterKind() {
    VehicleComponentFactory::Register(VehicleComponentKind::Delivery,
                                      &VehicleComponentFactory::Add<DeliveryComponent>);
}

void DeliveryComponent::Init(Vehicle* baseVehicle) {
    m_map = Map::Instance;
    m_vehicle = baseVehicle;
    // The drive type must be set by now, since it decides which tile is looked up; all types but
    // AutoDelivery use the reward tile. If no building is found the reference stays empty, and
    // GeneratePath deals with that.
    const Vector2i tile = m_vehicle->m_driveType == Vehicle::DriveType::AutoDelivery
                              ? AutoDeliveryBuildingTilePos
                              : RewardDeliveryBuildingTilePos;
    m_deliveryBuilding = m_map != nullptr ? m_map->GetBuilding(tile) : nullptr;
}

Building* DeliveryComponent::DeliveryBuilding() const {
    return m_deliveryBuilding.Get();
}

Vector2i DeliveryComponent::Corner(bool left) const {
    const Vector2i bottomLeft = m_map->GameGridBottomLeftTile();
    // Sizes count tiles, hence the minus one: a grid of 20 by 20 with its bottom left at (10, 10)
    // has its top corners at (10, 29) and (29, 29). The map is not checked here because a route is
    // only built once a building was found, which takes a map.
    const int top = bottomLeft.y + m_map->m_gameGridSize.y - 1;
    return {left ? bottomLeft.x : bottomLeft.x + m_map->m_gameGridSize.x - 1, top};
}

void DeliveryComponent::Message(VehicleMessage msg, const std::any& data) {
    switch (msg) {
    case VehicleMessage::GeneratePath:
        GeneratePath();
        break;
    case VehicleMessage::SetParkingBay: {
        // The pointer form gives null for a payload of another type instead of throwing, so with
        // asserts compiled out m_bay keeps its value.
        const int* bay = std::any_cast<int>(&data);
        assert(bay != nullptr && "SetParkingBay carries an int");
        if (bay != nullptr) {
            m_bay = *bay;
        }
        break;
    }
    case VehicleMessage::SnapToParkingBay:
        // Only notes the wish, as there may be no route yet to snap along; GenerateEntryPath
        // carries it out.
        m_snapToParkingBay = true;
        break;
    case VehicleMessage::LeaveCity:
        LeaveCity();
        break;
    default:
        break;
    }
}

void DeliveryComponent::LeaveCity() {
    if (m_isLeaving) {
        return;
    }
    // Must come before StartPath, because GeneratePath reads it to choose the exit route. It is
    // not set back, so a repeated message ends at the check above.
    m_isLeaving = true;
    m_vehicle->StartPath(WRPType::None);
    // Runs whether or not an exit route was found, so a departing vehicle does not stay among the
    // spawner's arrivals.
    Release();
}

void DeliveryComponent::Release() {
    if (m_vehicle->m_driveType == Vehicle::DriveType::AutoDelivery) {
        if (SpawnerAutoDeliveries::Instance != nullptr) {
            SpawnerAutoDeliveries::Instance->RemoveVehicleFromArrivals(m_vehicle);
        }
    } else if (SpawnerRewardDeliveries::Instance != nullptr) {
        SpawnerRewardDeliveries::Instance->RemoveVehicleFromArrivals(m_vehicle);
    }
}

// Looks the bay up afresh for each route and reports a failure itself, so a caller only has to
// return on null. A building id of -1 in the message means the building is gone.
const ::ParkingBay* DeliveryComponent::FindBay(const char* route) {
    const Building* building = m_deliveryBuilding.Get();
    const ::ParkingBay* bay = building != nullptr ? building->m_carParks.GetBay(m_bay) : nullptr;
    if (bay == nullptr) {
        m_vehicle->OnRouteFailure(platform::Format(
            "failed to calculate path for DELIVERY {0} - parking bay [{1}] not found in building [{2}]",
            route, m_bay, building != nullptr ? building->m_spawnId : -1));
    }
    return bay;
}

void DeliveryComponent::GeneratePath() {
    if (m_deliveryBuilding.Get() == nullptr) {
        // Without its building the truck has nowhere to go: it is removed at its next step.
        platform::Log::Error(
            platform::Format("vehicle [{0}] has no delivery building; despawning", m_vehicle->m_spawnId));
        m_despawnRequested = true;
        return;
    }
    const ::ParkingBay* bay = FindBay(m_isLeaving ? "EXIT" : "ENTRY");
    if (bay == nullptr) {
        return;
    }
    m_isLeaving ? GenerateExitPath(*bay) : GenerateEntryPath(*bay);
}

void DeliveryComponent::GenerateEntryPath(const ::ParkingBay& bay) {
    const bool left = DrawLeftCorner();
    const Vector2i corner = Corner(left);
    const int64_t buildingId = m_deliveryBuilding.Get()->m_spawnId;
    const std::vector<Vector2i> path = m_map->GeneratePathAlongRoad(corner, bay.RoadTilePos());
    if (path.empty()) {
        m_vehicle->OnRouteFailure(platform::Format("failed to calculate path for DELIVERY ENTRY - parking "
                                                   "bay [{0}] of building [{1}] not connected by road",
                                                   m_bay, buildingId));
        return;
    }
    std::vector<TileData> tiles;
    // Acts as the exit of an imagined tile outside the grid: a vehicle coming in at the left
    // corner moves by (1, 0), so the corner tile is entered from its outer side.
    TileEdgePoint previousOut = RoadLineSegment::GetOutPoint(left ? Vector2i{1, 0} : Vector2i{-1, 0});
    for (size_t i = 0; i < path.size(); ++i) {
        const TileEdgePoint in = RoadLineSegment::GetOppositeSide(previousOut);
        // The last road tile has no next tile to head for and is left toward the driveway; with a
        // path of one tile this applies to the corner itself.
        const TileEdgePoint out = i + 1 < path.size() ? RoadLineSegment::GetOutPoint(path[i + 1] - path[i])
                                                      : bay.RoadEdgePointToDriveway();
        tiles.push_back({path[i], in, out, false});
        previousOut = out;
    }
    tiles.push_back(
        {bay.DrivewayTilePos(), bay.DrivewayTileOuterEdgePoint(), bay.DrivewayTileInnerEdgePoint(), true});
    std::unique_ptr<RoadLine> line = RoadLine::Create(tiles);
    if (line == nullptr) {
        m_vehicle->OnRouteFailure("failed to calculate path for DELIVERY ENTRY (roadLine = null)",
                                  Vehicle::RouteFailureNotice::OnScreen);
        return;
    }
    m_vehicle->SetRoadLine(std::move(line));
    // At the full distance the next Tick of a driving vehicle finds the route finished and parks
    // it without a drive. The request is cleared only here, so it outlasts an attempt that failed
    // above.
    if (m_snapToParkingBay) {
        m_vehicle->m_distanceAlongLine = m_vehicle->GetRoadLine()->TotalDistance();
        m_snapToParkingBay = false;
    }
    m_vehicle->m_speed = m_vehicle->m_maxSpeed;
}

void DeliveryComponent::GenerateExitPath(const ::ParkingBay& bay) {
    // Drawn again for the way out, so the vehicle may leave by the other corner than it came in
    // by.
    const bool left = DrawLeftCorner();
    const Vector2i corner = Corner(left);
    const std::vector<Vector2i> path = m_map->GeneratePathAlongRoad(bay.RoadTilePos(), corner);
    if (path.empty()) {
        m_vehicle->OnRouteFailure(platform::Format("failed to calculate path for DELIVERY EXIT - parking bay "
                                                   "[{0}] of building [{1}] not connected by road",
                                                   m_bay, m_deliveryBuilding.Get()->m_spawnId));
        return;
    }
    std::vector<TileData> tiles;
    tiles.push_back(
        {bay.DrivewayTilePos(), bay.DrivewayTileInnerEdgePoint(), bay.DrivewayTileOuterEdgePoint(), true});
    // The road joins on at the driveway's outer edge, so the first road tile is entered from the
    // driveway's side.
    TileEdgePoint previousOut = bay.DrivewayTileOuterEdgePoint();
    const Vector2i outward = left ? Vector2i{-1, 0} : Vector2i{1, 0};
    for (size_t i = 0; i < path.size(); ++i) {
        const TileEdgePoint in = RoadLineSegment::GetOppositeSide(previousOut);
        // At the corner no next tile gives a direction, so the outward step stands in for it: the
        // left corner is left by (-1, 0), off the grid.
        const Vector2i step = i + 1 < path.size() ? path[i + 1] - path[i] : outward;
        const TileEdgePoint out = RoadLineSegment::GetOutPoint(step);
        tiles.push_back({path[i], in, out, false});
        previousOut = out;
    }
    std::unique_ptr<RoadLine> line = RoadLine::Create(tiles);
    if (line == nullptr) {
        m_vehicle->OnRouteFailure("failed to calculate path for DELIVERY EXIT",
                                  Vehicle::RouteFailureNotice::OnScreen);
        return;
    }
    m_vehicle->SetRoadLine(std::move(line));
    const float unit = m_map->m_unitSize;
    // The parked vehicle stands inside the driveway tile, so the route does not begin at 0: with a
    // unit size of 10 and a drive-in distance of 4 it starts at 6. The lower bound covers a
    // drive-in distance longer than a tile.
    m_vehicle->m_distanceAlongLine = std::max(unit - RoadLineSegment::BuildingDriveInDist(), 0.0f);
}

void DeliveryComponent::Tick() {
    // The first path is asked for here rather than in Init, so messages sent in between, such as
    // the bay number, still count.
    if (!m_initPath) {
        m_initPath = true;
        m_vehicle->StartPath(WRPType::None);
    }
    // Comes after the first StartPath, so a request raised during that call is met in the same
    // tick.
    if (m_despawnRequested) {
        m_vehicle->Despawn();
        return;
    }
    RoadLine* line = m_vehicle->GetRoadLine();
    // A parked vehicle stops here on later ticks, so Park runs once per arrival.
    if (!m_vehicle->IsDriving || line == nullptr) {
        return;
    }
    if (m_vehicle->m_distanceAlongLine < line->TotalDistance()) {
        return;
    }
    if (m_isLeaving) {
        m_vehicle->Despawn();
        return;
    }
    Park();
}

void DeliveryComponent::Park() {
    RoadLine* line = m_vehicle->GetRoadLine();
    // The last step may overshoot, say to 50.3 on a route of 50, so the distance is set back
    // before the vehicle is placed. Tick has already made sure that there is a line.
    m_vehicle->m_distanceAlongLine = line->TotalDistance();
    m_vehicle->SetTransform(*line, m_vehicle->m_distanceAlongLine);
    m_vehicle->IsDriving = false;
    m_vehicle->m_speed = 0.0f;
    m_vehicle->SetParkedAtBuilding(m_deliveryBuilding.Get());
}

float DeliveryComponent::GetSpeedScale() {
    float end = 1.0f;
    const RoadLine* line = m_vehicle->GetRoadLine();
    // A leaving vehicle disappears at the end of its route, so it need not brake; an arriving one
    // with 2 units left gets 0.4.
    if (!m_isLeaving && line != nullptr) {
        end = std::clamp((line->TotalDistance() - m_vehicle->m_distanceAlongLine) / 5.0f, 0.2f, 1.0f);
    }
    // The strictest limit applies, not the product: 0.5 for a corner and 0.4 for the end give 0.4,
    // not 0.2.
    return std::min({m_vehicle->CornerSpeedScale(), m_vehicle->CollisionSpeedScale(), end});
}
