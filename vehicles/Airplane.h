#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AirportFunction;
#include "buildings/Building.h"

// The airport's plane: flies from building to building collecting their stores, then lands again.
class Airplane : public platform::Component {
public:
    bool Active() const { return m_active; }
    // Places the plane at the airport's runway start, facing the runway end.
    void Setup(AirportFunction* airport);
    void Launch(Building* target);
    // Ends the flight on the runway.
    void Land();

    AirportFunction* Airport() const { return m_airport; }
    Building* Target() const { return m_target.Get(); }

private:
    AirportFunction* m_airport = nullptr;
    platform::Ref<Building> m_target;
    bool m_active = false;
};
