#pragma once

#include "core/Edge.h"
#include "core/Vector2i.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

namespace platform {
class Transform;
} // namespace platform

// One side of a building's footprint seen from the road network: the row of tiles just outside that side.
// It tells whether road runs along the whole side and whether all of it reaches the city, lays road along
// itself, marks the roads it needs, and lays a road from itself to the nearest city road. Automatic roads
// stay inside the play grid: nothing else could ever remove them. Every operation reads the map's instance
// and does nothing (false) without one.
class BuildingEdge {
public:
    // `building` is the building's own object, whose origin is the centre of the footprint.
    BuildingEdge(platform::Transform* building, Edge edge, platform::Vector3 localPos,
                 platform::Vector3 localStep, int numTiles, bool isDrivewayEdge);

    // The edge of one side of an unturned footprint of `tileSize` tiles, with the map's unit size `unit`:
    // it starts at the centre of the first tile outside the side and walks the side anticlockwise.
    static BuildingEdge ForSide(platform::Transform* building, Vector2i tileSize, float unit, Edge edge,
                                bool isDrivewayEdge);

    Edge edge() const { return m_edge; }
    platform::Vector3 localPos() const { return m_localPos; }
    platform::Vector3 localStep() const { return m_localStep; }
    int numTiles() const { return m_numTiles; }
    bool isDrivewayEdge() const { return m_isDrivewayEdge; }
    bool isFullRoadAlongEdge() const { return m_isFullRoadAlongEdge; }
    bool isFullRoadConnected() const { return m_isFullRoadConnected; }

    // Only a driveway edge: full road = a road on every tile; connected = in addition every one a city road.
    void RefreshStatus();
    // Lays road on every free play-grid tile of the side; true when the whole side now can hold road. With
    // allOrNothing a blocked or refused tile lays nothing at all.
    bool CreateRoadAlongEdge(bool allOrNothing);
    // Sets the clean-up's "needed" mark on every road of the side and of the corner tile beyond its end.
    void MarkRoadsAlongEdge() const;
    Vector2i GetFirstTilePos() const { return TileAt(0); }
    // The walk's tile `index` (0 is the first; numTiles is the corner beyond the end), in full-grid tiles.
    Vector2i TileAt(int index) const;
    // From a complete but unconnected side to the nearest city road through free play-grid tiles; true when
    // the connection was laid (also when it runs over existing road only). A failure leaves no road behind.
    bool CreateRoadForCityConnection();

private:
    platform::Vector3 WorldPointOf(platform::Vector3 localPoint) const;
    Vector2i WorldStep() const;

    platform::Ref<platform::Transform> m_building;
    Edge m_edge;
    platform::Vector3 m_localPos;
    platform::Vector3 m_localStep;
    int m_numTiles;
    bool m_isDrivewayEdge;
    bool m_isFullRoadAlongEdge = false;
    bool m_isFullRoadConnected = false;
};
