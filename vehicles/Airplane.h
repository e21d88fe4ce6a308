#pragma once

#include "buildings/Building.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/tween/AnimationCurve.h"

class AirportFunction;

namespace platform {
class TrailRenderer;
class Transform;
} // namespace platform

// The airport's plane: takes off along the runway, flies at its cruising height to each ready building's
// info panel in the airport's order and collects it, then approaches the runway end and rolls out towards
// the runway start. A disaster sends it home at once. Every leg is bounded in time, so a flight that cannot
// reach its aim still comes home.
class Airplane : public platform::Component {
public:
    float m_flightHeight = 2.5f;
    float m_maxSpeed = 2.5f;
    float m_turnSpeed = 1.0f;
    float m_takeOffTurnSpeed = 4.0f;
    float m_disasterSpeed = 10.0f;
    float m_disasterTurnSpeed = 4.0f;
    float m_maxBank = 30.0f;
    float m_accelerationRate = 1.5f;
    // Debug switch: found set, it is cleared and the plane put back on the runway.
    bool reset = false;
    // Height share of the cruising height by progress along the runway.
    platform::AnimationCurve m_takeoffCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.2f);
    platform::AnimationCurve m_landingCurve = platform::AnimationCurve::Linear(0.0f, 1.0f, 0.7f, 0.0f);
    platform::Ref<platform::Transform> m_bankContainer;
    platform::Ref<platform::TrailRenderer> m_trail;
    // A leg may take this many times its straight-line flight time, plus the slack, before it is given up.
    float m_legTimeFactor = 2.0f;
    float m_legTimeSlack = 6.0f;

    // Out of its resting state: from launch until the landing roll-out ends.
    bool Active() const { return m_active; }
    bool Launching() const { return m_launching; }
    bool Landing() const { return m_landing; }
    // Places the plane at the runway start facing the runway end; a flight in progress goes on from there.
    void Setup(AirportFunction* airport);
    // Ignored without a target.
    void Launch(Building* target);

    AirportFunction* Airport() const { return m_airport; }
    Building* Target() const { return m_target.Get(); }
    // The bank container's roll, degrees (positive rolls left).
    float BankAngle() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void PlaceOnRunway();
    bool TargetAlive() const;
    void TrackTarget();
    void BankTurn(platform::Vector3 direction, float turnSpeed);
    void GetNewTarget();
    void StartLanding(float landingSpeed, float turnSpeed);
    void StartLeg(platform::Vector3 aim, float speed);
    bool LegOverdue() const { return m_legTime > m_legBound; }
    void MoveForward(float speed);
    platform::Vector3 ClimbingDirection(platform::Vector3 aim) const;
    platform::Vector3 RunwayStart() const;
    platform::Vector3 RunwayEnd() const;
    void SetTrail(bool on);

    platform::Routine TakeOff();
    platform::Routine LandingSequence(float landingSpeed, float turnSpeed);

    AirportFunction* m_airport = nullptr;
    platform::Ref<Building> m_target;
    bool m_active = false;
    bool m_launching = false;
    bool m_landing = false;
    float m_legTime = 0.0f;
    float m_legBound = 0.0f;
};
