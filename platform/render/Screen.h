#pragma once

#include "platform/scene/Event.h"

namespace platform {

// The output surface of the current engine, in pixels. The backend sets it (headless: 1280 x 720 at 96
// dpi); a change of size raises Resized with the new width and height.
class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr float kDefaultDpi = 96.0f;

    static int Width();
    static int Height();
    // Never 0.
    static float Dpi();

    static void SetResolution(int width, int height);
    // 0 or less selects the default.
    static void SetDpi(float dpi);
    static Event<int, int>& Resized();
};

} // namespace platform
