#pragma once

#include "core/Vector2i.h"
#include "map/TileData.h"
#include "map/TileEdgePoint.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

class Map;
class ParkingBay;
class RoadLineSegment;
class Vehicle;

// The tile records every driving behaviour lays its routes from: road chains over path tiles, the two
// driveway records of a parking bay and the three ways of starting from where the vehicle stands.
namespace CommuteRoutes {

// A car held at a stand-still by another vehicle for over kStuckSeconds ignores for the next
// kNoCollisionSeconds the vehicles that do not move its way, so two cars nose to nose, cars across a
// junction that hold each other in a ring, or a car standing in the lane, get past instead of waiting for
// ever. It still keeps behind the moving car ahead in its lane: a queue released at once would otherwise
// drive on as one heap.
struct GiveWay {
    static constexpr float kStuckSeconds = 2.0f;
    static constexpr float kNoCollisionSeconds = 1.0f;
    // Two cars closing in on each other slow down ever more without quite reaching 0: below this factor a
    // car counts as held.
    static constexpr float kHeldFactor = 0.02f;

    float StuckTimer = 0.0f;
    float NoCollisionTimer = 0.0f;

    void Reset() { *this = {}; }
    // Each frame while driving.
    void Tick(float deltaTime);
    // The collision factor: the vehicle's own, counting only the vehicles moving its way while the others
    // are ignored.
    float CollisionSpeedScale(Vehicle& vehicle, float deltaTime);
};

// The end slow-down: over the last 5 world units of the route, never below a fifth of full speed.
float EndSpeedScale(const Vehicle& vehicle);

// A route starting from the vehicle's current segment: the first records, the tile the road path starts
// from and the distance along the new route at which the vehicle stands.
struct CurrentStart {
    enum class Kind { Reverse, Ahead, UTurn };
    Kind Start = Kind::Ahead;
    std::vector<TileData> Records;
    Vector2i PathStart;
    float DistanceAlongLine = 0.0f;
};

TileData DrivewayOut(const ParkingBay& bay);
TileData DrivewayIn(const ParkingBay& bay);

// Appends path[from..to]. Each tile is entered opposite the previous exit, or, without one, from the
// direction path[from] - path[from - 1] (a bare path start). Each is left toward the next path tile; the
// last may instead be left through lastExit (toward a driveway), or crossed straight when it is the end of
// the path and no lastExit is given.
void AppendRoadChain(std::vector<TileData>& records, std::span<const Vector2i> path, size_t from, size_t to,
                     std::optional<TileEdgePoint> previousExit, std::optional<TileEdgePoint> lastExit = {});

// Reverse out of a building tile with a road behind, else ahead onto the road after, else a U-turn on the
// tile after and back through the own tile.
CurrentStart StartFromCurrent(const Map& map, const RoadLineSegment& segment, float distanceAlongSegment);

// A route between two random city roads, neither end driven, after at most three draws; sets the
// vehicle's route and distance, or logs why there is none.
bool RandomToRandom(Vehicle& vehicle, Map& map);

// The route from the records onto the vehicle; without one logs "vehicle [id] <variant> failed - no
// RoadLine" and the records.
bool CreateRoute(Vehicle& vehicle, std::span<const TileData> records, const char* variantName);

// "#tiles = N" then one line per record.
std::string TilesDebugString(std::span<const TileData> tileList);

} // namespace CommuteRoutes
