#pragma once

#include "buildings/BuildingEdge.h"
#include "buildings/BuildingLevel.h"
#include "buildings/ParkingBay.h"
#include "core/Edge.h"
#include "core/EdgeDictionary.h"
#include "core/Vector2i.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "render/DebugGraphics.h"
#include "render/DebugGraphicsKeptLines.h"
#include "vehicles/Vehicle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Building;
class Map;
class Road;

namespace platform {
class Transform;
} // namespace platform

// What the car parks read of their building, handed over at every Init.
struct CarParkSite {
    // For log lines and to leave itself out of the road clean-up; may be null.
    platform::Ref<Building> Owner;
    // The building's own object, whose origin is the centre of the footprint.
    platform::Ref<platform::Transform> Transform;
    // The unturned footprint in tiles (the building data's tile sizes).
    Vector2i TileSize = Vector2i::one;
    // The slot lists of the building's current level.
    BuildingLevel::CarParks Slots;
};

// What the debug marks need beyond the site, sampled by the building each frame.
struct CarParkDrawState {
    // The building model's local placement: its matrix is only worked out when the marks need it.
    platform::Vector3 ModelPosition = platform::Vector3::Zero();
    platform::Quaternion ModelRotation = platform::Quaternion::Identity();
    platform::Vector3 ModelScale = platform::Vector3::One();

    platform::Matrix4x4 ModelLocal() const {
        return platform::Matrix4x4::TRS(ModelPosition, ModelRotation, ModelScale);
    }
    // Bit for bit the same placement.
    bool SameModelPlacement(const CarParkDrawState& other) const {
        return platform::SameExactly(ModelPosition, other.ModelPosition) &&
               platform::SameExactly(ModelRotation, other.ModelRotation) &&
               platform::SameExactly(ModelScale, other.ModelScale);
    }
    // Landed and not in its lift or drop animation: only then do the missing-road marks blink.
    bool Resting = false;
    bool Greybox = false;
    // The controller's parking-bay debug switch.
    bool ShowParkingBays = false;
};

// The parking bays of one building, the vehicle assigned to each, and the four edges of its footprint. Bays
// are only ever added (at creation and at upgrades); a bay's index is its number. A bay whose vehicle was
// destroyed counts as free.
class BuildingCarParks {
public:
    // The order of every walk over the edges.
    static constexpr std::array<Edge, 4> AllEdges{Edge::Front, Edge::Back, Edge::Left, Edge::Right};

    // Makes the four edges on the first call (their driveway flags from that level) and adds the bays the
    // level lists that do not exist yet; true when a bay was added.
    bool Init(const CarParkSite& site);
    bool InitEdge(Edge edge, const std::vector<int32_t>& slots);
    // Front-edge bays up to `count` on the current site, for callers without level data; never removes any.
    void SetBayCount(int count);
    void RefreshStatusOfEdges();
    // After every move or turn of the building.
    void UpdatePositions();
    // At despawn: no bay is free from now on; the vehicles holding one are asked to reassign themselves.
    void Deactivate();
    bool IsDeactivated() const { return m_isDeactivated; }

    int NumBays() const { return static_cast<int>(m_parkingBays.size()); }
    int GetFreeBayId() const;
    bool HasFreeBay() const { return GetFreeBayId() >= 0; }
    // Keeps the vehicle's bay (or, once deactivated, clears it and returns -1), else takes the lowest free
    // bay: the bay number, or -1.
    int AssignVehicle(Vehicle* vehicle);
    // The freed bay; logs "vehicle not assigned" and returns -1 when the vehicle held none.
    int RemoveVehicle(Vehicle* vehicle);
    int GetAssignedBayId(const Vehicle* vehicle) const;
    bool IsVehicleAssigned(const Vehicle* vehicle) const { return GetAssignedBayId(vehicle) >= 0; }
    const ParkingBay* GetAssignedBay(const Vehicle* vehicle) const;
    Vehicle* GetAssignedVehicle(int bay) const;
    // Logs "building [{spawn id}-{type}] NumBays={n}, cannot get bay {bay}" and returns null out of range.
    const ParkingBay* GetBay(int bay) const;
    int NumVehiclesAssigned() const;
    int NumVehiclesParkedNow() const;
    int NonHungryNumVehiclesParkedNow() const;
    bool IsBayUsable(int bay) const;
    // No vehicle holds any bay.
    bool IsUnoccupied() const { return NumVehiclesAssigned() == 0; }
    // The assigned vehicles in bay order.
    std::vector<Vehicle*> AssignedVehicles() const;

    // False for an edge that does not exist yet.
    bool IsDrivewayEdge(Edge edge) const;
    bool IsFullRoadAlongEdge(Edge edge) const;
    bool IsFullRoadConnected(Edge edge) const;
    const BuildingEdge* GetEdge(Edge edge) const;

    // Refreshes the driveway edges: whether each has road along it and whether all of it reaches the city.
    void CheckConnectivity(bool& allDrivewayEdgesHaveRoads, bool& allRoadsConnectToCity);
    // Lays road along all four sides and fills the corners between; true when the map gained roads.
    bool CreateRoadsAlongEdges(int& numDrivewayEdges, int& numDrivewayEdgesWithFullRoads);
    bool CreateRoadsAlongEdges();
    // A road on the corner tile when both flank tiles hold road and the corner is a vacant play-grid tile.
    void CreateRoadOnCorner(platform::Vector3 localEdgePos1, platform::Vector3 localEdgePos2,
                            platform::Vector3 localCornerPos);
    // Connects each complete but unconnected driveway edge to the city; true when any connection was laid.
    bool CreateRoadsForCityConnection(int& numEdgeConnectionsNeeded, int& numEdgeConnectionsMade);
    // Marks the roads along the sides and corners, and those on the way to the entrance gate.
    void MarkAssociatedRoads();
    // The road clean-up as if this building were gone: despawns every play-grid road no other landed commute
    // building needs; true when any was despawned.
    bool DestroyAssociatedRoads();
    // Marks every play-grid road needed by a landed commute building other than `except` (null: none left
    // out), starting from the starting road. Returns the play-grid roads left unmarked.
    static std::vector<platform::Ref<Road>> MarkRoadsForCleanUp(const BuildingCarParks* except);

    void DrawStatus(const CarParkDrawState& state) const;
    // The red marks of the driveway sides without road, as last found.
    const DebugGraphicsKeptLines& MissingRoadMarkLines() const { return m_missingRoadMarks.Lines; }
    void DrawDriveways(const platform::Matrix4x4& modelLocal, bool showRoadConnections) const;

private:
    BuildingEdge* FindEdge(Edge edge);
    const BuildingEdge* FindEdge(Edge edge) const;
    bool HasBay(Edge edge, int slot) const;
    // MarkAssociatedRoads over the map's last flood from the gate.
    void MarkAssociatedRoadsOverFlood();
    void MarkPathToGate(const BuildingEdge& edge) const;
    void FindMissingRoad(Edge edge, const platform::Matrix4x4& modelLocal,
                         std::vector<DebugGraphics::PlacedLine>& lines) const;

    // The red marks of the driveway sides without road, kept until a road tile, the building or its model
    // moves: most buildings rest for good, so the marks are found once and kept as renderers that are only
    // shown and hidden as they blink.
    struct MissingRoadMarks {
        bool Valid = false;
        const Map* Grid = nullptr;
        std::uint64_t RoadTiles = 0;
        const platform::Transform* Building = nullptr;
        std::uint64_t BuildingVersion = 0;
        CarParkDrawState Model;
        DebugGraphicsKeptLines Lines;
    };

    CarParkSite m_site;
    std::vector<std::unique_ptr<ParkingBay>> m_parkingBays;
    std::vector<platform::Ref<Vehicle>> m_vehicleAssignments;
    EdgeDictionary<std::unique_ptr<BuildingEdge>> m_buildingEdges;
    bool m_isDeactivated = false;
    mutable MissingRoadMarks m_missingRoadMarks;
};
