#pragma once

#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/render/Texture.h"

#include <memory>
#include <span>
#include <vector>

namespace platform {

// A small RGBA texture edited on the CPU. Pixel writes reach the GPU only at Apply, which is the one
// thing that changes the version. Pixel (0, 0) is the bottom-left corner; rows run bottom to top.
class Texture2D final : public Texture {
public:
    static std::shared_ptr<Texture2D> Create(int width, int height);

    Texture2D(int width, int height);

    TextureKind Kind() const override { return TextureKind::Texture2D; }

    // Out-of-range coordinates are a programmer error: writes are dropped, reads return clear.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Whole-texture writes; the span must hold Width() x Height() colours.
    void SetPixels(std::span<const Color> colors);
    void SetPixels32(std::span<const Color32> colors);
    // A block of `width` x `height` colours, rows bottom to top, with its bottom-left corner at (x, y); the
    // block must lie inside the texture.
    void SetPixels32(int x, int y, int width, int height, std::span<const Color32> colors);
    const std::vector<Color32>& GetPixels32() const { return m_pixels; }

    void Apply();
    int ApplyCount() const { return m_applyCount; }

private:
    bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

    std::vector<Color32> m_pixels;
    int m_applyCount = 0;
};

} // namespace platform
