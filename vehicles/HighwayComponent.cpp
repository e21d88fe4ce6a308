/*
 * Sends a vehicle once along the top row of the game grid, entering and leaving one tile outside
 * it. Two shared routes, one per direction, are built from the map and cached together with the
 * grid position and size they belong to. On the GeneratePath message a vehicle picks a direction
 * at random and takes a copy of that route. Tick then despawns it once it has covered the whole
 * distance.
 */
#include "vehicles/HighwayComponent.h"

#include "map/Map.h"
#include "map/RoadLine.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Built together on first use and kept for the program's run.
std::unique_ptr<RoadLine> s_leftToRight;
std::unique_ptr<RoadLine> s_rightToLeft;
Vector2i s_builtFor{-1, -1};
Vector2i s_builtSize{-1, -1};

} // namespace

void HighwayComponent::RegisterKind() {
    VehicleComponentFactory::Register(VehicleComponentKind::Highway,
                                      &VehicleComponentFactory::Add<HighwayComponent>);
}

void HighwayComponent::EnsureRoutes(const Map& map) {
    const Vector2i bottomLeft = map.GameGridBottomLeftTile();
    const Vector2i size = map.m_gameGridSize;
    // Position and size both have to match, since either one moves the row or its ends. Testing
    // one route for null is enough to detect the first use, as both are built in the same pass.
    if (s_leftToRight != nullptr && s_builtFor == bottomLeft && s_builtSize == size) {
        return;
    }
    // The topmost row inside the grid: a bottom-left tile of (10, 20) and a size of (4, 6) give
    // row 25 with x from 10 to 13, entered from x 9 and left at x 14.
    const int row = bottomLeft.y + size.y - 1;
    std::vector<Vector2i> tiles;
    for (int x = bottomLeft.x; x < bottomLeft.x + size.x; ++x) {
        tiles.push_back({x, row});
    }
    const Vector2i leftOutside{bottomLeft.x - 1, row};
    const Vector2i rightOutside{bottomLeft.x + size.x, row};
    s_leftToRight = RoadLine::Create(tiles, leftOutside, rightOutside);
    // The way back uses the same tiles in reverse with entry and exit swapped, so in that example
    // it runs from x 14 to x 9.
    std::reverse(tiles.begin(), tiles.end());
    s_rightToLeft = RoadLine::Create(tiles, rightOutside, leftOutside);
    s_builtFor = bottomLeft;
    s_builtSize = size;
    ++s_routesBuilt;
}

// The pointer stays valid only until a rebuild for another grid replaces the route, so callers
// should copy the route rather than keep the pointer.
const RoadLine* HighwayComponent::RoadLineLeftToRight(const Map& map) {
    EnsureRoutes(map);
    return s_leftToRight.get();
}

const RoadLine* HighwayComponent::RoadLineRightToLeft(const Map& map) {
    EnsureRoutes(map);
    return s_rightToLeft.get();
}

void HighwayComponent::Init(Vehicle* baseVehicle) {
    m_map = Map::Instance;
    m_vehicle = baseVehicle;
    // The map and vehicle are stored first because GeneratePath reads both as soon as the message
    // arrives.
    m_vehicle->StartPath(WRPType::None);
}

void HighwayComponent::Message(VehicleMessage msg, const std::any& data) {
    (void)data;
    if (msg == VehicleMessage::GeneratePath) {
        GeneratePath();
    }
}

void HighwayComponent::GeneratePath() {
    if (m_map == nullptr) {
        return;
    }
    const bool leftToRight = platform::Random::Range(0.0f, 1.0f) < 0.5f;
    const RoadLine* route = leftToRight ? RoadLineLeftToRight(*m_map) : RoadLineRightToLeft(*m_map);
    if (route == nullptr) {
        m_vehicle->OnRouteFailure("Highway failed - no RoadLine");
        return;
    }
    m_vehicle->SetRoadLine(std::make_unique<RoadLine>(*route));
    // Traffic enters already at full speed instead of accelerating from a standstill at the map's
    // edge.
    m_vehicle->m_speed = m_vehicle->m_maxSpeed;
}

void HighwayComponent::Tick() {
    const RoadLine* route = m_vehicle->GetRoadLine();
    // The route is null until GeneratePath has succeeded, so it is tested before its length is
    // read.
    if (m_vehicle->IsDriving && route != nullptr &&
        m_vehicle->m_distanceAlongLine >= route->TotalDistance()) {
        m_vehicle->Despawn();
    }
}

float HighwayComponent::GetSpeedScale() {
    return m_vehicle->CollisionSpeedScale();
}
