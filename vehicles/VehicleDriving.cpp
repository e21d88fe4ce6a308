/*
 * Moves a vehicle along its road line and keeps its transform, collision box, tile and segment in
 * step. StartPath launches a coroutine that obtains a route, places the vehicle, waits for room
 * and then sets IsDriving. AdvanceAlongRoute adds speed to the distance and goes through
 * FollowLine, which updates the segment and look-ahead points, and PlaceOnLine, which moves the
 * transform and rebuilds the box. UpdateSpeed takes the lowest scale its components return, while
 * CollisionSpeedScale tests a ray against nearby boxes and may push the vehicle back, leaving the
 * placement pending until FinishPushBack.
 */
#include "core/GameContext.h"
#include "core/Utils.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadLine.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "render/DebugGraphics.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleAnimations.h"
#include "vehicles/VehicleInfoPort.h"
#include "vehicles/VehicleModel.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <limits>
#include <vector>

namespace {

// World z becomes the y of the 2D vector; Raised undoes this by putting it back in third place.
platform::Vector2 Ground(platform::Vector3 v) {
    return {v.x, v.z};
}

// The behaviour kinds that hold a departure at distance 0 until the first tile is free, unless leaving.
bool LeavingOrAbsent(const VehicleComponent* component) {
    // The cast of a null pointer gives null, so an absent component is handled below. A component
    // that is present but does not implement VehicleDepartureHold counts as not leaving and
    // therefore holds the departure.
    const auto* leaving = dynamic_cast<const VehicleDepartureHold*>(component);
    return component == nullptr || (leaving != nullptr && leaving->IsLeaving());
}

bool DrawCollision() {
    return GameContext::Instance != nullptr && GameContext::Instance->DrawVehicleCollision();
}

platform::Vector3 Raised(platform::Vector2 ground, float y) {
    return {ground.x, y, ground.y};
}

} // namespace

void Vehicle::SetRoadLine(std::unique_ptr<RoadLine> roadLine) {
    // The vehicle owns its line. Assigning a new one destroys the old, so references to segments
    // held inside the old line must not be kept.
    m_roadLine = std::move(roadLine);
}

platform::Vector2 Vehicle::ExtentsX() const {
    return m_vehicleModel != nullptr ? m_vehicleModel->ExtentsX() : VehicleModel::DefaultExtentsX;
}

platform::Vector2 Vehicle::ExtentsY() const {
    return m_vehicleModel != nullptr ? m_vehicleModel->ExtentsY() : VehicleModel::DefaultExtentsY;
}

platform::Vector2 Vehicle::ExtentsZ() const {
    return m_vehicleModel != nullptr ? m_vehicleModel->ExtentsZ() : VehicleModel::DefaultExtentsZ;
}

void Vehicle::StartPath(WRPType commuteTarget) {
    // Stored even when the vehicle cannot start now, so the requested target is kept although no
    // routine runs.
    m_lastCommuteTarget = commuteTarget;
    if (m_despawned || !GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    if (m_vehicleModel != nullptr) {
        m_vehicleModel->OnVehicleStartPath();
    }
    // A routine that is still waiting is stopped first, so that two of them never work on the same
    // route and driving flag.
    if (m_departureRoutine.IsValid()) {
        StopRoutine(m_departureRoutine);
    }
    m_departureRoutine = StartRoutine(StartPathDelayed(commuteTarget));
}

void Vehicle::DestroyPathMesh() {
    if (platform::GameObject* mesh = m_lineMeshObj.Get()) {
        platform::Destroy(mesh);
    }
    m_lineMeshObj = nullptr;
}

void Vehicle::EnablePathMesh(bool state) {
    if (platform::GameObject* mesh = m_lineMeshObj.Get()) {
        mesh->SetActive(state);
    }
}

// Drops the old route, then asks the components for a new one until a line is set. The vehicle is
// placed at its start before any waiting for traffic, and IsDriving stays false until those waits
// are over. Commuters wait by building or by free spot, other vehicles by IsRoadOccupied.
platform::Routine Vehicle::StartPathDelayed(WRPType commuteTarget) {
    IsDriving = false;
    m_placedOnLine = false;
    m_distanceAlongLine = 0.0f;
    DestroyPathMesh();
    m_roadLine.reset();
    while (m_roadLine == nullptr) {
        SendMessage(VehicleMessage::GeneratePath, commuteTarget);
        // Checked straight after the message, so a route that is set during the call is used
        // without a pause.
        if (m_roadLine != nullptr) {
            break;
        }
        const auto* commute = dynamic_cast<const CommuteTargetSource*>(CommuteComp());
        if (commute != nullptr && commute->VehicleCommuteTarget() == WRPType::None) {
            // Ends the routine with IsDriving still false and no line; another StartPath is needed
            // to get the vehicle moving.
            co_return;
        }
        co_await platform::Seconds{platform::Random::Range(0.5f, 1.0f)};
    }
    // The checks below need the segment and the collision box that this call sets up:
    // StartSpotTaken reports a free spot while m_hasSegment is false.
    SetTransform(*m_roadLine, m_distanceAlongLine);
    if (CommuteComp() != nullptr) {
        if (ParkedAtBuilding() != nullptr) {
            co_await platform::Seconds{platform::Random::Range(0.0f, 1.5f)};
            while (m_vehicleModel != nullptr && !m_vehicleModel->ReadyToLeave()) {
                co_await platform::NextFrame{};
            }
            // Bounded: cars that hold each other at their driveways would otherwise never leave.
            for (float waited = 0.0f;
                 m_roadLine != nullptr && HeldAtDeparture() && waited < kDepartureWaitLimit; waited += 0.2f) {
                // The line can change during any wait, so the loop tests it again before
                // HeldAtDeparture dereferences it.
                co_await platform::Seconds{0.2f};
            }
        } else {
            // Citizens that join the road on one spot together (a row entering the city) go one after the
            // other. Of two waiting there only the younger waits for the other, so those waits form no ring;
            // a driving car that stands on the spot is waited for only as long as any departure waits.
            for (float heldByDriving = 0.0f; m_roadLine != nullptr;) {
                const StartSpot spot = StartSpotTaken();
                if (spot == StartSpot::Free ||
                    (spot == StartSpot::Driving && heldByDriving >= kDepartureWaitLimit)) {
                    break;
                }
                // Only time spent behind a driving car counts towards the limit. Waiting for an
                // older departing car adds nothing, so that wait lasts until the spot clears.
                heldByDriving += spot == StartSpot::Driving ? 0.2f : 0.0f;
                co_await platform::Seconds{0.2f};
            }
        }
    } else if (m_distanceAlongLine == 0.0f && (HighwayComp() != nullptr || !LeavingOrAbsent(QueueComp()) ||
                                               !LeavingOrAbsent(DeliveryComp()))) {
        for (float waited = 0.0f; IsRoadOccupied() && waited < kDepartureWaitLimit; waited += 0.2f) {
            co_await platform::Seconds{0.2f};
        }
    }
    IsDriving = true;
    // Cleared only now because HeldAtDeparture and StartSpotTaken of other cars ignore a waiting
    // car that still has a building, so it does not hold them up while it waits.
    SetParkedAtBuilding(nullptr);
}

// Cars that are still parked at a building do not count, although the line may report them. The
// caller must make sure that m_roadLine is set.
bool Vehicle::HeldAtDeparture() const {
    for (const Vehicle* other : m_roadLine->GetVehiclesAhead(1, 1, false)) {
        if (other != this && other->ParkedAtBuilding() == nullptr) {
            return true;
        }
    }
    return false;
}

Vehicle::StartSpot Vehicle::StartSpotTaken() const {
    if (m_map == nullptr || !m_hasSegment) {
        return StartSpot::Free;
    }
    StartSpot spot = StartSpot::Free;
    // A car is listed on the tile of its centre only, while its box can reach over the edge, so
    // the tiles before and after are searched too.
    for (const Vector2i tile : {m_tilePos, m_segment.TilePosBefore(), m_segment.TilePosAfter()}) {
        for (const platform::Ref<Vehicle>& ref : m_map->GetVehicles(tile)) {
            const Vehicle* other = ref.Get();
            if (other == nullptr || other == this || !other->m_hasSegment || !Overlaps(*other)) {
                continue;
            }
            if (other->IsDriving) {
                // The search goes on after a driving car, because an older waiting car found later
                // takes precedence and returns at once. With a driving car on the first tile and
                // an older waiting one on the next, the result is Waiting.
                spot = StartSpot::Driving;
            } else if (other->IsDeparting() && other->m_spawnId < m_spawnId &&
                       other->ParkedAtBuilding() == nullptr) {
                return StartSpot::Waiting;
            }
        }
    }
    return spot;
}

// Whether the two boxes overlap, taken as lying the same way: the other's centre closer along this car's
// axis than the two half lengths and across it than the two half widths.
bool Vehicle::Overlaps(const Vehicle& other) const {
    const platform::Vector2 forward = m_faces2D[0];
    const platform::Vector2 right = m_faces2D[1];
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre of the box even when
    // the extents are not symmetrical about the vehicle's position.
    const platform::Vector2 centre = (m_boxPoints2D[0] + m_boxPoints2D[2]) * 0.5f;
    const platform::Vector2 otherCentre = (other.m_boxPoints2D[0] + other.m_boxPoints2D[2]) * 0.5f;
    const platform::Vector2 offset = otherCentre - centre;
    // Half the sum of both lengths. Two cars with z extents from -0.5 to 0.5 give (1 + 1) * 0.5 =
    // 1, so centres 0.9 apart along the axis can overlap, while exactly 1 does not count.
    const float length = (ExtentsZ().y - ExtentsZ().x + other.ExtentsZ().y - other.ExtentsZ().x) * 0.5f;
    const float width = (ExtentsX().y - ExtentsX().x + other.ExtentsX().y - other.ExtentsX().x) * 0.5f;
    return std::fabs(platform::Vector2::Dot(offset, forward)) < length &&
           std::fabs(platform::Vector2::Dot(offset, right)) < width;
}

void Vehicle::OnRouteFailure(std::string_view reason, RouteFailureNotice notice) const {
    const std::string text = platform::Format("vehicle [{0}] {1}", m_spawnId, reason);
    platform::Log::Error(text);
    if (notice == RouteFailureNotice::OnScreen && GameContext::Instance != nullptr) {
        GameContext::Instance->AddScreenText(Utils::RichTextColor(text, platform::Color::Red()));
    }
#ifndef NDEBUG
    if (BreakOnRouteFailure) {
        // Halts in an attached debugger; without one, the default action of this signal ends the
        // process.
        std::raise(SIGTRAP);
    }
#endif
}

bool Vehicle::IsRoadOccupied() const {
    if (m_roadLine == nullptr) {
        return false;
    }
    for (const Vehicle* other : m_roadLine->GetVehiclesAhead(1, 0, false)) {
        // Only vehicles with a lower spawn id count, so two departing vehicles cannot wait for
        // each other: of 7 and 9, only 9 waits.
        if (other != this && other->m_spawnId < m_spawnId) {
            return true;
        }
    }
    return false;
}

void Vehicle::AdvanceAlongRoute(float deltaTime) {
    if (m_roadLine == nullptr) {
        return;
    }
    const float total = m_roadLine->TotalDistance();
    m_distanceAlongLine += m_speed * deltaTime;
    // On a loop of length 10, a distance of 10.5 wraps to 0.5; on an open line it stops at 10. The
    // length test keeps fmod from dividing by zero, which would turn the distance into NaN.
    if (m_roadLine->IsLoop() && total > 0.0f) {
        m_distanceAlongLine = std::fmod(m_distanceAlongLine, total);
    } else {
        m_distanceAlongLine = std::min(m_distanceAlongLine, total);
    }
    SetTransform(*m_roadLine, m_distanceAlongLine);
}

void Vehicle::SetTransform(RoadLine& roadLine, float distanceAlongLine) {
    FollowLine(roadLine, distanceAlongLine);
    PlaceOnLine();
}

// Updates the route state without moving the transform. SetTransform places the car straight
// afterwards, whereas PushedBackBy puts that off, so between the two calls Position() and the box
// can lag behind m_linePosition.
void Vehicle::FollowLine(RoadLine& roadLine, float distanceAlongLine) {
    platform::Vector3 position;
    platform::Quaternion rotation;
    float distanceAlongSegment = 0.0f;
    const RoadLineSegment& segment =
        roadLine.GetTransform(distanceAlongLine, position, rotation, distanceAlongSegment);
    // A placement still owed from an earlier push back is made before the segment changes, while
    // m_linePosition still holds the pose it belongs to.
    if (m_placementPending && MayShowLikeAt(segment)) {
        PlaceOnLine();
    }
    SetRoadLineSegment(&segment, distanceAlongSegment);
    position.y = RoadSurfaceY;
    m_linePosition = position;
    m_lineRotation = rotation;
    float cornerDistance = distanceAlongLine + m_cornerLookAheadDistance;
    float collisionDistance = distanceAlongLine + m_collisionLookAheadDistance;
    // Look-ahead points past the end of a loop wrap to its beginning, so the car sees the bend or
    // the traffic beyond the seam. On an open line the distance is passed on unwrapped.
    if (roadLine.IsLoop() && roadLine.TotalDistance() > 0.0f) {
        cornerDistance = std::fmod(cornerDistance, roadLine.TotalDistance());
        collisionDistance = std::fmod(collisionDistance, roadLine.TotalDistance());
    }
    CornerLookAheadPos = roadLine.GetPosition(cornerDistance, -1);
    CollisionLookAheadPos = roadLine.GetPosition(collisionDistance, -1);
}

// A like met on the segment starts its particles where the car stands.
bool Vehicle::MayShowLikeAt(const RoadLineSegment& segment) const {
    if (m_driveType != DriveType::Commute || LikesAchieved || FavouriteThing() == EntityType::None) {
        return false;
    }
    // m_segment is a copy, so the comparison goes by tile and by entry and exit points instead of
    // by address.
    const bool moved = !m_hasSegment || !(segment.TilePos() == m_segment.TilePos()) ||
                       segment.InPoint() != m_segment.InPoint() || segment.OutPoint() != m_segment.OutPoint();
    return moved || ParkedAtBuilding() != nullptr;
}

void Vehicle::PlaceOnLine() {
    // Cleared before the early return as well, since a car that already stands at its line pose
    // owes no placement.
    m_placementPending = false;
    // A car held still on its route stays placed as it is: moving its transform would mark the whole
    // model dirty again each frame for nothing.
    if (m_placedOnLine && m_linePosition == m_placedPosition && m_lineRotation == m_placedRotation &&
        Position() == m_placedPosition) {
        return;
    }
    // Also reached when the line pose is unchanged but the transform has been moved elsewhere; the
    // car is then put back on its line.
    m_placedOnLine = true;
    m_placedPosition = m_linePosition;
    m_placedRotation = m_lineRotation;
    const platform::Quaternion rotation = m_lineRotation;
    GetTransform()->SetPositionAndRotation(m_linePosition, rotation);
    // Has to follow the transform update, because RebuildCollisionBox takes its centre from
    // Position().
    RebuildCollisionBox(Ground(rotation * platform::Vector3::Forward()),
                        Ground(rotation * platform::Vector3::Right()));
    PlaceInfoWidget();
}

void Vehicle::SetTransformInvalid() {
    // Without this, PlaceOnLine could take the last placed pose as still valid.
    m_placedOnLine = false;
    GetTransform()->SetPositionAndRotation(Invalid::WorldPos, platform::Quaternion::Identity());
    PlaceInfoWidget();
    CornerLookAheadPos = Invalid::WorldPos;
    CollisionLookAheadPos = Invalid::WorldPos;
    RebuildCollisionBox({0.0f, 1.0f}, {1.0f, 0.0f});
    // A null segment also sets the invalid tile, ends the damaged road state and clears
    // m_hasSegment, which makes the collision and start spot checks return early.
    SetRoadLineSegment(nullptr, 0.0f);
}

void Vehicle::PlaceInfoWidget() {
    if (platform::Component* widget = m_uiInfo.Get(); widget != nullptr) {
        const platform::Vector2 height = ExtentsY();
        // The widget floats 0.8 above the model's height: y extents from 0 to 0.6 put it 1.4 above
        // the vehicle's position.
        VehicleInfoPort::Get().MoveInfoWidget(*widget, Position() + platform::Vector3::Up() *
                                                                        (height.y - height.x + 0.8f));
    }
}

void Vehicle::RebuildCollisionBox(platform::Vector2 forward, platform::Vector2 right) {
    const platform::Vector2 centre = Ground(Position());
    const platform::Vector2 x = ExtentsX();
    const platform::Vector2 z = ExtentsZ();
    // The corners run front left, front right, back right, back left, and m_faces2D[i] is the
    // outward normal of the edge from corner i to the next. PushedBackBy, Overlaps and the debug
    // drawing rely on this order, so corners and faces must change together.
    m_boxPoints2D[0] = centre + forward * z.y + right * x.x;
    m_boxPoints2D[1] = centre + forward * z.y + right * x.y;
    m_boxPoints2D[2] = centre + forward * z.x + right * x.y;
    m_boxPoints2D[3] = centre + forward * z.x + right * x.x;
    m_faces2D = {forward, right, -forward, -right};
}

void Vehicle::SetRoadLineSegment(const RoadLineSegment* segment, float distanceAlongSegment) {
    const Vector2i newTile = segment != nullptr ? segment->TilePos() : Invalid::TilePos;
    if (!(newTile == m_tilePos)) {
        SetTilePos(newTile);
    }
    if (m_driveType == DriveType::Commute) {
        CheckLikedBuildings(segment);
    }
    CheckDamagedRoad(segment);
    m_hasSegment = segment != nullptr;
    if (segment != nullptr) {
        // The copy stays usable after the road line that owns the segment is gone. With a null
        // segment the old copy remains, and m_hasSegment tells that it is out of date.
        m_segment = *segment;
    }
    m_distanceAlongSegment = distanceAlongSegment;
}

void Vehicle::CheckDamagedRoad(const RoadLineSegment* segment) {
    const Road* road = segment != nullptr && m_map != nullptr ? m_map->GetRoad(segment->TilePos()) : nullptr;
    // A missing segment, map or road counts as undamaged, so leaving the route ends the damaged
    // state too.
    if (road == nullptr || !road->IsDamaged()) {
        ResetDamage();
        return;
    }
    // Only the change from good to damaged road starts the animation and resets the timer; driving
    // from one damaged tile to the next does neither.
    if (!OnDamagedRoad) {
        if (m_vehicleAnimation != nullptr) {
            m_vehicleAnimation->EnterDamagedTile();
        }
        m_happinessFeedbackTimer = 0.0f;
    }
    OnDamagedRoad = true;
}

void Vehicle::ResetDamage() {
    // This runs for each update on undamaged road, and the flag makes sure that the animation is
    // told to stop only once per stretch.
    if (OnDamagedRoad && m_vehicleAnimation != nullptr) {
        m_vehicleAnimation->LeaveDamagedTile();
    }
    OnDamagedRoad = false;
}

void Vehicle::UpdateSpeed(float deltaTime) {
    // Starting at 1 means that components can slow the vehicle but never raise it above
    // m_maxSpeed.
    float factor = 1.0f;
    const uint32_t generation = m_componentsGeneration;
    // A changed generation means the component list was rebuilt during the call. The loop then
    // ends instead of carrying its index over to the new list, and the lowest factor found so far
    // counts.
    for (size_t i = 0; i < Components.size() && generation == m_componentsGeneration; ++i) {
        factor = std::min(factor, Components[i]->GetSpeedScale());
    }
    const float target = factor * m_maxSpeed;
    // Speed builds up gradually but drops at once. With a target of 1, an acceleration of 1 and a
    // step of 0.1 s, 0.4 becomes 0.5, while 1.5 falls straight to 1.
    if (m_speed < target) {
        m_speed = std::min(m_speed + m_acceleration * deltaTime, target);
    } else {
        m_speed = target;
    }
    if (m_vehicleAnimation != nullptr) {
        m_vehicleAnimation->UpdateSpeed(m_speed);
    }
    if (DrawCollision()) {
        DrawCollisionBox();
    }
}

void Vehicle::DrawCollisionBox() const {
    static constexpr std::array<platform::Color, 4> kEdgeColours{
        platform::Color::Red(), platform::Color::Green(), platform::Color::Blue(), platform::Color::Yellow()};
    const float y = Position().y + 0.5f;
    for (size_t i = 0; i < m_boxPoints2D.size(); ++i) {
        const platform::Vector2 from = m_boxPoints2D[i];
        // The modulo joins the last corner to the first and so closes the box.
        const platform::Vector2 to = m_boxPoints2D[(i + 1) % m_boxPoints2D.size()];
        const platform::Vector2 middle = (from + to) * 0.5f;
        DebugGraphics::DrawLine(Raised(from, y), Raised(to, y), kEdgeColours[i], 0.02f);
        DebugGraphics::DrawLine(Raised(middle, y), Raised(middle + m_faces2D[i] * 0.1f, y), kEdgeColours[i],
                                0.02f);
    }
}

float Vehicle::CornerSpeedScale() const {
    const platform::Vector3 right = Rotation() * platform::Vector3::Right();
    const platform::Vector3 ahead = CornerLookAheadPos - Position();
    // Measures how far the look-ahead point lies to the side of the car, whichever side that is.
    // Straight ahead gives 1. With a look-ahead distance of 1, a sideways offset of 0.5 and a
    // slowdown factor of 0.6, the scale is 1 - 0.5 * 0.6 = 0.7.
    return 1.0f - (std::fabs(platform::Vector3::Dot(ahead, right)) / m_cornerLookAheadDistance) *
                      m_cornerSlowdownFactor;
}

// Gathers the cars the ray may meet, tests each of them and returns the smallest factor, or 1 when
// nothing is hit. It is more than a query: a close hit moves this car back along its line and sets
// its speed to zero.
float Vehicle::CollisionSpeedScale(Yield yield) {
    if (!m_hasSegment || m_map == nullptr) {
        return 1.0f;
    }
    const platform::Vector3 position = Position();
    platform::Vector3 direction = (CollisionLookAheadPos - position).Normalized();
    direction.y = 0.0f;
    const platform::Vector2 start = Ground(position);
    const platform::Vector2 end = Ground(position + direction * m_collisionRayLength);
    if (DrawCollision()) {
        const float y = position.y + 0.5f;
        DebugGraphics::DrawSphere(Raised(start, y), 0.03f, platform::Color::White());
        DebugGraphics::DrawLine(Raised(start, y), Raised(end, y), platform::Color::White(), 0.02f);
    }
    // The driving cars within reach on the 5 x 5 tiles around, gathered first: a push back moves this car
    // between the map's tile lists. Plain pointers, so that testing 150 cars a frame touches no other
    // car's handle count. Only the tiles the ray can reach are visited: a car is listed on the tile of its
    // centre, and a box the ray meets has its centre within half its diagonal of the ray.
    static std::vector<const Vehicle*> nearby;
    // The list is static to reuse its memory and is shared by all vehicles, so a call must be done
    // with it before another one begins.
    nearby.clear();
    const Vector2i tile = TilePos();
    const auto [low, high] = ReachableTiles(start, end);
    // The 5 x 5 block is cut down to the reachable range: for a car on row 10 with reachable rows
    // 9 to 11, rows 8 and 12 are not visited.
    for (int y = std::max(tile.y - 2, low.y); y <= std::min(tile.y + 2, high.y); ++y) {
        for (int x = std::max(tile.x - 2, low.x); x <= std::min(tile.x + 2, high.x); ++x) {
            for (const platform::Ref<Vehicle>& ref : m_map->GetVehicles(Vector2i{x, y})) {
                const Vehicle* other = ref.Get();
                if (other != nullptr && other != this && other->IsDriving &&
                    (yield == Yield::ToAll || GoesSameWay(*other)) && WithinReach(*other, start, end)) {
                    nearby.push_back(other);
                }
            }
        }
    }
    float result = 1.0f;
    for (const Vehicle* other : nearby) {
        float factor = 1.0f;
        // The ray keeps the start and end computed before the loop, even after a push back.
        // Several close cars can each push, and their distances add up.
        if (PushedBackBy(*other, start, end, factor)) {
            result = std::min(result, factor);
        }
    }
    FinishPushBack();
    return result;
}

std::pair<Vector2i, Vector2i> Vehicle::ReachableTiles(platform::Vector2 start, platform::Vector2 end) const {
    // Over any vehicle's half diagonal, and a little for rounding at tile edges.
    constexpr float kMargin = 1.25f;
    // The margin widens the ray's bounding rectangle on all sides: a ray from x = 3 to x = 5
    // covers 1.75 to 6.25.
    const platform::Vector3 low{std::min(start.x, end.x) - kMargin, 0.0f, std::min(start.y, end.y) - kMargin};
    const platform::Vector3 high{std::max(start.x, end.x) + kMargin, 0.0f,
                                 std::max(start.y, end.y) + kMargin};
    return {m_map->WorldPosToTilePosUnclamped(low), m_map->WorldPosToTilePosUnclamped(high)};
}

bool Vehicle::GoesSameWay(const Vehicle& other) const {
    constexpr float kCosSixtyDegrees = 0.5f;
    // A standing car never counts as going the same way, whatever its heading. Among moving ones,
    // headings 30 degrees apart give about 0.87 and pass, while a crossing car at 90 degrees gives
    // 0 and does not.
    return other.m_speed > 0.0f &&
           platform::Vector2::Dot(m_faces2D[0], other.m_faces2D[0]) > kCosSixtyDegrees;
}

void Vehicle::FinishPushBack() {
    if (m_placementPending) {
        PlaceOnLine();
    }
}

// Whether the ray from `start` to `end` can reach the other vehicle's box or start inside it: its centre
// within the ray's length plus the box's half diagonal, and the box not wholly behind the ray's start (the
// car queued behind). Most cars in range fail one of the two, and skip the edge tests.
bool Vehicle::WithinReach(const Vehicle& other, platform::Vector2 start, platform::Vector2 end) const {
    const platform::Vector2 centre = (other.m_boxPoints2D[0] + other.m_boxPoints2D[2]) * 0.5f;
    const float halfDiagonal = (other.m_boxPoints2D[0] - other.m_boxPoints2D[2]).Magnitude() * 0.5f;
    const float reach = m_collisionRayLength + halfDiagonal;
    const platform::Vector2 offset = centre - start;
    // Comparing squares avoids a square root for each car in range.
    if (offset.SqrMagnitude() > reach * reach) {
        return false;
    }
    // A margin well clear of rounding: a box behind by less is tested edge by edge as before.
    constexpr float kMargin = 0.05f;
    const platform::Vector2 ray = end - start;
    const float along = platform::Vector2::Dot(offset, ray);
    const float behind = halfDiagonal + kMargin;
    // Squaring is possible because the sign was tested first, and the ray's squared length makes
    // up for it not being a unit vector. With a half diagonal of 0.5 the limit is 0.55 behind the
    // start, so a centre 0.5 behind is kept and one 0.6 behind is dropped.
    return along >= 0.0f || along * along <= behind * behind * ray.SqrMagnitude();
}

// The hit test against one other vehicle's box; on a hit gives the factor and backs off when too close.
bool Vehicle::PushedBackBy(const Vehicle& other, platform::Vector2 start, platform::Vector2 end,
                           float& factor) {
    // Holds a squared distance throughout, from the first crossing to the factor and the push back
    // below.
    float best = std::numeric_limits<float>::infinity();
    platform::Vector2 hitPoint = start;
    bool hit = false;
    bool outside = false;
    const auto& points = other.m_boxPoints2D;
    for (size_t i = 0; i < points.size(); ++i) {
        // A ray that enters a convex box from outside crosses an edge whose outer side holds the
        // start, so the other edges can be skipped. When no edge has the start on its outer side,
        // the start lies inside the box and `outside` stays false.
        if (platform::Vector2::Dot(start - points[i], other.m_faces2D[i]) <= 0.0f) {
            continue;
        }
        outside = true;
        platform::Vector2 crossing;
        if (Utils::LineIntersection(start, end, points[i], points[(i + 1) % points.size()], crossing)) {
            const float distance = (crossing - start).SqrMagnitude();
            if (distance < best) {
                best = distance;
                hitPoint = crossing;
                hit = true;
            }
        }
    }
    if (outside && !hit) {
        return false;
    }
    if (!outside) {
        if (DrawCollision()) {
            // Brings the transform up to date first, so that the marker is drawn where the car now
            // belongs and not where it stood before an earlier push back.
            FinishPushBack();
            const platform::Vector3 position = Position();
            DebugGraphics::DrawLine(position, position + platform::Vector3::Up() * 2.0f,
                                    platform::Color::Red(), 0.05f);
        }
        // Overlapping: only the older of the two backs off.
        if (m_spawnId >= other.m_spawnId) {
            // The younger car reports no hit, so this overlap does not slow it and the two can
            // draw apart.
            return false;
        }
        best = 0.0f;
    }
    if (DrawCollision()) {
        FinishPushBack();
        DebugGraphics::DrawSphere(Raised(hitPoint, Position().y + 0.5f), 0.03f, platform::Color::Magenta());
    }
    // The bounds apply to the squared distance: 0.5 gives 0 and 4 gives 1, so a hit 1.5 away,
    // squared 2.25, gives 0.5.
    factor = platform::Mathf::InverseLerp(0.5f, 4.0f, best);
    const float front = ExtentsZ().y;
    // `front` is the distance from the car's position to its own nose, so a nearer hit means the
    // nose is already inside the other box. With a front of 0.5 and a hit at 0.3, 0.09 is below
    // 0.25, and the car backs off by 0.2 to 0.24.
    if (best < front * front && m_roadLine != nullptr) {
        const float pushBack = (front - std::sqrt(best)) * platform::Random::Range(1.0f, 1.2f);
        // The car stops at the start of the line; even on a loop it does not back up across the
        // seam.
        m_distanceAlongLine = std::max(m_distanceAlongLine - pushBack, 0.0f);
        m_speed = 0.0f;
        // Only the segment and the look-ahead points follow at once; the placement (transform, box and
        // widget), which nothing in the loop over the other cars reads, waits for the loop's end.
        FollowLine(*m_roadLine, m_distanceAlongLine);
        // Set after FollowLine, which may place the car for an earlier push back and clear the
        // flag. Set before, it could be used up on the old pose, and the new one would never be
        // placed.
        m_placementPending = true;
    }
    return true;
}
