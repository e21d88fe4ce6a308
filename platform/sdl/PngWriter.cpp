/*
 * Checks a picture's size against its byte count, copies its rows in reverse order into a second
 * buffer and hands that to stb_image_write, whose implementation is compiled into this source by
 * the define above its include.
 */
#include "platform/sdl/PngWriter.h"

#include "platform/scene/Log.h"

#include <algorithm>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform::sdl {

bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> bottomUpRgba) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The sign tests come first, so a byte count worked out from a negative width is never
    // compared. A 4 x 2 picture must hold exactly 32 bytes.
    if (width <= 0 || height <= 0 || bottomUpRgba.size() != rowBytes * static_cast<size_t>(height)) {
        Log::Error("cannot write the screenshot " + path + ": no picture of " + std::to_string(width) +
                   " x " + std::to_string(height));
        return false;
    }
    std::vector<std::uint8_t> topDown(bottomUpRgba.size());
    for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
        // With 3 rows of 8 bytes, output row 0 copies from byte 16, row 1 from byte 8 and row 2
        // from byte 0.
        const size_t from = (static_cast<size_t>(height) - 1 - row) * rowBytes;
        std::copy_n(bottomUpRgba.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
    }
    if (stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(rowBytes)) == 0) {
        Log::Error("cannot write the screenshot " + path);
        return false;
    }
    return true;
}

} // namespace platform::sdl
