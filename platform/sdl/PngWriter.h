#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform::sdl {

// Writes RGBA pixels whose rows run bottom to top (as GL reads them) as a PNG with the top row first.
// False (logged) when the size does not match the pixels or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> bottomUpRgba);

} // namespace platform::sdl
