#pragma once

#include "platform/math/Color.h"

namespace platform {

// Scene-wide lighting of the current engine.
class RenderSettings {
public:
    static constexpr Color kDefaultAmbient{0.212f, 0.227f, 0.259f, 1.0f};

    static Color AmbientLight();
    static void SetAmbientLight(Color color);
};

} // namespace platform
