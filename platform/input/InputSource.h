#pragma once

#include "platform/input/InputSnapshot.h"

namespace platform {

// Fills one frame of input. Called once per frame, at the start of the frame, with a cleared snapshot.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Sample(InputSnapshot& snapshot) = 0;
};

} // namespace platform
