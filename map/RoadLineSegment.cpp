/*
 * Turns one tile crossing into a path that can be sampled by a fraction of its length. Init takes
 * the sequence of pieces between the two lane points from the LanePoints tables, fixes the pose at
 * both ends and adds up the piece lengths; the samplers later walk the same pieces again. Piece
 * lengths, heading vectors, rotations and lane point offsets are shared tables that EnsureStatics
 * fills once, so it has to run before a piece is measured. Straight crossings skip the walk, since
 * one lerp and one rotation describe them.
 */
#include "map/RoadLineSegment.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"

using platform::Quaternion;
using platform::Vector3;

bool RoadLineSegment::s_initialised = false;
RoadLineSegment::Statics RoadLineSegment::s_statics;

namespace {

size_t HeadingIndex(LanePoints::Heading heading) {
    return static_cast<size_t>(heading);
}

} // namespace

RoadLineSegment::RoadLineSegment(float distanceSoFar, Vector2i tilePos, TileEdgePoint inPoint,
                                 TileEdgePoint outPoint, bool isDriveway, const LaneSettings& settings) {
    Init(distanceSoFar, tilePos, inPoint, outPoint, isDriveway, settings);
}

// This form never makes a driveway; a driveway needs the constructor that takes lane points.
RoadLineSegment::RoadLineSegment(float distanceSoFar, Vector2i tilePos, Vector2i inDirection,
                                 Vector2i outDirection, const LaneSettings& settings) {
    Init(distanceSoFar, tilePos, GetInPoint(inDirection, settings.Side),
         GetOutPoint(outDirection, settings.Side), false, settings);
}

// The first call decides the tile size: once the tables are filled, unitSize is ignored and the
// same tables are handed out.
const RoadLineSegment::Statics& RoadLineSegment::EnsureStatics(float unitSize) {
    if (s_initialised) {
        return s_statics;
    }
    const float quarter = unitSize / 4.0f;
    s_statics.SubLengthStraight = quarter;
    // A corner is a quarter of a circle whose radius is a quarter tile. For a unit size of 1 a
    // straight piece is 0.25 long and a corner 0.25 * 2 * PI * 0.25, about 0.393.
    s_statics.SubLengthCorner = quarter * 2.0f * platform::Mathf::PI * 0.25f;
    s_statics.BuildingDriveInDist = 0.48f * unitSize;
    // The heading vectors are a quarter tile long, not unit vectors, so that adding one moves
    // exactly one straight piece.
    const Vector3 north{0.0f, 0.0f, quarter};
    const Vector3 east{quarter, 0.0f, 0.0f};
    s_statics.HeadingVectors[HeadingIndex(LanePoints::Heading::North)] = north;
    s_statics.HeadingVectors[HeadingIndex(LanePoints::Heading::East)] = east;
    s_statics.HeadingVectors[HeadingIndex(LanePoints::Heading::South)] = -north;
    s_statics.HeadingVectors[HeadingIndex(LanePoints::Heading::West)] = -east;
    for (size_t i = 0; i < 4; ++i) {
        s_statics.HeadingRotations[i] = Quaternion::LookRotation(s_statics.HeadingVectors[i], Vector3::Up());
    }
    // The loop index doubles as the TileEdgePoint value, so the enum has to run from 0 without
    // gaps for these lookups to hold.
    for (int i = 0; i < LanePoints::kPointCount; ++i) {
        s_statics.Offsets[i] = LanePoints::Offset(static_cast<TileEdgePoint>(i), unitSize);
    }
    s_initialised = true;
    return s_statics;
}

void RoadLineSegment::Init(float distanceSoFar, Vector2i tilePos, TileEdgePoint inPoint,
                           TileEdgePoint outPoint, bool isDriveway, const LaneSettings& settings) {
    // Comes before the early returns and before any Piece call below, which read the shared tables
    // without a check.
    const Statics& statics = EnsureStatics(settings.UnitSize);
    if (inPoint == outPoint) {
        platform::Log::Error(platform::Format("RoadLineSegment error: inPoint = outPoint ({0})",
                                              platform::EnumToString(inPoint)));
        return;
    }
    m_inPoint = inPoint;
    m_outPoint = outPoint;
    m_subSegments = LanePoints::Sequence(inPoint, outPoint);
    if (m_subSegments.empty()) {
        platform::Log::Error(platform::Format("TileEdgePoint combination {0}->{1} not handled",
                                              platform::EnumToString(inPoint),
                                              platform::EnumToString(outPoint)));
        return;
    }
    m_segmentType = LanePoints::TypeOf(inPoint, outPoint);
    m_tilePos = tilePos;
    m_isDriveway = isDriveway;
    m_tilePosBefore = LanePoints::NeighbourAcross(tilePos, inPoint);
    m_tilePosAfter = LanePoints::NeighbourAcross(tilePos, outPoint);
    const Vector3 centre = settings.TilePosToWorldPos(tilePos);
    m_startPos = centre + statics.Offsets[static_cast<size_t>(inPoint)];
    m_endPos = centre + statics.Offsets[static_cast<size_t>(outPoint)];
    // The end headings come from the outer pieces: the way the first one starts and the way the
    // last one ends.
    m_startRot = PieceRotation(m_subSegments.front(), 0.0f);
    m_endRot = PieceRotation(m_subSegments.back(), 1.0f);
    float length = 0.0f;
    // Summed with the same PieceLength the samplers subtract, so a walk over the pieces uses up
    // the segment length, apart from rounding. With distanceSoFar 3 and a length of 0.5 the
    // segment covers route distances 3 to 3.5.
    for (SubSegment piece : m_subSegments) {
        length += PieceLength(piece);
    }
    m_segmentLength = length;
    m_accumDistToStartPos = distanceSoFar;
    m_accumDistToEndPos = distanceSoFar + length;
}

TileEdgePoint RoadLineSegment::GetInPoint(Vector2i inDirection) {
    return LanePoints::InPoint(inDirection, LaneSettings::Current().Side);
}

TileEdgePoint RoadLineSegment::GetInPoint(Vector2i inDirection, DrivingSide side) {
    return LanePoints::InPoint(inDirection, side);
}

TileEdgePoint RoadLineSegment::GetOutPoint(Vector2i outDirection) {
    return LanePoints::OutPoint(outDirection, LaneSettings::Current().Side);
}

TileEdgePoint RoadLineSegment::GetOutPoint(Vector2i outDirection, DrivingSide side) {
    return LanePoints::OutPoint(outDirection, side);
}

float RoadLineSegment::BuildingDriveInDist() {
    // May be asked before a segment exists; the current settings then fix the tile size for the
    // segments built later.
    if (!s_initialised) {
        EnsureStatics(LaneSettings::Current().UnitSize);
    }
    return s_statics.BuildingDriveInDist;
}

float RoadLineSegment::PieceLength(SubSegment piece) {
    return LanePoints::IsTurn(piece) ? s_statics.SubLengthCorner : s_statics.SubLengthStraight;
}

// The offset from the piece's start after fraction t of it, with t clamped to 0..1. The ends are
// returned without interpolation, so that whole pieces add up without slerp error.
Vector3 RoadLineSegment::PieceDisplacement(SubSegment piece, float t) {
    if (t <= 0.0f) {
        return Vector3::Zero();
    }
    const Vector3 from = s_statics.HeadingVectors[HeadingIndex(LanePoints::StartHeading(piece))];
    if (!LanePoints::IsTurn(piece)) {
        return t >= 1.0f ? from : from * t;
    }
    // Slerping from -to to from sweeps the arc around its centre; adding the centre gives 0 at the
    // start and from + to at the end. Turning from north to east with a unit size of 1, t = 0.5
    // gives about (0.073, 0, 0.177), nearer the old heading than the straight chord.
    const Vector3 to = s_statics.HeadingVectors[HeadingIndex(LanePoints::EndHeading(piece))];
    if (t >= 1.0f) {
        return from + to;
    }
    // The quarter circle about the point one quarter tile along the exit heading from the start.
    return to + Vector3::Slerp(-to, from, t);
}

// A straight piece keeps its heading throughout; a turn blends from its start heading to its end
// heading over the same t that moves the position.
Quaternion RoadLineSegment::PieceRotation(SubSegment piece, float t) {
    const Quaternion& from = s_statics.HeadingRotations[HeadingIndex(LanePoints::StartHeading(piece))];
    if (!LanePoints::IsTurn(piece) || t <= 0.0f) {
        return from;
    }
    const Quaternion& to = s_statics.HeadingRotations[HeadingIndex(LanePoints::EndHeading(piece))];
    if (t >= 1.0f) {
        return to;
    }
    return Quaternion::Lerp(from, to, t);
}

Vector3 RoadLineSegment::GetPosition(float t) const {
    if (t <= 0.0f) {
        return m_startPos;
    }
    if (t >= 1.0f) {
        return m_endPos;
    }
    if (m_segmentType == SegmentType::Straight) {
        return Vector3::LerpUnclamped(m_startPos, m_endPos, t);
    }
    // Walks the pieces by distance, since straight and corner pieces differ in length. With pieces
    // of 0.25 and 0.393 and t = 0.5 the distance is about 0.321: the first piece is used up and
    // 0.071 remains, about 0.18 of the corner.
    float distance = m_segmentLength * t;
    Vector3 position = m_startPos;
    for (SubSegment piece : m_subSegments) {
        const float pieceLength = PieceLength(piece);
        if (distance < pieceLength) {
            return position + PieceDisplacement(piece, distance / pieceLength);
        }
        position += PieceDisplacement(piece, 1.0f);
        distance -= pieceLength;
    }
    // Reached when rounding leaves a remainder not below the last piece's length.
    return m_endPos;
}

Quaternion RoadLineSegment::GetRotation(float t) const {
    // A straight crossing has one heading, so its start rotation serves for any t.
    if (t <= 0.0f || m_segmentType == SegmentType::Straight) {
        return m_startRot;
    }
    if (t >= 1.0f) {
        return m_endRot;
    }
    float distance = m_segmentLength * t;
    for (SubSegment piece : m_subSegments) {
        const float pieceLength = PieceLength(piece);
        if (distance < pieceLength) {
            return PieceRotation(piece, distance / pieceLength);
        }
        distance -= pieceLength;
    }
    return m_endRot;
}

void RoadLineSegment::GetTransform(float t, Vector3& position, Quaternion& rotation) const {
    if (t <= 0.0f) {
        position = m_startPos;
        rotation = m_startRot;
        return;
    }
    if (t >= 1.0f) {
        position = m_endPos;
        // A straight crossing answers with the start rotation here as well, to match GetRotation
        // exactly.
        rotation = m_segmentType == SegmentType::Straight ? m_startRot : m_endRot;
        return;
    }
    if (m_segmentType == SegmentType::Straight) {
        position = Vector3::LerpUnclamped(m_startPos, m_endPos, t);
        rotation = m_startRot;
        return;
    }
    // The same walk as in GetPosition and GetRotation; a change to one has to be made in all
    // three, or the separate calls and this one drift apart.
    float distance = m_segmentLength * t;
    Vector3 walked = m_startPos;
    for (SubSegment piece : m_subSegments) {
        const float pieceLength = PieceLength(piece);
        if (distance < pieceLength) {
            const float pieceT = distance / pieceLength;
            position = walked + PieceDisplacement(piece, pieceT);
            rotation = PieceRotation(piece, pieceT);
            return;
        }
        walked += PieceDisplacement(piece, 1.0f);
        distance -= pieceLength;
    }
    position = m_endPos;
    rotation = m_endRot;
}
