#pragma once

#include "platform/math/Vector3.h"

// Where the camera rig looks when it zooms in on a saved city.
class PlayGridPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline PlayGridPort* Instance = nullptr;

    // The play grid's centre moved back by half its depth.
    virtual platform::Vector3 StartZoomLookPosition() const = 0;

protected:
    ~PlayGridPort() = default;
};
