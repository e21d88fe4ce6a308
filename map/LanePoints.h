#pragma once

#include "core/Vector2i.h"
#include "map/TileEdgePoint.h"
#include "platform/math/Vector3.h"
#include "platform/text/EnumNames.h"

#include <cstdint>
#include <span>

// One quarter-tile piece of a lane path. N, E, S and W run straight for a quarter tile; X2Y is a quarter
// circle of radius a quarter tile that starts heading X and ends heading Y. Each group of three shares its
// start heading: the left turn, the straight piece, the right turn.
enum class SubSegment : int32_t {
    N2W = 0,
    N = 1,
    N2E = 2,
    E2N = 3,
    E = 4,
    E2S = 5,
    S2E = 6,
    S = 7,
    S2W = 8,
    W2S = 9,
    W = 10,
    W2N = 11,
};

PLATFORM_ENUM_MEMBERS(SubSegment, N2W, N, N2E, E2N, E, E2S, S2E, S, S2W, W2S, W, W2N);

enum class SegmentType : int32_t {
    Straight = 0,
    SBend = 1,
    LeftTurn = 2,
    RightTurn = 3,
    UTurn = 4,
};

PLATFORM_ENUM_MEMBERS(SegmentType, Straight, SBend, LeftTurn, RightTurn, UTurn);

// The side of the road traffic keeps to.
enum class DrivingSide : int32_t {
    Right = 0,
    Left = 1,
};

PLATFORM_ENUM_MEMBERS(DrivingSide, Right, Left);

// Where lanes are laid out: the map's tile size and full grid, and the game's driving side.
struct LaneSettings {
    float UnitSize = 1.0f;
    platform::Vector3 FullGridBottomLeftPos{-65.0f, 0.0f, -65.0f};
    Vector2i FullGridSize{130, 130};
    DrivingSide Side = DrivingSide::Right;

    // Centre of the tile, clamped into the full grid first, as the map places tiles.
    platform::Vector3 TilePosToWorldPos(Vector2i tilePos) const;

    // The scene map's grid (the defaults above without a map) and the game controller's driving side
    // (right-hand without one).
    static LaneSettings Current();
};

// The fixed lane geometry of one tile: where the eight lane points sit, which of them a driving side uses,
// and the 56 paths between any two of them, independent of the tile size.
class LanePoints {
public:
    static constexpr int kPointCount = 8;

    // Compass headings in clockwise order, so a right turn is +1 and a left turn +3 (mod 4).
    enum class Heading : int32_t {
        North = 0,
        East = 1,
        South = 2,
        West = 3,
    };

    static constexpr bool IsValid(TileEdgePoint point) {
        return static_cast<int32_t>(point) >= 0 && static_cast<int32_t>(point) < kPointCount;
    }

    // Offset of a lane point from its tile's centre; the point must be valid.
    static platform::Vector3 Offset(TileEdgePoint point, float unitSize);
    // The edge a lane point lies on, as the heading that leaves the tile through it.
    static Heading EdgeOf(TileEdgePoint point);

    // The point where a vehicle moving one tile step in that direction enters, or leaves, a tile. The step
    // is read y first (north, south), then x (east, anything else west), so a zero step counts as west.
    static TileEdgePoint InPoint(Vector2i inDirection, DrivingSide side);
    static TileEdgePoint OutPoint(Vector2i outDirection, DrivingSide side);
    static Heading DirectionHeading(Vector2i direction);

    // The same point seen from the neighbouring tile across its edge (N0 and S0, E1 and W1...).
    static TileEdgePoint OppositeSide(TileEdgePoint point);
    // The other point on the same edge (N0 and N1...).
    static TileEdgePoint Adjacent(TileEdgePoint point);
    // The tile across the point's edge.
    static Vector2i NeighbourAcross(Vector2i tilePos, TileEdgePoint point);

    // The sub-segments from one point to another in driving order: empty when the points are equal or
    // either is not a lane point. The spans point into shared static tables.
    static std::span<const SubSegment> Sequence(TileEdgePoint inPoint, TileEdgePoint outPoint);
    // Kind of the crossing between two different valid points.
    static SegmentType TypeOf(TileEdgePoint inPoint, TileEdgePoint outPoint);

    static constexpr Heading StartHeading(SubSegment piece) {
        return static_cast<Heading>(static_cast<int32_t>(piece) / 3);
    }
    static constexpr Heading EndHeading(SubSegment piece) {
        int32_t turn = static_cast<int32_t>(piece) % 3 - 1;
        return static_cast<Heading>((static_cast<int32_t>(StartHeading(piece)) + turn + 4) % 4);
    }
    static constexpr bool IsTurn(SubSegment piece) { return static_cast<int32_t>(piece) % 3 != 1; }
};
