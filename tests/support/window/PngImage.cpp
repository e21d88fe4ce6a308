/*
 * Decodes a PNG into RGBA bytes kept in file order, top row first, and answers colour questions
 * about it, with lookups that flip y so tests can use bottom-left screen coordinates.
 */
#include "support/window/PngImage.h"

#include <cmath>
#include <unordered_set>

#include <stb_image.h>

namespace platform::testing {

PngImage PngImage::Load(const std::string& path) {
    PngImage image;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, which the stride of 4
    // elsewhere depends on.
    unsigned char* data = stbi_load(path.c_str(), &image.Width, &image.Height, &channels, 4);
    if (data == nullptr) {
        return {};
    }
    image.Rgba.assign(data, data + static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * 4);
    stbi_image_free(data);
    return image;
}

// In a 10 by 4 image, At(2, 0) reads file row 3, so its index is (3 * 10 + 2) * 4 = 128.
Color PngImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) {
        return Color::Clear();
    }
    // File rows run top to bottom.
    const size_t index =
        (static_cast<size_t>(Height - 1 - y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4;
    return {Rgba[index] / 255.0f, Rgba[index + 1] / 255.0f, Rgba[index + 2] / 255.0f,
            Rgba[index + 3] / 255.0f};
}

// Floor, not a bare cast: -0.5 becomes -1 and counts as outside, where a cast would give pixel 0.
Color PngImage::At(Vector2 screen) const {
    return At(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
}

int PngImage::DistinctColors() const {
    std::unordered_set<std::uint32_t> colors;
    for (size_t i = 0; i + 3 < Rgba.size(); i += 4) {
        colors.insert(static_cast<std::uint32_t>(Rgba[i]) << 16 |
                      static_cast<std::uint32_t>(Rgba[i + 1]) << 8 | Rgba[i + 2]);
    }
    return static_cast<int>(colors.size());
}

bool Near(Color a, Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

} // namespace platform::testing
