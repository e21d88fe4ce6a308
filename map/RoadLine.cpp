/*
 * Turns a run of tiles into a chain of lane segments and finds the place that lies a given
 * distance along it. The factories lay the segments end to end, each starting at the total length
 * so far, and return null rather than a partial line. GetSegment and GetTransform remember the
 * last segment found, so steadily growing distances need only a short walk; the const queries read
 * that memory as a default start but leave it alone. The vehicle search works in static buffers
 * shared by every line.
 */
#include "map/RoadLine.h"

#include "map/Map.h"
#include "platform/math/Mathf.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

using platform::Quaternion;
using platform::Vector3;

std::vector<Vehicle*> RoadLine::s_vehicles;
std::vector<uint32_t> RoadLine::s_checkedTiles;

namespace {

// True only for tiles sharing an edge: (3,4) and (3,5) give 0 + 1 = 1, a diagonal step gives 2 and
// a repeated tile 0. The differences are taken in 64 bits so that distant coordinates cannot
// overflow.
bool AreNeighbours(Vector2i a, Vector2i b) {
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    return std::llabs(dx) + std::llabs(dy) == 1;
}

} // namespace

std::unique_ptr<RoadLine> RoadLine::Create(std::span<const TileData> tileList, const LaneSettings& settings) {
    if (tileList.empty()) {
        platform::Log::Error("#tiles = 0");
        return nullptr;
    }
    std::unique_ptr<RoadLine> line(new RoadLine());
    line->m_segments.reserve(tileList.size());
    for (size_t i = 0; i < tileList.size(); ++i) {
        const TileData& tile = tileList[i];
        if (i > 0 && !AreNeighbours(tileList[i - 1].tilePos, tile.tilePos)) {
            platform::Log::Error("RoadLine.Init(): tile path is not continuous");
            return nullptr;
        }
        // The running total goes in as the segment's start distance before AddSegment increases
        // it, so each segment begins where the one before ended.
        if (!line->AddSegment(RoadLineSegment(line->m_totalDistance, tile.tilePos, tile.inPoint,
                                              tile.outPoint, tile.isDriveway, settings))) {
            return nullptr;
        }
    }
    return line;
}

// Derives each tile's entry and exit steps from its neighbours in the list; the two extra
// positions supply the missing neighbour at either end. With tilePosBefore (1,3) and a first tile
// (2,3), the entry step is (1,0).
std::unique_ptr<RoadLine> RoadLine::Create(std::span<const Vector2i> tilePositions, Vector2i tilePosBefore,
                                           Vector2i tilePosAfter, const LaneSettings& settings) {
    if (tilePositions.empty()) {
        platform::Log::Error("#tiles = 0");
        return nullptr;
    }
    std::unique_ptr<RoadLine> line(new RoadLine());
    line->m_segments.reserve(tilePositions.size());
    // The empty list has to be turned away above, as this unsigned subtraction would wrap around.
    const size_t last = tilePositions.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        const Vector2i position = tilePositions[i];
        const Vector2i previous = i == 0 ? tilePosBefore : tilePositions[i - 1];
        const Vector2i next = i == last ? tilePosAfter : tilePositions[i + 1];
        if (!line->AddSegment(RoadLineSegment(line->m_totalDistance, position, position - previous,
                                              next - position, settings))) {
            return nullptr;
        }
    }
    return line;
}

// Lays the path out and back as one closed round. The end tiles occur once and the inner ones
// twice, so three tiles A B C become the four segments A B C B. At an end tile the previous and
// next positions are the same, which makes its exit step the reverse of its entry step.
std::unique_ptr<RoadLine> RoadLine::CreateLoop(std::span<const Vector2i> tilePositions,
                                               const LaneSettings& settings) {
    if (tilePositions.size() < 2) {
        platform::Log::Warning("#tiles < 2");
        return nullptr;
    }
    const int posCount = static_cast<int>(tilePositions.size());
    const int segmentCount = 2 * posCount - 2;
    std::unique_ptr<RoadLine> line(new RoadLine());
    line->m_segments.reserve(static_cast<size_t>(segmentCount));
    for (int k = 0; k < segmentCount; ++k) {
        const Vector2i position =
            tilePositions[static_cast<size_t>(PingPongIndex(k, segmentCount, posCount))];
        const Vector2i previous =
            tilePositions[static_cast<size_t>(PingPongIndex(k - 1, segmentCount, posCount))];
        const Vector2i next =
            tilePositions[static_cast<size_t>(PingPongIndex(k + 1, segmentCount, posCount))];
        if (!line->AddSegment(RoadLineSegment(line->m_totalDistance, position, position - previous,
                                              next - position, settings))) {
            return nullptr;
        }
    }
    line->m_isLoop = true;
    return line;
}

int RoadLine::PingPongIndex(int segmentIndex, int segmentCount, int posCount) {
    // Adding the count first keeps the index before the first segment from going negative. With 3
    // positions and 4 segments, -1 becomes 3 and maps to position 1, while 4 wraps to position 0.
    const int i = (segmentIndex + segmentCount) % segmentCount;
    return i < posCount ? i : 2 * posCount - i - 2;
}

// Refuses a segment of zero length, because the position queries divide by the length; the
// factories then give up the whole line.
bool RoadLine::AddSegment(const RoadLineSegment& segment) {
    if (segment.Length() == 0.0f) {
        return false;
    }
    m_segments.push_back(segment);
    m_totalDistance += segment.Length();
    return true;
}

// Walks forward to the first segment that ends at or beyond the distance, so a distance exactly on
// a joint belongs to the earlier segment. For ends at 1, 2 and 3, distance 2 from index 0 gives
// index 1, and distance 5 stops at the last index. It needs at least one segment, or the clamp's
// bounds would be reversed.
int RoadLine::FindForward(float distanceAlongLine, int startIndex) const {
    const int last = SegmentCount() - 1;
    int index = std::clamp(startIndex, 0, last);
    while (index < last && m_segments[static_cast<size_t>(index)].AccumDistToEndPos() < distanceAlongLine) {
        ++index;
    }
    return index;
}

const RoadLineSegment& RoadLine::GetSegment(float distanceAlongLine) {
    const float distance = platform::Mathf::Clamp(distanceAlongLine, 0.0f, m_totalDistance);
    // The walk cannot go back, so a smaller distance than last time restarts from the first
    // segment, as when a loop begins a new round.
    const int start = distance >= m_lastDistanceAlongLine ? m_lastSegmentIndex : 0;
    m_lastSegmentIndex = FindForward(distance, start);
    m_lastDistanceAlongLine = distance;
    return m_segments[static_cast<size_t>(m_lastSegmentIndex)];
}

// Only a driveway that ends the line is cut short, at the drive-in distance; other segments,
// including driveways earlier on, keep the distance as given.
float RoadLine::ClampDistanceAlongSegment(float distanceAlongSegment, int segmentIndex) const {
    const bool isLast = segmentIndex == SegmentCount() - 1;
    if (!isLast || !m_segments[static_cast<size_t>(segmentIndex)].IsDriveway()) {
        return distanceAlongSegment;
    }
    return platform::Mathf::Min(distanceAlongSegment, RoadLineSegment::BuildingDriveInDist());
}

// Converts a distance along the line to one within the segment: 5.5 on a segment starting at 4
// gives 1.5, before the driveway limit.
float RoadLine::DistanceInSegment(int segmentIndex, float distanceAlongLine) const {
    const RoadLineSegment& segment = m_segments[static_cast<size_t>(segmentIndex)];
    return ClampDistanceAlongSegment(distanceAlongLine - segment.AccumDistToStartPos(), segmentIndex);
}

const RoadLineSegment& RoadLine::GetTransform(float distanceAlongLine, Vector3& position,
                                              Quaternion& rotation) {
    float along = 0.0f;
    return GetTransform(distanceAlongLine, position, rotation, along);
}

const RoadLineSegment& RoadLine::GetTransform(float distanceAlongLine, Vector3& position,
                                              Quaternion& rotation, float& distanceAlongSegment) {
    // Must come first, as it sets the m_lastSegmentIndex that the next line reads.
    const RoadLineSegment& segment = GetSegment(distanceAlongLine);
    distanceAlongSegment = DistanceInSegment(m_lastSegmentIndex, distanceAlongLine);
    segment.GetTransform(distanceAlongSegment / segment.Length(), position, rotation);
    return segment;
}

// Leaves the remembered segment untouched, so looking ahead does not disturb the next GetSegment.
// A negative start index means that remembered segment. The search only moves forward, so the
// start must not lie past the segment wanted.
Vector3 RoadLine::GetPosition(float distanceAlongLine, int startSegmentIndex) const {
    assert(startSegmentIndex < SegmentCount() && "segment index beyond the line");
    const int start = startSegmentIndex < 0 ? m_lastSegmentIndex : startSegmentIndex;
    const int index = FindForward(distanceAlongLine, start);
    const RoadLineSegment& segment = m_segments[static_cast<size_t>(index)];
    return segment.GetPosition(DistanceInSegment(index, distanceAlongLine) / segment.Length());
}

Vector2i RoadLine::GetTilePos(int segmentIndex) const {
    assert(segmentIndex >= 0 && segmentIndex < SegmentCount() && "segment index beyond the line");
    return m_segments[static_cast<size_t>(segmentIndex)].TilePos();
}

std::string RoadLine::TilesDebugString() const {
    std::string text = platform::Format("#tiles = {0}\n", SegmentCount());
    for (int i = 0; i < SegmentCount(); ++i) {
        const RoadLineSegment& segment = m_segments[static_cast<size_t>(i)];
        platform::FormatTo(text, "{0}: tilePos={1} inPoint={2} outPoint={3} isDriveway={4}\n", i,
                           segment.TilePos().ToString(), platform::EnumToString(segment.InPoint()),
                           platform::EnumToString(segment.OutPoint()), segment.IsDriveway());
    }
    return text;
}

std::vector<Vector3> RoadLine::DebugPoints() const {
    std::vector<Vector3> points;
    if (m_segments.empty()) {
        return points;
    }
    points.push_back(m_segments.front().StartPos());
    for (const RoadLineSegment& segment : m_segments) {
        if (segment.Type() == SegmentType::Straight) {
            points.push_back(segment.EndPos());
            continue;
        }
        // Pieces that are not straight are sampled at four points per sub-segment: 3 sub-segments
        // give fractions 1/12 to 12/12. Counting starts at 1 because the previous segment's end is
        // already in the list.
        const int steps = 4 * segment.SubSegmentCount();
        for (int j = 1; j <= steps; ++j) {
            points.push_back(segment.GetPosition(static_cast<float>(j) / static_cast<float>(steps)));
        }
    }
    return points;
}

platform::GameObject* RoadLine::CreatDebugMeshObject(platform::Color col, float lineWidth,
                                                     float heightOffset) const {
    if (m_segments.empty()) {
        platform::Log::Warning("no segments");
        return nullptr;
    }
    platform::GameObject* object = nullptr;
    const Map* map = Map::Instance;
    if (map != nullptr && !map->m_lineRendererPrefab.empty()) {
        object = platform::Instantiate(map->m_lineRendererPrefab);
    }
    // Covers both a map without a line template and a template that yields no object.
    if (object == nullptr) {
        object = platform::GameObject::Create("RoadLine");
    }
    auto* renderer = object->GetComponent<platform::LineRenderer>();
    if (renderer == nullptr) {
        renderer = object->AddComponent<platform::LineRenderer>();
    }
    std::vector<Vector3> points = DebugPoints();
    if (heightOffset > 0.0f) {
        for (Vector3& point : points) {
            point.y += heightOffset;
        }
    }
    renderer->SetPositions(std::move(points));
    renderer->SetWidth(lineWidth, lineWidth);
    platform::MaterialPropertyBlock block;
    // The current block is read first so that its other properties are kept when it is set back
    // with the new colour.
    renderer->GetPropertyBlock(block);
    block.SetColor(platform::Material::kMainColor, col);
    renderer->SetPropertyBlock(block);
    return object;
}

// The returned list is the shared static buffer: the next call on any line overwrites it, so
// callers must use or copy it before then. Without a map it is empty. A negative start index means
// the last segment found by GetSegment.
const std::vector<Vehicle*>& RoadLine::GetVehiclesAhead(int numSegments, int startSegmentIndex, bool) const {
    s_vehicles.clear();
    s_checkedTiles.clear();
    const Map* map = Map::Instance;
    if (map == nullptr) {
        return s_vehicles;
    }
    const int start = startSegmentIndex < 0 ? m_lastSegmentIndex : startSegmentIndex;
    // Limits the range to the line's end; a negative count is taken as zero and yields no
    // vehicles.
    const int end = std::min(SegmentCount(), start + std::max(numSegments, 0));
    for (int i = start; i < end; ++i) {
        const Vector2i tilePos = m_segments[static_cast<size_t>(i)].TilePos();
        if (!MarkChecked(tilePos)) {
            continue;
        }
        AddVehicles(*map, tilePos);
        for (Vector2i offset : Offsets) {
            const Vector2i neighbour = tilePos + offset;
            // The road test comes first so that tiles without a road never enter the checked list.
            if (map->IsRoad(neighbour) && MarkChecked(neighbour)) {
                AddVehicles(*map, neighbour);
            }
        }
    }
    return s_vehicles;
}

// Returns true only the first time a tile is seen in a search, which keeps a tile's vehicles from
// being added twice. The key holds x in the upper 16 bits and y in the lower; the mask stops a
// negative y from overwriting x, so (2,-1) becomes 0x0002FFFF. Keys are distinct only while both
// coordinates fit in 16 bits.
bool RoadLine::MarkChecked(Vector2i tilePos) {
    const uint32_t key =
        (static_cast<uint32_t>(tilePos.x) << 16) | (static_cast<uint32_t>(tilePos.y) & 0xFFFFu);
    if (std::find(s_checkedTiles.begin(), s_checkedTiles.end(), key) != s_checkedTiles.end()) {
        return false;
    }
    s_checkedTiles.push_back(key);
    return true;
}

void RoadLine::AddVehicles(const Map& map, Vector2i tilePos) {
    for (const platform::Ref<Vehicle>& vehicle : map.GetVehicles(tilePos)) {
        // References that no longer yield a vehicle are skipped, so the list holds no null
        // entries.
        if (Vehicle* target = vehicle.Get()) {
            s_vehicles.push_back(target);
        }
    }
}
