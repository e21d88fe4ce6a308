/*
 * Steers one car through the gate queue. The first tick starts the entry route, and the car drives
 * until it reaches the stop distance of its queue position, where it stands. It moves up when the
 * citizen spawner gives it a lower position and sets it driving again. LeaveCity or EnterCity then
 * takes it out of the spawner's list and starts an exit or a commute route. The m_isLeaving flag
 * decides which route a GeneratePath message builds and which end condition Tick checks.
 */
#include "vehicles/QueueComponent.h"

#include "map/Map.h"
#include "map/RoadLine.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "render/CameraController.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace {

void RemoveFromArrivals(const Vehicle& vehicle) {
    if (SpawnerCitizenVehicles::Instance != nullptr) {
        SpawnerCitizenVehicles::Instance->RemoveVehicleFromArrivals(vehicle);
    }
}

} // namespace

void QueueComponent::RegisterKind() {
    VehicleComponentFactory::Register(VehicleComponentKind::Queue,
                                      &VehicleComponentFactory::Add<QueueComponent>);
}

void QueueComponent::Init(Vehicle* baseVehicle) {
    m_map = Map::Instance;
    m_vehicle = baseVehicle;
}

// The last row is bottom + height - 1, because the size counts tiles: a grid starting at y 3 and
// 10 tiles high has its top row at y 12.
Vector2i QueueComponent::TopLeftCorner() const {
    const Vector2i bottomLeft = m_map->GameGridBottomLeftTile();
    return {bottomLeft.x, bottomLeft.y + m_map->m_gameGridSize.y - 1};
}

Vector2i QueueComponent::TopRightCorner() const {
    const Vector2i left = TopLeftCorner();
    return {left.x + m_map->m_gameGridSize.x - 1, left.y};
}

// Measured back from the end of the current line, so position 0 stops at the very end. With a
// total of 30, a unit size of 1 and position 2, the stop is 30 - 2 * 1.8 = 26.4. A lower position
// gives a greater distance, which is what lets a waiting car move up.
float QueueComponent::TargetDistance() const {
    const RoadLine* line = m_vehicle != nullptr ? m_vehicle->GetRoadLine() : nullptr;
    const float unit = m_map != nullptr ? m_map->m_unitSize : 1.0f;
    const float total = line != nullptr ? line->TotalDistance() : 0.0f;
    return total - static_cast<float>(m_queuePosition) * TileLengthPerQueuePosition * unit;
}

void QueueComponent::Message(VehicleMessage msg, const std::any& data) {
    switch (msg) {
    case VehicleMessage::GeneratePath:
        m_isLeaving ? GenerateExitPath() : GenerateEntryPath();
        break;
    case VehicleMessage::SetQueuePosition: {
        // The pointer form of any_cast gives null for a wrong type instead of throwing, so with
        // asserts off the car keeps its old position.
        const int* position = std::any_cast<int>(&data);
        assert(position != nullptr && "SetQueuePosition carries an int");
        if (position != nullptr) {
            m_queuePosition = *position;
        }
        break;
    }
    case VehicleMessage::SnapToGate:
        // Only remembered here, since the stop distance needs a road line; GenerateEntryPath uses
        // it once the line is set.
        m_snapToGate = true;
        break;
    case VehicleMessage::LeaveCity:
        LeaveCity();
        break;
    case VehicleMessage::EnterCity:
        EnterCity();
        break;
    case VehicleMessage::OnDespawn:
        // A car despawned from anywhere gives its place up.
        RemoveFromArrivals(*m_vehicle);
        break;
    default:
        break;
    }
}

void QueueComponent::LeaveCity() {
    // A second LeaveCity must not restart the exit route of a car already on its way.
    if (m_isLeaving) {
        return;
    }
    RemoveFromArrivals(*m_vehicle);
    // Set before StartPath, so that a GeneratePath message from then on builds the exit route and
    // not the entry route.
    m_isLeaving = true;
    m_vehicle->StartPath(WRPType::None);
}

void QueueComponent::EnterCity() {
    RemoveFromArrivals(*m_vehicle);
    // From SetDriveType on only this local is used, so the rest does not depend on this component
    // still being the car's behaviour.
    Vehicle* vehicle = m_vehicle;
    vehicle->SetDriveType(Vehicle::DriveType::Commute);
    const WRPType target =
        CommuteManager::Instance != nullptr ? CommuteManager::Instance->GlobalCommuteTarget() : WRPType::None;
    vehicle->StartPath(target);
}

void QueueComponent::GenerateEntryPath() {
    const Vector2i corner = TopRightCorner();
    const Vector2i gate = m_map->GateTilePos();
    const std::vector<Vector2i> path = m_map->GeneratePathAlongRoad(corner, {gate.x, gate.y + 1});
    std::unique_ptr<RoadLine> line =
        path.empty() ? nullptr : RoadLine::Create(path, {corner.x + 1, corner.y}, gate);
    if (line != nullptr) {
        m_vehicle->SetRoadLine(std::move(line));
        if (m_snapToGate) {
            // A far queue place can lie before the start of a short route: position 5 on a line of
            // 8 with unit size 1 gives 8 - 9 = -1, which becomes 0.
            m_vehicle->m_distanceAlongLine = std::max(TargetDistance(), 0.0f);
            m_snapToGate = false;
        }
    } else {
        m_vehicle->OnRouteFailure("failed to calculate path for QUEUE ENTRY",
                                  Vehicle::RouteFailureNotice::OnScreen);
    }
    m_vehicle->m_speed = m_vehicle->m_maxSpeed;
}

void QueueComponent::GenerateExitPath() {
    const bool left = platform::Random::Range(0.0f, 1.0f) < 0.5f;
    const Vector2i corner = left ? TopLeftCorner() : TopRightCorner();
    const Vector2i outside{left ? corner.x - 1 : corner.x + 1, corner.y};
    const RoadLineSegment* segment = m_vehicle->Segment();
    if (segment == nullptr) {
        m_vehicle->OnRouteFailure("failed to calculate path for QUEUE EXIT",
                                  Vehicle::RouteFailureNotice::OnScreen);
        return;
    }
    std::vector<Vector2i> path = m_map->GeneratePathAlongRoad(segment->TilePosAfter(), corner);
    if (path.empty()) {
        m_vehicle->OnRouteFailure("failed to calculate path for QUEUE EXIT",
                                  Vehicle::RouteFailureNotice::OnScreen);
        return;
    }
    // The search starts at the tile after the current one, so the car's own tile is put in front
    // and the new line begins where the car already is.
    path.insert(path.begin(), segment->TilePos());
    std::unique_ptr<RoadLine> line = RoadLine::Create(path, segment->TilePosBefore(), outside);
    if (line == nullptr) {
        m_vehicle->OnRouteFailure("failed to calculate path for QUEUE EXIT",
                                  Vehicle::RouteFailureNotice::OnScreen);
        return;
    }
    // The new line's first tile is the one the car is on, so its progress on the old segment
    // carries over as the distance along the new line and the car does not jump.
    m_vehicle->m_distanceAlongLine = m_vehicle->m_distanceAlongSegment;
    m_vehicle->SetRoadLine(std::move(line));
}

void QueueComponent::Tick() {
    // Started here and not in Init, so that the queue position and the snap request sent right
    // after the spawn are known when the route is built.
    if (!m_initPath) {
        m_initPath = true;
        m_vehicle->StartPath(WRPType::None);
    }
    RoadLine* line = m_vehicle->GetRoadLine();
    if (m_isLeaving && line == nullptr) {
        m_exitRouteMissingSecs += platform::Time::DeltaTime();
        if (m_exitRouteMissingSecs > kExitRouteGiveUpSecs) {
            platform::Log::Warning(platform::Format(
                "vehicle [{0}] found no way out of the gate queue; despawned", m_vehicle->m_spawnId));
            m_vehicle->Despawn();
        }
        return;
    }
    // A car standing at its place has IsDriving false and rests here until the spawner sets it
    // again after a change in the queue.
    if (!m_vehicle->IsDriving || line == nullptr) {
        return;
    }
    if (m_isLeaving) {
        if (m_vehicle->m_distanceAlongLine >= line->TotalDistance()) {
            m_vehicle->Despawn();
        }
        return;
    }
    if (m_vehicle->m_distanceAlongLine >= TargetDistance()) {
        Arrived();
    }
}

void QueueComponent::Arrived() {
    // A frame's step can overshoot the stop, so the car is put back exactly on it.
    m_vehicle->m_distanceAlongLine = TargetDistance();
    m_vehicle->SetTransform(*m_vehicle->GetRoadLine(), m_vehicle->m_distanceAlongLine);
    m_vehicle->IsDriving = false;
    m_vehicle->m_speed = 0.0f;
    if (m_map->GetCityPopulation() == 0 && CameraController::Instance != nullptr) {
        CameraController::Instance->ClearTrackingTarget();
    }
}

float QueueComponent::GetSpeedScale() {
    float stop = 1.0f;
    if (!m_isLeaving) {
        // Slows over the last 5 units: 2.5 left gives 0.5. The floor of 0.2 keeps the car rolling,
        // as a scale falling to 0 would keep it from ever reaching the stop.
        stop = std::clamp((TargetDistance() - m_vehicle->m_distanceAlongLine) / 5.0f, 0.2f, 1.0f);
    }
    return std::min({m_vehicle->CornerSpeedScale(), m_vehicle->CollisionSpeedScale(), stop});
}
