/*
 * Drives a departing citizen's car out of the city and then removes it. Init first gives up the
 * car's bays and building links, then starts a path; the GeneratePath message builds a route from
 * the car's present place on the road to a random end of the highway row. Tick despawns the car at
 * the end of that route, or at once if it has neither a segment nor a route. The give-way state is
 * reset for a new path, advanced in Tick while driving and read for the speed.
 */
#include "vehicles/LeaveCityComponent.h"

#include "buildings/Building.h"
#include "map/Map.h"
#include "map/RoadLine.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "vehicles/CommuteRoutes.h"
#include "vehicles/Vehicle.h"

VehicleComponent* LeaveCityComponent::AddTo(platform::GameObject& vehicleObject) {
    return vehicleObject.AddComponent<LeaveCityComponent>();
}

void LeaveCityComponent::Init(Vehicle* baseVehicle) {
    m_map = Map::Instance;
    m_vehicle = baseVehicle;
    ReleaseBays();
    m_vehicle->StartPath(WRPType::None);
}

// A leaving citizen gives its bays back at once, so the next citizen can move in while this car drives off.
void LeaveCityComponent::ReleaseBays() {
    // Pointers to the references let the loop clear the vehicle's own fields.
    for (platform::Ref<Building>* role :
         {&m_vehicle->m_buildingWork, &m_vehicle->m_buildingRest, &m_vehicle->m_buildingPlay}) {
        Building* building = role->Get();
        // Checking the assignment first means a building that serves two roles is not asked to
        // remove the car a second time.
        if (building != nullptr && building->m_carParks.IsVehicleAssigned(m_vehicle)) {
            building->m_carParks.RemoveVehicle(m_vehicle);
        }
        *role = nullptr;
    }
    m_vehicle->m_buildSpawnIdWork = -1;
    m_vehicle->m_buildSpawnIdRest = -1;
    m_vehicle->m_buildSpawnIdPlay = -1;
}

void LeaveCityComponent::Message(VehicleMessage msg, const std::any& data) {
    (void)data;
    if (msg == VehicleMessage::GeneratePath) {
        GeneratePath();
    }
}

void LeaveCityComponent::GeneratePath() {
    m_giveWay.Reset();
    const bool left = platform::Random::Value() < 0.5f;
    const Vector2i bottomLeft = m_map->GameGridBottomLeftTile();
    const Vector2i size = m_map->m_gameGridSize;
    // Either end of the grid's top row: with a bottom-left tile of (10, 20) and a size of (4, 6),
    // the left corner is (10, 25) and the right one (13, 25).
    const Vector2i corner{left ? bottomLeft.x : bottomLeft.x + size.x - 1, bottomLeft.y + size.y - 1};
    const RoadLineSegment* segment = m_vehicle->Segment();
    // Without a segment there is no starting point on the road; Tick removes such a car if it has
    // no route either.
    if (segment == nullptr) {
        return;
    }
    CommuteRoutes::CurrentStart start =
        CommuteRoutes::StartFromCurrent(*m_map, *segment, m_vehicle->m_distanceAlongSegment);
    std::vector<Vector2i> path = m_map->GeneratePathAlongRoad(start.PathStart, corner);
    if (path.empty()) {
        m_vehicle->OnRouteFailure("Leave city failed - current position and highway not connected by road");
        return;
    }
    // The exit tile is added after the search because it lies outside the game grid, at x 9 or 14
    // in the example above, so the car drives over the edge before it disappears.
    path.push_back({corner.x + (left ? -1 : 1), corner.y});
    std::vector<TileData>& records = start.Records;
    // The road to the corner is joined on where the last starting record ends, which keeps the
    // line continuous.
    CommuteRoutes::AppendRoadChain(records, path, 0, path.size() - 1, records.back().outPoint);
    std::unique_ptr<RoadLine> line = RoadLine::Create(records);
    if (line == nullptr) {
        m_vehicle->OnRouteFailure("Leave city failed - no RoadLine");
        return;
    }
    // Distance and line belong together, as Tick compares one with the other's length. Both change
    // only after every failure exit, so a failed attempt leaves the old pair intact.
    m_vehicle->m_distanceAlongLine = start.DistanceAlongLine;
    m_vehicle->SetRoadLine(std::move(line));
}

void LeaveCityComponent::Tick() {
    if (!m_vehicle->HasSegment() && m_vehicle->GetRoadLine() == nullptr) {
        // Never placed on a road (evicted before its first drive): nothing to drive off from.
        m_vehicle->Despawn();
        return;
    }
    // Neither the give-way timing nor the arrival test runs while the car is not driving.
    if (!m_vehicle->IsDriving) {
        return;
    }
    m_giveWay.Tick(platform::Time::DeltaTime());
    const RoadLine* line = m_vehicle->GetRoadLine();
    if (line != nullptr && m_vehicle->m_distanceAlongLine >= line->TotalDistance()) {
        m_vehicle->Despawn();
    }
}

float LeaveCityComponent::GetSpeedScale() {
    return m_giveWay.CollisionSpeedScale(*m_vehicle, platform::Time::DeltaTime());
}
