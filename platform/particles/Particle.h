#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {

// One live particle. Position and velocity are in the system's simulation space.
struct Particle {
    Vector3 Position;
    Vector3 Velocity;
    Color StartColor = Color::White();
    // Current colour and size (start values shaped by the lifetime module).
    Color CurrentColor = Color::White();
    float StartSize = 1.0f;
    float Size = 1.0f;
    float Lifetime = 1.0f;
    float Age = 0.0f;
};

} // namespace platform
