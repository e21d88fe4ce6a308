/*
 * Describes how a car crosses one tile between eight lane points, two on each edge. InPoint and
 * OutPoint choose the points from the travel direction and driving side, Sequence gives the pieces
 * to drive between them, and TypeOf classes the crossing as straight, bend or turn. The tables are
 * indexed by the numeric values of TileEdgePoint and Heading, so their rows must keep the order of
 * those enums. LaneSettings supplies the driving side and grid measures that turn tiles into world
 * positions. Sequence accepts invalid points and answers with an empty path, while Offset, EdgeOf
 * and TypeOf require valid ones.
 */
#include "map/LanePoints.h"

#include "map/Map.h"
#include "map/MapServices.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace {

using enum SubSegment;

// Paths named by their (entry, exit) pair, in driving order.
constexpr SubSegment N0_N1[] = {S2E, E2N};
// A straight piece moves one quarter tile, and a turning piece one quarter along each of its two
// directions. The pieces of a path must add up to the difference between its points in kOffsets:
// N0 (-1, 2) to S0 (-1, -2) is four quarters south.
constexpr SubSegment N0_S0[] = {S, S, S, S};
// Changing to the other half of the tile takes two opposite bends: S, S2E, E2S, S adds up to (2,
// -4), from (-1, 2) to (1, -2).
constexpr SubSegment N0_S1[] = {S, S2E, E2S, S};
// The wide corner: two south, one bend and two east add up to (3, -3), which leads from (-1, 2) to
// (2, -1).
constexpr SubSegment N0_E0[] = {S, S, S2E, E, E};
constexpr SubSegment N0_E1[] = {S2E, E, E};
constexpr SubSegment N0_W0[] = {S, S, S2W};
// The tight corner: N0 and W1 lie one quarter apart on each axis, so a single bend joins them.
constexpr SubSegment N0_W1[] = {S2W};

// A U-turn is two bends: S2W and W2N add up to (-2, 0), back to the same edge at its other point.
constexpr SubSegment N1_N0[] = {S2W, W2N};
constexpr SubSegment N1_S0[] = {S, S2W, W2S, S};
constexpr SubSegment N1_S1[] = {S, S, S, S};
constexpr SubSegment N1_E0[] = {S, S, S2E};
constexpr SubSegment N1_E1[] = {S2E};
constexpr SubSegment N1_W0[] = {S, S, S2W, W, W};
constexpr SubSegment N1_W1[] = {S2W, W, W};

constexpr SubSegment S0_N0[] = {N, N, N, N};
constexpr SubSegment S0_N1[] = {N, N2E, E2N, N};
constexpr SubSegment S0_S1[] = {N2E, E2S};
constexpr SubSegment S0_E0[] = {N2E, E, E};
constexpr SubSegment S0_E1[] = {N, N, N2E, E, E};
constexpr SubSegment S0_W0[] = {N2W};
constexpr SubSegment S0_W1[] = {N, N, N2W};

constexpr SubSegment S1_N0[] = {N, N2W, W2N, N};
constexpr SubSegment S1_N1[] = {N, N, N, N};
constexpr SubSegment S1_S0[] = {N2W, W2S};
constexpr SubSegment S1_E0[] = {N2E};
constexpr SubSegment S1_E1[] = {N, N, N2E};
constexpr SubSegment S1_W0[] = {N2W, W, W};
constexpr SubSegment S1_W1[] = {N, N, N2W, W, W};

constexpr SubSegment E0_N0[] = {W, W, W2N, N, N};
constexpr SubSegment E0_N1[] = {W2N, N, N};
constexpr SubSegment E0_S0[] = {W, W, W2S};
constexpr SubSegment E0_S1[] = {W2S};
constexpr SubSegment E0_E1[] = {W2N, N2E};
constexpr SubSegment E0_W0[] = {W, W, W, W};
constexpr SubSegment E0_W1[] = {W, W2N, N2W, W};

constexpr SubSegment E1_N0[] = {W, W, W2N};
constexpr SubSegment E1_N1[] = {W2N};
constexpr SubSegment E1_S0[] = {W, W, W2S, S, S};
constexpr SubSegment E1_S1[] = {W2S, S, S};
constexpr SubSegment E1_E0[] = {W2S, S2E};
constexpr SubSegment E1_W0[] = {W, W2S, S2W, W};
constexpr SubSegment E1_W1[] = {W, W, W, W};

constexpr SubSegment W0_N0[] = {E2N, N, N};
constexpr SubSegment W0_N1[] = {E, E, E2N, N, N};
constexpr SubSegment W0_S0[] = {E2S};
constexpr SubSegment W0_S1[] = {E, E, E2S};
constexpr SubSegment W0_E0[] = {E, E, E, E};
constexpr SubSegment W0_E1[] = {E, E2N, N2E, E};
constexpr SubSegment W0_W1[] = {E2N, N2W};

constexpr SubSegment W1_N0[] = {E2N};
constexpr SubSegment W1_N1[] = {E, E, E2N};
constexpr SubSegment W1_S0[] = {E2S, S, S};
constexpr SubSegment W1_S1[] = {E, E, E2S, S, S};
constexpr SubSegment W1_E0[] = {E, E2S, S2E, E};
constexpr SubSegment W1_E1[] = {E, E, E, E};
constexpr SubSegment W1_W0[] = {E2S, S2W};

using Path = std::span<const SubSegment>;

// Row = entry point, column = exit point, both in TileEdgePoint order.
constexpr Path kPaths[LanePoints::kPointCount][LanePoints::kPointCount] = {
    {{}, N0_N1, N0_S0, N0_S1, N0_E0, N0_E1, N0_W0, N0_W1},
    {N1_N0, {}, N1_S0, N1_S1, N1_E0, N1_E1, N1_W0, N1_W1},
    {S0_N0, S0_N1, {}, S0_S1, S0_E0, S0_E1, S0_W0, S0_W1},
    {S1_N0, S1_N1, S1_S0, {}, S1_E0, S1_E1, S1_W0, S1_W1},
    {E0_N0, E0_N1, E0_S0, E0_S1, {}, E0_E1, E0_W0, E0_W1},
    {E1_N0, E1_N1, E1_S0, E1_S1, E1_E0, {}, E1_W0, E1_W1},
    {W0_N0, W0_N1, W0_S0, W0_S1, W0_E0, W0_E1, {}, W0_W1},
    {W1_N0, W1_N1, W1_S0, W1_S1, W1_E0, W1_E1, W1_W0, {}},
};

// x counts towards east and z towards north, in whole quarters so the table stays exact for any
// tile size.
struct QuarterOffset {
    int x;
    int z;
};

// In quarter tiles from the tile centre, in TileEdgePoint order.
constexpr QuarterOffset kOffsets[LanePoints::kPointCount] = {
    {-1, 2}, {1, 2}, {-1, -2}, {1, -2}, {2, -1}, {2, 1}, {-2, -1}, {-2, 1},
};

using Heading = LanePoints::Heading;

// The edge each point lies on, in TileEdgePoint order.
constexpr Heading kEdges[LanePoints::kPointCount] = {
    Heading::North, Heading::North, Heading::South, Heading::South,
    Heading::East,  Heading::East,  Heading::West,  Heading::West,
};

// The point used on one edge when driving on the right and when driving on the left.
struct SidePoints {
    TileEdgePoint Right;
    TileEdgePoint Left;
};

// By travel heading (North, East, South, West).
constexpr SidePoints kInPoints[4] = {
    {TileEdgePoint::S1, TileEdgePoint::S0},
    {TileEdgePoint::W0, TileEdgePoint::W1},
    {TileEdgePoint::N0, TileEdgePoint::N1},
    {TileEdgePoint::E1, TileEdgePoint::E0},
};
// Must match kInPoints across the border. Driving north on the right leaves by N1 at (1, 2), which
// is the same spot as S1 at (1, -2) of the tile to the north, where the next crossing enters.
constexpr SidePoints kOutPoints[4] = {
    {TileEdgePoint::N1, TileEdgePoint::N0},
    {TileEdgePoint::E0, TileEdgePoint::E1},
    {TileEdgePoint::S0, TileEdgePoint::S1},
    {TileEdgePoint::W1, TileEdgePoint::W0},
};

constexpr size_t Index(TileEdgePoint point) {
    return static_cast<size_t>(point);
}

// Clockwise quarter turns from one heading to the other, 0 to 3. Adding 4 keeps the remainder from
// going negative: West (3) to North (0) gives (0 - 3 + 4) % 4 = 1.
constexpr int Turn(Heading from, Heading to) {
    return (static_cast<int>(to) - static_cast<int>(from) + 4) % 4;
}

TileEdgePoint PickSide(const SidePoints& points, DrivingSide side) {
    return side == DrivingSide::Left ? points.Left : points.Right;
}

} // namespace

platform::Vector3 LaneSettings::TilePosToWorldPos(Vector2i tilePos) const {
    // A tile outside the grid is moved to the nearest one inside. The inner max keeps the upper
    // bound at 0 for an empty grid, since std::clamp needs a lower bound no greater than the
    // upper.
    const int32_t x = std::clamp(tilePos.x, 0, std::max(FullGridSize.x - 1, 0));
    const int32_t y = std::clamp(tilePos.y, 0, std::max(FullGridSize.y - 1, 0));
    // The half tile gives the centre: with a UnitSize of 2, column 3 lies 7 units from the left
    // border.
    return FullGridBottomLeftPos + platform::Vector3{(static_cast<float>(x) + 0.5f) * UnitSize, 0.0f,
                                                     (static_cast<float>(y) + 0.5f) * UnitSize};
}

LaneSettings LaneSettings::Current() {
    LaneSettings settings;
    // The road pieces and the lanes follow the game controller's one driving-side switch.
    settings.Side = MapServices::IsLeftSideDriving() ? DrivingSide::Left : DrivingSide::Right;
    // Without a map the grid measures keep their defaults; the driving side is set either way.
    if (const Map* map = Map::Instance) {
        settings.UnitSize = map->m_unitSize;
        settings.FullGridBottomLeftPos = map->FullGridBottomLeftPos();
        settings.FullGridSize = map->m_fullGridSize;
    }
    return settings;
}

// The offset is relative to the tile's centre: with a unitSize of 4, E0 gives (2, 0, -1).
platform::Vector3 LanePoints::Offset(TileEdgePoint point, float unitSize) {
    assert(IsValid(point) && "not a lane point");
    const float quarter = unitSize / 4.0f;
    const QuarterOffset& offset = kOffsets[Index(point)];
    return {static_cast<float>(offset.x) * quarter, 0.0f, static_cast<float>(offset.z) * quarter};
}

LanePoints::Heading LanePoints::EdgeOf(TileEdgePoint point) {
    assert(IsValid(point) && "not a lane point");
    return kEdges[Index(point)];
}

// The y part is tested first, so a diagonal such as (1, 1) counts as North. A zero direction falls
// through to West.
LanePoints::Heading LanePoints::DirectionHeading(Vector2i direction) {
    if (direction.y > 0) {
        return Heading::North;
    }
    if (direction.y < 0) {
        return Heading::South;
    }
    return direction.x > 0 ? Heading::East : Heading::West;
}

// The direction is the way the car travels, not the edge it enters by: travelling north it enters
// by the south edge, at S1 when driving on the right.
TileEdgePoint LanePoints::InPoint(Vector2i inDirection, DrivingSide side) {
    return PickSide(kInPoints[static_cast<size_t>(DirectionHeading(inDirection))], side);
}

TileEdgePoint LanePoints::OutPoint(Vector2i outDirection, DrivingSide side) {
    return PickSide(kOutPoints[static_cast<size_t>(DirectionHeading(outDirection))], side);
}

TileEdgePoint LanePoints::OppositeSide(TileEdgePoint point) {
    assert(IsValid(point) && "not a lane point");
    // The points come in pairs in the order north, south, east, west, so flipping the second bit
    // swaps opposite edges and keeps the half: N0 (0) becomes S0 (2), and E1 (5) becomes W1 (7).
    return static_cast<TileEdgePoint>(static_cast<int32_t>(point) ^ 2);
}

TileEdgePoint LanePoints::Adjacent(TileEdgePoint point) {
    assert(IsValid(point) && "not a lane point");
    // Flipping the lowest bit gives the other point of the same edge: N0 becomes N1.
    return static_cast<TileEdgePoint>(static_cast<int32_t>(point) ^ 1);
}

Vector2i LanePoints::NeighbourAcross(Vector2i tilePos, TileEdgePoint point) {
    switch (EdgeOf(point)) {
    case Heading::North:
        return tilePos + Vector2i{0, 1};
    case Heading::South:
        return tilePos + Vector2i{0, -1};
    case Heading::East:
        return tilePos + Vector2i{1, 0};
    case Heading::West:
        return tilePos + Vector2i{-1, 0};
    }
    // Reached only for a heading outside the four cases; the tile itself is returned.
    return tilePos;
}

std::span<const SubSegment> LanePoints::Sequence(TileEdgePoint inPoint, TileEdgePoint outPoint) {
    if (!IsValid(inPoint) || !IsValid(outPoint)) {
        return {};
    }
    // The diagonal of the table is empty, so equal points give an empty path. The span views
    // constant tables and stays valid for the whole run.
    return kPaths[Index(inPoint)][Index(outPoint)];
}

SegmentType LanePoints::TypeOf(TileEdgePoint inPoint, TileEdgePoint outPoint) {
    assert(IsValid(inPoint) && IsValid(outPoint) && inPoint != outPoint &&
           "no crossing between these points");
    const Heading inEdge = EdgeOf(inPoint);
    // A car entering by an edge drives away from it, so its heading is the opposite one: in by
    // South (2) means heading North (0).
    const Heading entryHeading = static_cast<Heading>((static_cast<int>(inEdge) + 2) % 4);
    // From S1 to E0 the car heads North and leaves by East, one clockwise step, so it is a right
    // turn.
    switch (Turn(entryHeading, EdgeOf(outPoint))) {
    case 0: {
        // The lowest bit tells the half of the tile, so S0 to N0 is straight and S0 to N1 is an
        // S-bend.
        const bool sameHalf = (static_cast<int32_t>(inPoint) & 1) == (static_cast<int32_t>(outPoint) & 1);
        return sameHalf ? SegmentType::Straight : SegmentType::SBend;
    }
    case 1:
        return SegmentType::RightTurn;
    case 3:
        return SegmentType::LeftTurn;
    // Two steps remain, which means leaving by the edge it came in by, as from N0 to N1.
    default:
        return SegmentType::UTurn;
    }
}
