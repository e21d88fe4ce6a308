#pragma once

#include "platform/math/Vector2.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Whether a touch came from a finger or is the desktop mouse standing in for one.
enum class TouchType { Direct, Mouse };

// One finger of this frame. Positions are screen pixels, origin bottom-left.
struct Touch {
    // Stable while the finger stays down.
    int FingerId = 0;
    Vector2 Position;
    // Movement since the previous frame.
    Vector2 DeltaPosition;
    TouchPhase Phase = TouchPhase::Began;
    TouchType Type = TouchType::Direct;
};

} // namespace platform
