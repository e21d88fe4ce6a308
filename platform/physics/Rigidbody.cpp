/*
 * Integrates velocity and spin into the transform once per frame, with no collision response.
 * Setting either velocity clears the sleeping flag that makes Step return early.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace platform {

void Rigidbody::SetVelocity(Vector3 velocity) {
    m_velocity = velocity;
    m_sleeping = false;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    m_angularVelocity = angularVelocity;
    m_sleeping = false;
}

void Rigidbody::Sleep() {
    m_sleeping = true;
    m_velocity = Vector3::Zero();
    m_angularVelocity = Vector3::Zero();
}

void Rigidbody::Update() {
    Step(Time::DeltaTime());
}

void Rigidbody::Step(float deltaTime) {
    if (IsKinematic || m_sleeping || deltaTime <= 0.0f) {
        return;
    }
    if (UseGravity) {
        m_velocity += PhysicsWorld::Get().Gravity() * deltaTime;
    }
    // Dividing by 1 + Drag * deltaTime never flips the sign for non-negative drag: Drag 1 over 0.5
    // s leaves two thirds of the speed.
    m_velocity *= 1.0f / (1.0f + Drag * deltaTime);
    m_angularVelocity *= 1.0f / (1.0f + AngularDrag * deltaTime);
    Transform& transform = *GetTransform();
    // Uses the velocity already updated by gravity and drag in this step.
    transform.SetPosition(transform.Position() + m_velocity * deltaTime);
    float speed = m_angularVelocity.Magnitude();
    // Without spin there is no axis, and the division below would be by zero.
    if (speed > 0.0f) {
        Quaternion turn = Quaternion::AngleAxis(speed * deltaTime, m_angularVelocity / speed);
        transform.SetRotation(turn * transform.Rotation());
    }
}

} // namespace platform
