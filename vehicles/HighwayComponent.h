#pragma once

#include "core/Vector2i.h"
#include "vehicles/VehicleComponent.h"

#include <any>

class Map;
class RoadLine;
class Vehicle;

// Passing traffic: drives one pass along the highway row in one of the two directions and is despawned at
// the route's end. The two routes are built once and shared; each vehicle drives a copy, since a vehicle
// owns its route and the route's search cursor.
class HighwayComponent : public VehicleComponent {
public:
    // Attaches this behaviour to vehicles of drive type Highway.
    static void RegisterKind();
    // The shared routes over the map's highway row, built on first use and again only for a map whose
    // game grid lies elsewhere.
    static const RoadLine* RoadLineLeftToRight(const Map& map);
    static const RoadLine* RoadLineRightToLeft(const Map& map);
    // How often the shared routes were built in this run.
    static int RoutesBuilt() { return s_routesBuilt; }

    void Init(Vehicle* baseVehicle) override;
    void Tick() override;
    void Message(VehicleMessage msg, const std::any& data) override;
    float GetSpeedScale() override;

private:
    static void EnsureRoutes(const Map& map);
    void GeneratePath();

    static inline int s_routesBuilt = 0;

    Map* m_map = nullptr;
    Vehicle* m_vehicle = nullptr;
};
