#include "vehicles/Airplane.h"

#include "buildings/AirportFunction.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace {

constexpr float kArriveDistance = 0.05f;

} // namespace

void Airplane::Setup(AirportFunction* airport) {
    m_airport = airport;
    m_target = nullptr;
    m_active = false;
    m_returning = false;
    if (m_airport == nullptr) {
        return;
    }
    const platform::Vector3 start = m_airport->RunwayStartPosition();
    const platform::Vector3 heading = m_airport->RunwayEndPosition() - start;
    platform::Transform* transform = GetTransform();
    transform->SetPosition(start);
    if (heading.SqrMagnitude() > 0.0f) {
        transform->SetRotation(platform::Quaternion::LookRotation(heading));
    }
}

void Airplane::Launch(Building* target) {
    if (target == nullptr) {
        return;
    }
    m_target = target;
    m_active = true;
    m_returning = false;
}

void Airplane::Land() {
    Setup(m_airport);
}

void Airplane::Update() {
    if (!m_active) {
        return;
    }
    if (m_returning) {
        FlyTowards(m_airport != nullptr ? m_airport->RunwayStartPosition() : GetTransform()->Position());
        if (m_arrived) {
            Land();
        }
        return;
    }
    if (TargetGone()) {
        NextTarget();
        return;
    }
    Building& target = *m_target.Get();
    FlyTowards(target.GetBubblePos());
    if (m_arrived) {
        ArriveAtTarget(target);
    }
}

// A building despawned this frame is still reachable until the flush; it is never visited.
bool Airplane::TargetGone() const {
    const Building* target = m_target.Get();
    return target == nullptr || target->GetGameObject()->IsDestroying();
}

void Airplane::FlyTowards(platform::Vector3 destination) {
    platform::Transform* transform = GetTransform();
    const platform::Vector3 position = transform->Position();
    const platform::Vector3 next =
        platform::Vector3::MoveTowards(position, destination, m_speed * platform::Time::DeltaTime());
    const platform::Vector3 step = next - position;
    if (step.SqrMagnitude() > 0.0f) {
        transform->SetRotation(platform::Quaternion::LookRotation(step));
    }
    transform->SetPosition(next);
    m_arrived = (destination - next).SqrMagnitude() <= kArriveDistance * kArriveDistance;
}

void Airplane::ArriveAtTarget(Building& target) {
    target.OnCollectCoins();
    target.OnCollectResources();
    NextTarget();
}

void Airplane::NextTarget() {
    Building* next = m_airport != nullptr ? m_airport->GetNextBuilding() : nullptr;
    m_target = next;
    m_returning = next == nullptr;
}
