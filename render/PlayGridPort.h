#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Port.h"

// Where the camera rig looks when it zooms in on a saved city.
class PlayGridPort : public platform::Port<PlayGridPort> {
public:
    // The play grid's centre moved back by half its depth.
    virtual platform::Vector3 StartZoomLookPosition() const { return platform::Vector3::Zero(); }
    // Where arriving citizens queue to enter the city.
    virtual platform::Vector3 GatePosition() const { return platform::Vector3::Zero(); }

protected:
    ~PlayGridPort() = default;
};
