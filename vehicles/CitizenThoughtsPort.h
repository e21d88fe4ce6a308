#pragma once

#include "platform/scene/Port.h"

class Vehicle;

// The dialog that shows what a tapped citizen thinks.
class CitizenThoughtsPort : public platform::Port<CitizenThoughtsPort> {
public:
    virtual void Show(Vehicle* /*vehicle*/) {}

protected:
    ~CitizenThoughtsPort() = default;
};
