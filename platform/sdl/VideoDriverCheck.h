#pragma once

#include <string>

namespace platform::sdl {

// The name of the video driver SDL would use when it is one that puts nothing on a screen (offscreen,
// dummy), which SDL falls back to on a machine without a display; empty when the driver shows its
// windows, when SDL has no video at all, or when the user chose the driver through SDL_VIDEODRIVER.
std::string UnseenVideoDriver();

} // namespace platform::sdl
