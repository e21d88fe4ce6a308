#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

// A small free body: each frame (in its Update) it falls with the engine's gravity when UseGravity, damps by
// Drag and AngularDrag, and moves its transform by its velocities. No contacts. A body on an inactive object
// or a kinematic or sleeping one does not move; setting a velocity wakes it.
class Rigidbody : public Copyable<Rigidbody> {
public:
    Vector3 Velocity() const { return m_velocity; }
    void SetVelocity(Vector3 velocity);
    // Degrees per second about each world axis.
    Vector3 AngularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(Vector3 angularVelocity);

    bool UseGravity = true;
    bool IsKinematic = false;
    // Fraction of speed lost per second (approximately, for small values).
    float Drag = 0.0f;
    float AngularDrag = 0.05f;

    void Sleep();
    void WakeUp() { m_sleeping = false; }
    bool IsSleeping() const { return m_sleeping; }

    // One integration step; Update calls it with the frame time.
    void Step(float deltaTime);

protected:
    void Update() override;

private:
    Vector3 m_velocity;
    Vector3 m_angularVelocity;
    bool m_sleeping = false;
};

} // namespace platform
