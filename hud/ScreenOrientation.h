#pragma once

#include "platform/text/EnumNames.h"

// The device-orientation values; the game itself derives only Portrait and LandscapeLeft from the screen.
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
};
PLATFORM_ENUM_MEMBERS(ScreenOrientation, Unknown, Portrait, PortraitUpsideDown, LandscapeLeft,
                      LandscapeRight);
