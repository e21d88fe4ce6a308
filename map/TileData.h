#pragma once

#include "core/Vector2i.h"
#include "map/TileEdgePoint.h"

// One tile of a route as the vehicle code lays it out for RoadLine::Create: the tile, the lane points where
// the route enters and leaves it, and whether it is a building's driveway.
struct TileData {
    Vector2i tilePos;
    TileEdgePoint inPoint = TileEdgePoint::N0;
    TileEdgePoint outPoint = TileEdgePoint::N0;
    bool isDriveway = false;
};
