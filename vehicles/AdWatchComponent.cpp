/*
 * Keeps a vehicle wandering over city roads, one route after another, each leading to a random
 * road piece connected to the city. A new path is requested through the vehicle's StartPath, while
 * the route itself is built when a GeneratePath message arrives. Init has to come first, since the
 * other methods use the vehicle pointer unchecked.
 */
#include "vehicles/AdWatchComponent.h"

#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadLine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "vehicles/Vehicle.h"

#include <algorithm>

VehicleComponent* AdWatchComponent::AddTo(platform::GameObject& vehicleObject) {
    return vehicleObject.AddComponent<AdWatchComponent>();
}

void AdWatchComponent::Init(Vehicle* baseVehicle) {
    m_map = Map::Instance;
    m_vehicle = baseVehicle;
    m_vehicle->StartPath(WRPType::None);
}

void AdWatchComponent::Message(VehicleMessage msg, const std::any& data) {
    (void)data;
    if (msg == VehicleMessage::GeneratePath) {
        GeneratePath();
    }
}

// A missing segment, map or road counts as off the city roads. GeneratePath relies on this:
// CurrentToRandom dereferences the segment and runs only when the answer is false.
bool AdWatchComponent::VehicleRequiresRespawn() const {
    const RoadLineSegment* segment = m_vehicle->Segment();
    const Road* road = segment != nullptr && m_map != nullptr ? m_map->GetRoad(segment->TilePos()) : nullptr;
    return road == nullptr || !road->IsCityRoad;
}

void AdWatchComponent::GeneratePath() {
    m_giveWay.Reset();
    if (VehicleRequiresRespawn()) {
        CommuteRoutes::RandomToRandom(*m_vehicle, *m_map);
    } else {
        CurrentToRandom();
    }
}

// Always on along the lane it drives: the path starts at the tile after the current one.
bool AdWatchComponent::CurrentToRandom() {
    const RoadLineSegment& segment = *m_vehicle->Segment();
    std::vector<Vector2i> path;
    // A path of fewer than two tiles is rejected, as the unsigned size() - 2 below would wrap
    // around.
    for (int attempt = 0; attempt < 3 && path.size() < 2; ++attempt) {
        const Road* end = m_map->GetRandomRoadPiece(RoadPick::MustBeConnectedToCity);
        if (end == nullptr) {
            break;
        }
        path = m_map->GeneratePathAlongRoad(segment.TilePosAfter(), end->TilePos());
    }
    if (path.size() < 2) {
        platform::Log::Warning(platform::Format(
            "vehicle [{0}] GeneratePath_CurrentToRandom failed - no suitable end tile (3 attempts)",
            m_vehicle->m_spawnId));
        return false;
    }
    std::vector<TileData> records{
        {segment.TilePos(), segment.InPoint(), segment.OutPoint(), segment.IsDriveway()}};
    CommuteRoutes::AppendRoadChain(records, path, 0, path.size() - 2, segment.OutPoint());
    // The new line begins with the segment the vehicle is on, so a vehicle 0.4 into that segment
    // is now 0.4 along the line, however far it had come on the old one.
    m_vehicle->m_distanceAlongLine = m_vehicle->m_distanceAlongSegment;
    return CommuteRoutes::CreateRoute(*m_vehicle, records, "GeneratePath_CurrentToRandom");
}

void AdWatchComponent::Tick() {
    if (VehicleRequiresRespawn() && !m_vehicle->IsDeparting()) {
        m_vehicle->StartPath(WRPType::None);
    }
    if (!m_vehicle->IsDriving) {
        return;
    }
    m_giveWay.Tick(platform::Time::DeltaTime());
    const RoadLine* line = m_vehicle->GetRoadLine();
    if (line != nullptr && m_vehicle->m_distanceAlongLine >= line->TotalDistance()) {
        m_vehicle->StartPath(WRPType::None);
    }
}

float AdWatchComponent::GetSpeedScale() {
    const float collision = m_giveWay.CollisionSpeedScale(*m_vehicle, platform::Time::DeltaTime());
    // The strictest limit wins and the factors are not multiplied: 0.5 for a corner and 0.8 for
    // traffic give 0.5, not 0.4.
    return std::min({m_vehicle->CornerSpeedScale(), collision, CommuteRoutes::EndSpeedScale(*m_vehicle),
                     m_vehicle->DamageSpeedScale()});
}
