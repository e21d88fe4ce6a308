/*
 * Works out where one parking bay lies. The constructor turns the edge, footprint and slot into
 * three driveway points in building space, which stay fixed from then on. UpdatePosition carries
 * them into the world through the building's transform and derives the tiles and lane points from
 * the result, so it has to run again after the building is moved or turned.
 */
#include "buildings/ParkingBay.h"

#include "map/Map.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"

#include <array>

namespace {

struct LaneRow {
    Vector2i RoadOffset;
    std::array<TileEdgePoint, 2> Outer;
    std::array<TileEdgePoint, 2> Inner;
};

// By compass (0 north, clockwise); outer and inner points by slot parity. Outer and inner share a lane, so a
// vehicle crosses the driveway tile straight.
constexpr std::array<LaneRow, 4> kLanes{{
    {{0, 1}, {TileEdgePoint::N1, TileEdgePoint::N0}, {TileEdgePoint::S1, TileEdgePoint::S0}},
    {{1, 0}, {TileEdgePoint::E0, TileEdgePoint::E1}, {TileEdgePoint::W0, TileEdgePoint::W1}},
    {{0, -1}, {TileEdgePoint::S0, TileEdgePoint::S1}, {TileEdgePoint::N0, TileEdgePoint::N1}},
    {{-1, 0}, {TileEdgePoint::W1, TileEdgePoint::W0}, {TileEdgePoint::E1, TileEdgePoint::E0}},
}};

float UnitSize() {
    return Map::Instance != nullptr ? Map::Instance->m_unitSize : 1.0f;
}

// In C++ the remainder keeps the sign of the dividend, so -1 % 4 is -1; adding 4 turns it into 3,
// a valid row index.
int Mod4(int value) {
    return ((value % 4) + 4) % 4;
}

} // namespace

ParkingBay::ParkingBay(platform::Transform* building, Vector2i tileSize, Edge edge, int slot)
    : m_building(building), m_edge(edge), m_slot(slot) {
    const float unit = UnitSize();
    // Sets the corner and both directions that the driveway points below are built from, so it has
    // to come first.
    SetEdgeConstants(tileSize, unit);
    // With a unit of 1, slot 0 lies 0.25 along the edge from the corner and slot 1 lies 0.75 along
    // it.
    m_drivewayLocalPosFront =
        m_cornerLocalPos + m_fenceLocalDir * (unit * kSlotSpacing * (static_cast<float>(slot) + 0.5f));
    m_drivewayLocalPosCentre = m_drivewayLocalPosFront + m_drivewayLocalDir * (kDrivewayLength * unit * 0.5f);
    m_drivewayLocalPosBack = m_drivewayLocalPosFront + m_drivewayLocalDir * (kDrivewayLength * unit);
    UpdatePosition();
}

// Slots count from the corner along the fence direction, and the driveway direction points into
// the footprint. For 2 by 3 tiles and a unit of 1, the front edge starts at (1, 0, 1.5) and runs
// toward -x. The compass offset is the way the edge faces while the building is unturned.
void ParkingBay::SetEdgeConstants(Vector2i tileSize, float unit) {
    const float w = static_cast<float>(tileSize.x) * unit * 0.5f;
    const float d = static_cast<float>(tileSize.y) * unit * 0.5f;
    switch (m_edge) {
    case Edge::Front:
        m_cornerLocalPos = {w, 0.0f, d};
        m_fenceLocalDir = {-1.0f, 0.0f, 0.0f};
        m_drivewayLocalDir = {0.0f, 0.0f, -1.0f};
        m_compassLocalOffset = 0;
        break;
    case Edge::Back:
        m_cornerLocalPos = {-w, 0.0f, -d};
        m_fenceLocalDir = {1.0f, 0.0f, 0.0f};
        m_drivewayLocalDir = {0.0f, 0.0f, 1.0f};
        m_compassLocalOffset = 2;
        break;
    case Edge::Left:
        m_cornerLocalPos = {-w, 0.0f, d};
        m_fenceLocalDir = {0.0f, 0.0f, -1.0f};
        m_drivewayLocalDir = {1.0f, 0.0f, 0.0f};
        m_compassLocalOffset = 3;
        break;
    case Edge::Right:
        m_cornerLocalPos = {w, 0.0f, -d};
        m_fenceLocalDir = {0.0f, 0.0f, 1.0f};
        m_drivewayLocalDir = {-1.0f, 0.0f, 0.0f};
        m_compassLocalOffset = 1;
        break;
    }
}

void ParkingBay::UpdatePosition() {
    const platform::Transform* building = m_building.Get();
    if (building == nullptr) {
        return;
    }
    m_drivewayWorldPosFront = building->TransformPoint(m_drivewayLocalPosFront);
    m_drivewayWorldPosCentre = building->TransformPoint(m_drivewayLocalPosCentre);
    m_drivewayWorldPosBack = building->TransformPoint(m_drivewayLocalPosBack);

    const float unit = UnitSize();
    const platform::Vector3 origin =
        Map::Instance != nullptr ? Map::Instance->FullGridBottomLeftPos() : platform::Vector3::Zero();
    // Taken from the centre point, because the front point lies on the footprint's border, where
    // rounding could pick the road tile instead.
    m_drivewayTilePos = {static_cast<int>((m_drivewayWorldPosCentre.x - origin.x) / unit),
                         static_cast<int>((m_drivewayWorldPosCentre.z - origin.z) / unit)};

    // A right edge (offset 1) on a building turned by 90 degrees gives 1 + 1 = 2, the south row,
    // so the road tile is one below in y.
    const int quarterTurns = platform::Mathf::RoundToInt(building->EulerAngles().y / 90.0f);
    const LaneRow& lane = kLanes[static_cast<size_t>(Mod4(quarterTurns + m_compassLocalOffset))];
    const size_t parity = static_cast<size_t>(Mod4(m_slot) % 2);
    m_roadTilePos = m_drivewayTilePos + lane.RoadOffset;
    m_drivewayTileOuterEdgePoint = lane.Outer[parity];
    m_drivewayTileInnerEdgePoint = lane.Inner[parity];
}
