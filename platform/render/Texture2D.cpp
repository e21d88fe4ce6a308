/*
 * Keeps an image on the CPU as one array of Color32, with pixel (x, y) at index y * Width() + x.
 * Writes touch only that array, so a caller can make many and then call Apply once to signal an
 * upload. Asserts report bad arguments in debug builds; where asserts are compiled out, range
 * checks and clamped counts take over.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cassert>

namespace platform {

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
    return std::make_shared<Texture2D>(width, height);
}

Texture2D::Texture2D(int width, int height)
    : Texture(width, height), m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

void Texture2D::SetPixel(int x, int y, Color color) {
    assert(InRange(x, y) && "Texture2D::SetPixel out of range");
    if (!InRange(x, y)) {
        return;
    }
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)] = Color32(color);
}

void Texture2D::SetPixels32(int x, int y, int width, int height, std::span<const Color32> colors) {
    // Even an empty block must start on a pixel inside the texture. The colour count must match
    // exactly, since each row's source is cut from it by width.
    const bool fits = width >= 0 && height >= 0 && InRange(x, y) && x + width <= Width() &&
                      y + height <= Height() &&
                      colors.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    assert(fits && "Texture2D::SetPixels32 block out of range");
    if (!fits || width == 0) {
        return;
    }
    // In a texture 8 pixels wide, a 3 x 2 block at (2, 1) fills indices 10 to 12, then 18 to 20.
    for (int row = 0; row < height; ++row) {
        const auto source =
            colors.subspan(static_cast<size_t>(row) * static_cast<size_t>(width), static_cast<size_t>(width));
        std::copy(source.begin(), source.end(),
                  m_pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + row) * Width() + x));
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    assert(InRange(x, y) && "Texture2D::GetPixel out of range");
    if (!InRange(x, y)) {
        return Color32(0, 0, 0, 0);
    }
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)];
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    assert(colors.size() == m_pixels.size() && "Texture2D::SetPixels needs one colour per pixel");
    // If the counts differ and asserts are off, the shorter one wins and the remaining pixels keep
    // their old colours.
    const size_t count = std::min(colors.size(), m_pixels.size());
    for (size_t i = 0; i < count; ++i) {
        m_pixels[i] = Color32(colors[i]);
    }
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    assert(colors.size() == m_pixels.size() && "Texture2D::SetPixels32 needs one colour per pixel");
    std::copy_n(colors.begin(), std::min(colors.size(), m_pixels.size()), m_pixels.begin());
}

void Texture2D::Apply() {
    ++m_applyCount;
    BumpVersion();
}

} // namespace platform
