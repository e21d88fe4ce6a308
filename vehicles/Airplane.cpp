/*
 * Flies a plane from its runway to one building after another, collects from each and brings it
 * back to rest. The coroutines TakeOff and LandingSequence move the plane at both ends of the
 * flight, and Update steers it in between; the launching and landing flags keep Update out while a
 * coroutine is at work. The airport hands out the targets, and running out of them, or of time,
 * leads to StartLanding. Cruise legs and the landing approach share one leg clock, so each has to
 * begin with StartLeg.
 */
#include "vehicles/Airplane.h"

#include "buildings/AirportFunction.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "vehicles/DisasterManager.h"

#include <algorithm>

using platform::NextFrame;
using platform::Quaternion;
using platform::Routine;
using platform::Vector3;

namespace {

// Within this horizontal distance the plane leaves cruising height and aims at the info panel
// itself.
constexpr float kNearLeg = 3.0f;
constexpr float kCollectDistance = 1.0f;
constexpr float kApproachDistance = 1.0f;
// Used in both directions: at a cruising height of 2.5 the take-off counts as done at 2.4, while a
// climb aims for 2.6 so that it does not level out just short.
constexpr float kClimbMargin = 0.1f;

bool AnyDisasterActive() {
    return DisasterManager::Instance != nullptr && DisasterManager::Instance->IsAnyDisasterActive();
}

float HorizontalDistance(Vector3 a, Vector3 b) {
    return Vector3::Distance({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z});
}

} // namespace

void Airplane::Setup(AirportFunction* airport) {
    m_airport = airport;
    PlaceOnRunway();
}

void Airplane::PlaceOnRunway() {
    if (m_airport == nullptr) {
        return;
    }
    const Vector3 start = RunwayStart();
    const Vector3 heading = RunwayEnd() - start;
    platform::Transform* transform = GetTransform();
    transform->SetPosition(start);
    // A runway whose ends coincide gives no heading to look along, so the rotation stays as it
    // was.
    if (heading.SqrMagnitude() > 0.0f) {
        transform->SetRotation(Quaternion::LookRotation(heading));
    }
}

Vector3 Airplane::RunwayStart() const {
    return m_airport != nullptr ? m_airport->RunwayStartPosition() : GetTransform()->Position();
}

Vector3 Airplane::RunwayEnd() const {
    return m_airport != nullptr ? m_airport->RunwayEndPosition() : GetTransform()->Position();
}

// Expects a plane at rest, since it starts a take-off without looking at the flags.
void Airplane::Launch(Building* target) {
    if (target == nullptr) {
        return;
    }
    m_target = target;
    m_active = true;
    m_launching = true;
    SetTrail(true);
    StartRoutine(TakeOff());
}

void Airplane::SetTrail(bool on) {
    if (platform::TrailRenderer* trail = m_trail.Get()) {
        // Old points are dropped before emission changes, so a new flight does not draw a line
        // from where the last one ended.
        trail->Clear();
        trail->SetEmitting(on);
    }
}

// A plane switched off mid-flight (its airport lifted away with it) rests; the airport launches it anew.
void Airplane::OnDisable() {
    if (!m_active) {
        return;
    }
    m_active = false;
    m_launching = false;
    m_landing = false;
    SetTrail(false);
}

float Airplane::BankAngle() const {
    const platform::Transform* bank = m_bankContainer.Get();
    if (bank == nullptr) {
        return 0.0f;
    }
    const float roll = bank->LocalEulerAngles().z;
    // Maps the range 0 to 360 onto -180 to 180, so 350 degrees reads as -10.
    return roll > 180.0f ? roll - 360.0f : roll;
}

void Airplane::Update() {
    if (reset) {
        reset = false;
        PlaceOnRunway();
    }
    // Only the cruise is steered from here. At rest, nothing moves the plane.
    if (!m_active || m_launching || m_landing) {
        return;
    }
    if (!TargetAlive()) {
        GetNewTarget();
        return;
    }
    TrackTarget();
}

// A building despawned this frame is still reachable until the flush; it is never visited.
bool Airplane::TargetAlive() const {
    const Building* target = m_target.Get();
    return target != nullptr && !target->GetGameObject()->IsDestroying();
}

// Rolls the bank container by how far the aim lies to the side and turns the plane itself towards
// it. An aim square to the right gives d = 1 and the full -30 degrees, one straight ahead gives 0.
// The roll sits on the container alone, so it does not tilt the axes used for steering.
void Airplane::BankTurn(Vector3 direction, float turnSpeed) {
    const Vector3 n = direction.Normalized();
    if (n.SqrMagnitude() == 0.0f) {
        return;
    }
    platform::Transform* transform = GetTransform();
    const float d = Vector3::Dot(transform->Right(), n);
    if (platform::Transform* bank = m_bankContainer.Get()) {
        bank->SetLocalRotation(Quaternion::AngleAxis(-(m_maxBank * d), Vector3::Forward()));
    }
    // Capped so that a long frame ends on the wanted heading and not beyond it: 0.02 s at turn
    // speed 4 gives 0.08, a whole second gives 1.
    const float t = std::min(1.0f, platform::Time::DeltaTime() * turnSpeed);
    transform->SetRotation(Quaternion::Slerp(transform->Rotation(), Quaternion::LookRotation(n), t));
}

// Moves along the nose, not towards the aim. A plane that turns slowly therefore flies arcs and
// can circle its aim, which is why legs are timed.
void Airplane::MoveForward(float speed) {
    platform::Transform* transform = GetTransform();
    transform->SetPosition(transform->Position() +
                           transform->Forward() * speed * platform::Time::DeltaTime());
}

// Below cruising height the plane aims a little ahead and above, so it climbs while it heads for the aim.
Vector3 Airplane::ClimbingDirection(Vector3 aim) const {
    const Vector3 position = GetTransform()->Position();
    const Vector3 direction = (aim - position).Normalized();
    if (position.y >= m_flightHeight) {
        return direction;
    }
    Vector3 ahead = position + direction;
    // Only the height is replaced, so the steepness depends on the height still missing. At y =
    // 1.0 with a cruising height of 2.5, the plane aims 1.6 up over at most one unit forward.
    ahead.y = m_flightHeight + kClimbMargin;
    return (ahead - position).Normalized();
}

void Airplane::StartLeg(Vector3 aim, float speed) {
    m_legTime = 0.0f;
    const float straight = Vector3::Distance(GetTransform()->Position(), aim) / std::max(speed, 0.01f);
    // Ten units at speed 2.5 take 4 s in a straight line, so the default bound is 4 * 2 + 6 = 14
    // s.
    m_legBound = straight * m_legTimeFactor + m_legTimeSlack;
}

// Needs a live target, which Update checks just before the call.
void Airplane::TrackTarget() {
    Building& target = *m_target.Get();
    // A building that is no longer ready, for instance because it was collected in the meantime,
    // is swapped for the next one.
    if (!target.ReadyToCollect()) {
        GetNewTarget();
        return;
    }
    m_legTime += platform::Time::DeltaTime();
    if (LegOverdue()) {
        // Unreachable in time: as good as not ready, and the plane goes home.
        m_target = nullptr;
        StartLanding(m_maxSpeed, m_turnSpeed);
        return;
    }
    const Vector3 position = GetTransform()->Position();
    const Vector3 buildingPosition = target.GetTransform()->Position();
    if (HorizontalDistance(position, buildingPosition) > kNearLeg) {
        BankTurn(ClimbingDirection({buildingPosition.x, m_flightHeight, buildingPosition.z}), m_turnSpeed);
        MoveForward(m_maxSpeed);
        // Disasters are looked for on the far leg only; within the near distance the plane carries
        // on to the panel.
        if (AnyDisasterActive()) {
            m_target = nullptr;
            StartLanding(m_disasterSpeed, m_disasterTurnSpeed);
        }
        return;
    }
    const Vector3 bubble = target.GetBubblePos();
    BankTurn(bubble - position, m_turnSpeed);
    MoveForward(m_maxSpeed);
    // Reads the position afresh, because the one taken above dates from before the move.
    if (Vector3::Distance(GetTransform()->Position(), bubble) < kCollectDistance) {
        target.OnCollectCoins();
        target.OnCollectResources();
        GetNewTarget();
    }
}

// Having no next building is the normal end of a round. Otherwise the leg clock restarts, so time
// spent on earlier buildings does not count against this one.
void Airplane::GetNewTarget() {
    Building* next = m_airport != nullptr ? m_airport->GetNextBuilding() : nullptr;
    m_target = next;
    if (next == nullptr) {
        StartLanding(m_maxSpeed, m_turnSpeed);
        return;
    }
    StartLeg(next->GetBubblePos(), m_maxSpeed);
}

void Airplane::StartLanding(float landingSpeed, float turnSpeed) {
    // Set before the coroutine starts, so Update does not steer the plane as well.
    m_landing = true;
    StartRoutine(LandingSequence(landingSpeed, turnSpeed));
}

// Speeds up along the runway's direction while the height eases towards the take-off curve, until
// the plane is near cruising height or the time bound runs out.
Routine Airplane::TakeOff() {
    float speed = 0.0f;
    const Vector3 start = RunwayStart();
    const Vector3 end = RunwayEnd();
    const Vector3 direction = (end - start).Normalized();
    const float length = std::max(Vector3::Distance(start, end), 0.01f);
    float lastProgress = 0.0f;
    // The curve should lift the plane to cruising height; if it does not, the far leg climbs the rest.
    const float bound = m_maxSpeed / std::max(m_accelerationRate, 0.01f) +
                        length / std::max(m_maxSpeed, 0.01f) + m_legTimeSlack;
    // With the default settings and a runway of 5 units, the bound is 2.5 / 1.5 + 5 / 2.5 + 6,
    // about 9.7 s.
    float elapsed = 0.0f;
    platform::Transform* transform = GetTransform();
    while (transform->Position().y < m_flightHeight - kClimbMargin && elapsed < bound) {
        const float dt = platform::Time::DeltaTime();
        elapsed += dt;
        speed = std::min(speed + m_accelerationRate * dt, m_maxSpeed);
        const Vector3 position = transform->Position();
        Vector3 next = position + direction * speed * dt;
        // The plane's height is replaced by that of the runway's end, so climbing does not count
        // as progress along a level runway.
        const float progress = Vector3::Distance(start, {position.x, end.y, position.z}) / length;
        next.y =
            platform::Mathf::Lerp(next.y, m_flightHeight * m_takeoffCurve.Evaluate(progress), dt * speed);
        // At the runway start progress is 0, equal to the initial value, so turning waits until
        // the plane has moved.
        if (progress != lastProgress) {
            BankTurn(next - position, m_takeOffTurnSpeed);
            lastProgress = progress;
        }
        transform->SetPosition(next);
        co_await NextFrame{};
    }
    m_launching = false;
    // If the building vanished during the climb, no leg is started here; Update finds no live
    // target and asks the airport for the next one.
    if (m_target) {
        StartLeg(m_target.Get()->GetBubblePos(), m_maxSpeed);
    }
}

Routine Airplane::LandingSequence(float landingSpeed, float turnSpeed) {
    platform::Transform* transform = GetTransform();
    Vector3 approach = RunwayEnd();
    approach.y = m_flightHeight;
    StartLeg(approach, landingSpeed);
    while (Vector3::Distance(transform->Position(), approach) > kApproachDistance) {
        m_legTime += platform::Time::DeltaTime();
        if (LegOverdue()) {
            // Circling the aim: head straight for it instead.
            transform->SetRotation(Quaternion::LookRotation(approach - transform->Position()));
        } else {
            BankTurn(ClimbingDirection(approach), turnSpeed);
        }
        MoveForward(landingSpeed);
        co_await NextFrame{};
    }
    // The roll-out heads for the runway start from wherever the approach ended (up to a unit beside the
    // runway's end), so the plane always comes to rest on its stand.
    const Vector3 start = RunwayStart();
    const Vector3 from = transform->Position();
    Vector3 flat = start - from;
    flat.y = 0.0f;
    // The floor keeps the division below valid when the plane is already above its stand.
    const float length = std::max(flat.Magnitude(), 0.01f);
    const Vector3 direction = flat / length;
    float progress = 0.0f;
    float lastProgress = 0.0f;
    while (progress < 1.0f) {
        const float dt = platform::Time::DeltaTime();
        const Vector3 position = transform->Position();
        // The cap lets progress reach exactly 1, which ends the loop without overshooting. With
        // 4.98 of 5 units covered and a step of 0.05, travelled becomes 5, not 5.03.
        const float travelled = std::min(length, HorizontalDistance(from, position) + landingSpeed * dt);
        progress = travelled / length;
        Vector3 next = from + direction * travelled;
        // The default curve falls from 1 to 0 over the first 70 percent of the roll-out: at
        // progress 0.35 the height aimed for is half the cruising height.
        next.y = platform::Mathf::Lerp(position.y, m_flightHeight * m_landingCurve.Evaluate(progress),
                                       dt * landingSpeed);
        if (progress != lastProgress) {
            BankTurn(next - position, m_takeOffTurnSpeed);
            lastProgress = progress;
        }
        transform->SetPosition(next);
        co_await NextFrame{};
    }
    // At rest on the runway, level.
    Vector3 rest = transform->Position();
    // Easing only draws near its goal, so the final height is set outright.
    rest.y = start.y;
    transform->SetPosition(rest);
    if (platform::Transform* bank = m_bankContainer.Get()) {
        // BankTurn leaves its last roll on the container, which would otherwise stay tilted at
        // rest.
        bank->SetLocalRotation(Quaternion::Identity());
    }
    SetTrail(false);
    m_landing = false;
    m_active = false;
}
