#pragma once

#include "platform/math/Color.h"

namespace platform {
class Transform;
}
class DayNightLighting;
class GameTime;

// The day-night lighting of the main scene: the sun colours of dawn, day, dusk and night, the directional
// light, the camera's image effect and the HUD's analogue clock.
struct LightingContent {
    static constexpr platform::Color kSunrise{1.0f, 0.62f, 0.38f, 1.0f};
    static constexpr platform::Color kDay{1.0f, 0.98f, 0.94f, 1.0f};
    static constexpr platform::Color kSunset{1.0f, 0.48f, 0.30f, 1.0f};
    // Moonlight: as dim as before but only a little blue, so grey asphalt and stone read as dark grey at
    // night rather than navy (the title screen is always lit as midnight).
    static constexpr platform::Color kNight{0.22f, 0.26f, 0.42f, 1.0f};

    // Puts the lighting beside the clock and wires it to a new directional light, the main camera's image
    // effect (added when the camera has none) and a clock under `hudParent` (no clock when null).
    static DayNightLighting* Install(GameTime& gameTime, platform::Transform* hudParent);
};
