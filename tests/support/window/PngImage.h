#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::testing {

// A decoded PNG for checking screenshots. Pixel lookups take screen coordinates (origin bottom-left).
struct PngImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;

    // Empty when the file cannot be decoded.
    static PngImage Load(const std::string& path);

    bool Empty() const { return Rgba.empty(); }
    Color At(int x, int y) const;
    Color At(Vector2 screen) const;
    int DistinctColors() const;
};

// Whether two colours match within `tolerance` on every channel but alpha.
bool Near(Color a, Color b, float tolerance);

} // namespace platform::testing
