#pragma once

#include "platform/text/EnumNames.h"

namespace platform {

// Where a block of text sits relative to its origin or rectangle; shared by 3D text and UI text.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
PLATFORM_ENUM_MEMBERS(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                      LowerLeft, LowerCenter, LowerRight);

} // namespace platform
