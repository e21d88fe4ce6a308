#pragma once

#include "core/Vector2i.h"
#include "map/LanePoints.h"
#include "map/TileEdgePoint.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <span>

// One tile crossing of a route: from an entry lane point to an exit lane point along one of the fixed
// lane paths, with its place along the route. Plain value; the sub-segment sequences are shared tables.
class RoadLineSegment {
public:
    RoadLineSegment() = default;
    RoadLineSegment(float distanceSoFar, Vector2i tilePos, TileEdgePoint inPoint, TileEdgePoint outPoint,
                    bool isDriveway, const LaneSettings& settings = LaneSettings::Current());
    // Lane points from the travel directions into and out of the tile, by the settings' driving side.
    RoadLineSegment(float distanceSoFar, Vector2i tilePos, Vector2i inDirection, Vector2i outDirection,
                    const LaneSettings& settings = LaneSettings::Current());

    // A crossing whose points are equal or not lane points logs an error and keeps length 0.
    void Init(float distanceSoFar, Vector2i tilePos, TileEdgePoint inPoint, TileEdgePoint outPoint,
              bool isDriveway, const LaneSettings& settings = LaneSettings::Current());

    static TileEdgePoint GetInPoint(Vector2i inDirection);
    static TileEdgePoint GetInPoint(Vector2i inDirection, DrivingSide side);
    static TileEdgePoint GetOutPoint(Vector2i outDirection);
    static TileEdgePoint GetOutPoint(Vector2i outDirection, DrivingSide side);
    static TileEdgePoint GetOppositeSide(TileEdgePoint edgePoint) {
        return LanePoints::OppositeSide(edgePoint);
    }
    static TileEdgePoint GetAdjacent(TileEdgePoint edgePoint) { return LanePoints::Adjacent(edgePoint); }
    // How far into a driveway tile a route that ends there is driven: 0.48 tile.
    static float BuildingDriveInDist();

    Vector2i TilePos() const { return m_tilePos; }
    Vector2i TilePosBefore() const { return m_tilePosBefore; }
    Vector2i TilePosAfter() const { return m_tilePosAfter; }
    TileEdgePoint InPoint() const { return m_inPoint; }
    TileEdgePoint OutPoint() const { return m_outPoint; }
    // The exit point of the previous tile's crossing.
    TileEdgePoint PreviousOutPoint() const { return LanePoints::OppositeSide(m_inPoint); }
    // The entry point of the next tile's crossing.
    TileEdgePoint NextInPoint() const { return LanePoints::OppositeSide(m_outPoint); }
    SegmentType Type() const { return m_segmentType; }
    float Length() const { return m_segmentLength; }
    platform::Vector3 StartPos() const { return m_startPos; }
    platform::Vector3 EndPos() const { return m_endPos; }
    float AccumDistToStartPos() const { return m_accumDistToStartPos; }
    float AccumDistToEndPos() const { return m_accumDistToEndPos; }
    int SubSegmentCount() const { return static_cast<int>(m_subSegments.size()); }
    bool IsDriveway() const { return m_isDriveway; }

    // World position and heading at a fraction of the segment's length; clamped to the ends outside [0, 1].
    platform::Vector3 GetPosition(float t) const;
    platform::Quaternion GetRotation(float t) const;
    // Both at once, walking the sub-segments only once: the same values as the two calls.
    void GetTransform(float t, platform::Vector3& position, platform::Quaternion& rotation) const;

private:
    // Tile-size dependent data shared by every segment, fixed by the first segment built.
    struct Statics {
        float SubLengthStraight = 0.0f;
        float SubLengthCorner = 0.0f;
        float BuildingDriveInDist = 0.0f;
        // By LanePoints::Heading.
        platform::Vector3 HeadingVectors[4];
        platform::Quaternion HeadingRotations[4];
        // By TileEdgePoint.
        platform::Vector3 Offsets[LanePoints::kPointCount];
    };

    static const Statics& EnsureStatics(float unitSize);
    static float PieceLength(SubSegment piece);
    static platform::Vector3 PieceDisplacement(SubSegment piece, float t);
    static platform::Quaternion PieceRotation(SubSegment piece, float t);

    Vector2i m_tilePos;
    Vector2i m_tilePosBefore;
    Vector2i m_tilePosAfter;
    TileEdgePoint m_inPoint = TileEdgePoint::N0;
    TileEdgePoint m_outPoint = TileEdgePoint::N0;
    platform::Vector3 m_startPos;
    platform::Vector3 m_endPos;
    platform::Quaternion m_startRot;
    platform::Quaternion m_endRot;
    SegmentType m_segmentType = SegmentType::Straight;
    float m_segmentLength = 0.0f;
    float m_accumDistToStartPos = 0.0f;
    float m_accumDistToEndPos = 0.0f;
    std::span<const SubSegment> m_subSegments;
    bool m_isDriveway = false;

    static bool s_initialised;
    static Statics s_statics;
};
