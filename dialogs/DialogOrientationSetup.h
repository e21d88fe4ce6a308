#pragma once

#include "hud/ScreenOrientation.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// Where a dialog's root sits and how it is turned, for portrait and for landscape screens.
struct OrientationSetup {
    platform::Vector2 portraitPos;
    platform::Vector3 portraitRotation;
    platform::Vector2 landscapePos;
    platform::Vector3 landscapeRotation;

    static bool IsLandscape(ScreenOrientation orientation) {
        return orientation == ScreenOrientation::LandscapeLeft ||
               orientation == ScreenOrientation::LandscapeRight;
    }
    platform::Vector2 GetPosition(ScreenOrientation orientation) const {
        return IsLandscape(orientation) ? landscapePos : portraitPos;
    }
    platform::Vector3 GetRotation(ScreenOrientation orientation) const {
        return IsLandscape(orientation) ? landscapeRotation : portraitRotation;
    }
};
