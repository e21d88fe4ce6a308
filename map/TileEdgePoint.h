#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// A lane point: where one of the two lanes of a road crosses a tile edge. Point 0 of an edge is the half
// with the lower coordinate (the west half of a north or south edge, the south half of an east or west
// edge).
enum class TileEdgePoint : int32_t {
    N0 = 0,
    N1 = 1,
    S0 = 2,
    S1 = 3,
    E0 = 4,
    E1 = 5,
    W0 = 6,
    W1 = 7,
};

PLATFORM_ENUM_MEMBERS(TileEdgePoint, N0, N1, S0, S1, E0, E1, W0, W1);
