#pragma once

#include "core/Vector2i.h"
#include "map/LanePoints.h"
#include "map/RoadLineSegment.h"
#include "map/TileData.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Map;
class Vehicle;

namespace platform {
class GameObject;
} // namespace platform

// The drivable route of one vehicle: one lane crossing per tile, parametrised by the distance driven from
// the route's start. Immutable once built except for its search cursor, which makes lookups at growing
// distances walk forward from the last segment found instead of searching from the start.
class RoadLine {
public:
    // The four tile steps the vehicles-ahead query looks beside a route tile, in this order.
    static constexpr std::array<Vector2i, 4> Offsets = {Vector2i{0, 1}, Vector2i{1, 0}, Vector2i{0, -1},
                                                        Vector2i{-1, 0}};

    // Null (with a logged reason) when the entries are empty, not 4-neighbours in a row, or hold a crossing
    // of length 0.
    static std::unique_ptr<RoadLine> Create(std::span<const TileData> tileList,
                                            const LaneSettings& settings = LaneSettings::Current());
    // Lane points from the travel directions; tilePosBefore is where the vehicle comes from before the first
    // position and tilePosAfter where it goes after the last. Continuity is not checked.
    static std::unique_ptr<RoadLine> Create(std::span<const Vector2i> tilePositions, Vector2i tilePosBefore,
                                            Vector2i tilePosAfter,
                                            const LaneSettings& settings = LaneSettings::Current());
    // Along the positions and back again, turning on the last and on the first tile, for endless driving.
    static std::unique_ptr<RoadLine> CreateLoop(std::span<const Vector2i> tilePositions,
                                                const LaneSettings& settings = LaneSettings::Current());

    // The position index of loop segment segmentIndex when segmentCount segments run over posCount positions.
    static int PingPongIndex(int segmentIndex, int segmentCount, int posCount);

    float TotalDistance() const { return m_totalDistance; }
    bool IsLoop() const { return m_isLoop; }
    int SegmentCount() const { return static_cast<int>(m_segments.size()); }
    std::span<const RoadLineSegment> Segments() const { return m_segments; }
    int LastSegmentIndex() const { return m_lastSegmentIndex; }

    // The segment holding the distance (clamped to the line); a distance exactly at a segment's end belongs
    // to that segment. Moves the search cursor.
    const RoadLineSegment& GetSegment(float distanceAlongLine);
    // On the last segment, when it is a driveway, the distance is capped at the drive-in distance.
    float ClampDistanceAlongSegment(float distanceAlongSegment, int segmentIndex) const;
    // World position and heading at the distance; the second form also gives the (capped) distance within
    // the returned segment. Moves the search cursor.
    const RoadLineSegment& GetTransform(float distanceAlongLine, platform::Vector3& position,
                                        platform::Quaternion& rotation);
    const RoadLineSegment& GetTransform(float distanceAlongLine, platform::Vector3& position,
                                        platform::Quaternion& rotation, float& distanceAlongSegment);
    // Position only, searching forward from startSegmentIndex (the cursor when negative); the distance is not
    // clamped and the cursor does not move.
    platform::Vector3 GetPosition(float distanceAlongLine, int startSegmentIndex) const;
    Vector2i GetTilePos(int segmentIndex) const;

    // The vehicles on the next numSegments route tiles from startSegmentIndex (the cursor when negative) and
    // on road tiles beside them. One list shared by every line: use it before the next call. `debug` has no
    // effect.
    const std::vector<Vehicle*>& GetVehiclesAhead(int numSegments, int startSegmentIndex, bool debug) const;

    std::string TilesDebugString() const;
    // A line drawing of the route; null, with a warning, for a line without segments.
    platform::GameObject* CreatDebugMeshObject(platform::Color col, float lineWidth,
                                               float heightOffset) const;
    // The points the drawing runs through, before any height offset.
    std::vector<platform::Vector3> DebugPoints() const;

private:
    RoadLine() = default;

    bool AddSegment(const RoadLineSegment& segment);
    // Index of the segment holding the distance, walking forward from startIndex.
    int FindForward(float distanceAlongLine, int startIndex) const;
    // The distance past the segment's start, capped in a final driveway.
    float DistanceInSegment(int segmentIndex, float distanceAlongLine) const;

    // False when the tile was already visited by the current vehicles-ahead query.
    static bool MarkChecked(Vector2i tilePos);
    static void AddVehicles(const Map& map, Vector2i tilePos);

    std::vector<RoadLineSegment> m_segments;
    float m_lastDistanceAlongLine = 0.0f;
    int m_lastSegmentIndex = 0;
    float m_totalDistance = 0.0f;
    bool m_isLoop = false;

    static std::vector<Vehicle*> s_vehicles;
    static std::vector<uint32_t> s_checkedTiles;
};
