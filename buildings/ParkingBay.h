#pragma once

#include "core/Edge.h"
#include "core/Vector2i.h"
#include "map/TileEdgePoint.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

namespace platform {
class Transform;
} // namespace platform

// One parking bay on an edge of a building's footprint: its short driveway in building space and in the
// world, the driveway tile, the road tile in front of it and the two lane points at which a vehicle enters
// the driveway tile and stops. Bays read the map's unit size and grid origin; without a map they use unit 1
// and the world origin.
class ParkingBay {
public:
    // Slots are spaced half a tile apart along an edge: two per tile edge, one per lane.
    static constexpr float kSlotSpacing = 0.5f;
    // The driveway stops short of a whole tile.
    static constexpr float kDrivewayLength = 0.9f;

    // `building` is the building's own object, whose origin is the centre of the footprint; `tileSize` is the
    // unturned footprint in tiles (the building data's tile sizes).
    ParkingBay(platform::Transform* building, Vector2i tileSize, Edge edge, int slot);

    // World points and tile data from the building's current transform; nothing when it is gone.
    void UpdatePosition();

    Edge GetEdge() const { return m_edge; }
    int Slot() const { return m_slot; }
    int CompassLocalOffset() const { return m_compassLocalOffset; }
    platform::Vector3 CornerLocalPos() const { return m_cornerLocalPos; }
    platform::Vector3 FenceLocalDir() const { return m_fenceLocalDir; }
    platform::Vector3 DrivewayLocalDir() const { return m_drivewayLocalDir; }
    platform::Vector3 DrivewayLocalPosFront() const { return m_drivewayLocalPosFront; }
    platform::Vector3 DrivewayLocalPosCentre() const { return m_drivewayLocalPosCentre; }
    platform::Vector3 DrivewayLocalPosBack() const { return m_drivewayLocalPosBack; }
    platform::Vector3 DrivewayWorldPosFront() const { return m_drivewayWorldPosFront; }
    platform::Vector3 DrivewayWorldPosCentre() const { return m_drivewayWorldPosCentre; }
    platform::Vector3 DrivewayWorldPosBack() const { return m_drivewayWorldPosBack; }
    Vector2i DrivewayTilePos() const { return m_drivewayTilePos; }
    TileEdgePoint DrivewayTileOuterEdgePoint() const { return m_drivewayTileOuterEdgePoint; }
    TileEdgePoint DrivewayTileInnerEdgePoint() const { return m_drivewayTileInnerEdgePoint; }
    Vector2i RoadTilePos() const { return m_roadTilePos; }
    // The road tile's exit toward the driveway: by the lane tables always the driveway's inner point.
    TileEdgePoint RoadEdgePointToDriveway() const { return m_drivewayTileInnerEdgePoint; }

private:
    void SetEdgeConstants(Vector2i tileSize, float unit);

    platform::Ref<platform::Transform> m_building;
    Edge m_edge;
    int m_slot;
    int m_compassLocalOffset = 0;
    platform::Vector3 m_cornerLocalPos;
    platform::Vector3 m_fenceLocalDir;
    platform::Vector3 m_drivewayLocalDir;
    platform::Vector3 m_drivewayLocalPosFront;
    platform::Vector3 m_drivewayLocalPosCentre;
    platform::Vector3 m_drivewayLocalPosBack;
    platform::Vector3 m_drivewayWorldPosFront;
    platform::Vector3 m_drivewayWorldPosCentre;
    platform::Vector3 m_drivewayWorldPosBack;
    Vector2i m_drivewayTilePos;
    TileEdgePoint m_drivewayTileOuterEdgePoint = TileEdgePoint::N0;
    TileEdgePoint m_drivewayTileInnerEdgePoint = TileEdgePoint::S0;
    Vector2i m_roadTilePos;
};
