#pragma once

#include "buildings/Building.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AirportFunction;

// The airport's plane: flies from building to building collecting their stores, then flies back to the
// runway and lands.
class Airplane : public platform::Component {
public:
    float m_speed = 4.0f;

    // Flying, from take-off until it is back on the runway.
    bool Active() const { return m_active; }
    // Places the plane at the airport's runway start, facing the runway end; ends any flight.
    void Setup(AirportFunction* airport);
    // Ignored without a target.
    void Launch(Building* target);
    // Ends the flight on the runway.
    void Land();

    AirportFunction* Airport() const { return m_airport; }
    Building* Target() const { return m_target.Get(); }

protected:
    void Update() override;

private:
    bool TargetGone() const;
    void FlyTowards(platform::Vector3 destination);
    void ArriveAtTarget(Building& target);
    void NextTarget();

    AirportFunction* m_airport = nullptr;
    platform::Ref<Building> m_target;
    bool m_active = false;
    bool m_returning = false;
    bool m_arrived = false;
};
