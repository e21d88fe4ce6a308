/*
 * Turns road paths into lists of tile records, each naming the edges by which a tile is entered
 * and left, and makes them into a vehicle's route. Neighbouring records must join: a tile is
 * entered on the side opposite the previous tile's exit. A list is put together in driving order,
 * from a starting piece, a road chain and driveway records, and CreateRoute sets it on the vehicle
 * only if a line can be built from it. Two speed helpers work beside this, one slowing a vehicle
 * toward the route's end and one getting it past a blockage with timers kept between frames.
 */
#include "vehicles/CommuteRoutes.h"

#include "buildings/ParkingBay.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadLine.h"
#include "map/RoadLineSegment.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cassert>

namespace CommuteRoutes {

void GiveWay::Tick(float deltaTime) {
    // Counts down before a new window is opened, so that window starts at its full length.
    // StuckTimer is filled by CollisionSpeedScale, so the two methods depend on each other frame
    // by frame.
    NoCollisionTimer = std::max(NoCollisionTimer - deltaTime, 0.0f);
    if (StuckTimer > kStuckSeconds) {
        StuckTimer = 0.0f;
        NoCollisionTimer = kNoCollisionSeconds;
    }
}

float GiveWay::CollisionSpeedScale(Vehicle& vehicle, float deltaTime) {
    if (NoCollisionTimer > 0.0f) {
        // Waiting time does not build up while others are ignored; a car still blocked afterwards
        // must be held for more than 2 seconds again before the next window.
        StuckTimer = 0.0f;
        return vehicle.CollisionSpeedScale(Vehicle::Yield::ToSameWay);
    }
    const float collision = vehicle.CollisionSpeedScale();
    // One frame above the threshold discards the time gathered: a factor of 0.01 adds to it, a
    // factor of 0.5 sets it back to zero.
    StuckTimer = collision > kHeldFactor ? 0.0f : StuckTimer + deltaTime;
    return collision;
}

float EndSpeedScale(const Vehicle& vehicle) {
    const RoadLine* line = vehicle.GetRoadLine();
    const float remaining = line != nullptr ? line->TotalDistance() - vehicle.m_distanceAlongLine : 0.0f;
    // With 2.5 units left the factor is 0.5. From 1 unit down it stays at 0.2, so the vehicle
    // reaches the end instead of creeping toward it; having no route gives 0.2 as well.
    return std::clamp(remaining / 5.0f, 0.2f, 1.0f);
}

// Runs from the inner edge to the outer one; DrivewayIn is the same tile with the edges swapped.
TileData DrivewayOut(const ParkingBay& bay) {
    return {bay.DrivewayTilePos(), bay.DrivewayTileInnerEdgePoint(), bay.DrivewayTileOuterEdgePoint(), true};
}

TileData DrivewayIn(const ParkingBay& bay) {
    return {bay.DrivewayTilePos(), bay.DrivewayTileOuterEdgePoint(), bay.DrivewayTileInnerEdgePoint(), true};
}

void AppendRoadChain(std::vector<TileData>& records, std::span<const Vector2i> path, size_t from, size_t to,
                     std::optional<TileEdgePoint> previousExit, std::optional<TileEdgePoint> lastExit) {
    assert(to < path.size() && "chain beyond the path");
    assert((previousExit.has_value() || from > 0) && "a bare path start needs the tile before");
    // For the path (0,0), (1,0), (1,1) with from 1, to 2 and no exits given, (1,0) is entered by
    // the step (1,0) and left by (0,1), then (1,1) is entered opposite that exit and crossed
    // straight.
    for (size_t k = from; k <= to; ++k) {
        TileData record{path[k]};
        record.inPoint = previousExit.has_value() ? RoadLineSegment::GetOppositeSide(*previousExit)
                                                  : RoadLineSegment::GetInPoint(path[k] - path[k - 1]);
        if (k == to && lastExit.has_value()) {
            record.outPoint = *lastExit;
        } else if (k + 1 < path.size()) {
            record.outPoint = RoadLineSegment::GetOutPoint(path[k + 1] - path[k]);
        } else if (k > 0) {
            record.outPoint = RoadLineSegment::GetOutPoint(path[k] - path[k - 1]);
        } else {
            // Reached only for a path of one tile without lastExit. There is no step to take a
            // direction from, so the previous exit is repeated, which leads straight across.
            record.outPoint = *previousExit;
        }
        records.push_back(record);
        previousExit = record.outPoint;
    }
}

CurrentStart StartFromCurrent(const Map& map, const RoadLineSegment& segment, float distanceAlongSegment) {
    CurrentStart start;
    const Vector2i tile = segment.TilePos();
    if (map.IsBuilding(tile) && map.IsRoad(segment.TilePosBefore())) {
        start.Start = CurrentStart::Kind::Reverse;
        start.Records.push_back({tile, segment.OutPoint(), segment.InPoint(), segment.IsDriveway()});
        // The record above has its edges swapped, so the position is measured from the other end:
        // with a unit size of 10, a vehicle 3 along the segment stands at 7 on the new route.
        start.DistanceAlongLine = map.m_unitSize - distanceAlongSegment;
        start.PathStart = segment.TilePosBefore();
        return start;
    }
    start.Records.push_back({tile, segment.InPoint(), segment.OutPoint(), segment.IsDriveway()});
    start.DistanceAlongLine = distanceAlongSegment;
    if (map.IsRoad(segment.TilePosAfter())) {
        start.Start = CurrentStart::Kind::Ahead;
        start.PathStart = segment.TilePosAfter();
        return start;
    }
    // The vehicle enters the tile after, leaves it by an adjacent edge and comes back, so the road
    // path goes on from its own tile.
    start.Start = CurrentStart::Kind::UTurn;
    const TileEdgePoint turnIn = RoadLineSegment::GetOppositeSide(segment.OutPoint());
    start.Records.push_back({segment.TilePosAfter(), turnIn, RoadLineSegment::GetAdjacent(turnIn), false});
    start.PathStart = tile;
    return start;
}

bool RandomToRandom(Vehicle& vehicle, Map& map) {
    std::vector<Vector2i> path;
    // Both end tiles are cut off below, so a path needs at least three: one of five tiles yields
    // records for tiles 1 to 3, one of two would yield none. A draw that finds no road ends the
    // attempts early.
    for (int attempt = 0; attempt < 3 && path.size() < 3; ++attempt) {
        const Road* start =
            map.GetRandomRoadPiece(RoadPick::MustBeConnectedToCity | RoadPick::PreferVehicleFree);
        const Road* end =
            start != nullptr ? map.GetRandomRoadPiece(RoadPick::MustBeConnectedToCity) : nullptr;
        if (end == nullptr) {
            break;
        }
        path = map.GeneratePathAlongRoad(start->TilePos(), end->TilePos());
    }
    if (path.size() < 3) {
        platform::Log::Warning(platform::Format(
            "vehicle [{0}] GeneratePath_RandomToRandom failed - no suitable start & end tiles (3 attempts)",
            vehicle.m_spawnId));
        return false;
    }
    std::vector<TileData> records;
    AppendRoadChain(records, path, 1, path.size() - 2, {});
    // A distance left over from the old route would put the vehicle somewhere along the new one.
    vehicle.m_distanceAlongLine = 0.0f;
    return CreateRoute(vehicle, records, "GeneratePath_RandomToRandom");
}

bool CreateRoute(Vehicle& vehicle, std::span<const TileData> records, const char* variantName) {
    std::unique_ptr<RoadLine> line = RoadLine::Create(records);
    if (line == nullptr) {
        platform::Log::Error(TilesDebugString(records));
        vehicle.OnRouteFailure(platform::Format("{0} failed - no RoadLine", variantName));
        return false;
    }
    vehicle.SetRoadLine(std::move(line));
    return true;
}

std::string TilesDebugString(std::span<const TileData> tileList) {
    std::string text = platform::Format("#tiles = {0}\n", tileList.size());
    for (size_t i = 0; i < tileList.size(); ++i) {
        const TileData& record = tileList[i];
        platform::FormatTo(text, "{0}: tilePos={1} inPoint={2} outPoint={3} isDriveway={4}\n", i,
                           record.tilePos.ToString(), platform::EnumToString(record.inPoint),
                           platform::EnumToString(record.outPoint), record.isDriveway);
    }
    return text;
}

} // namespace CommuteRoutes
