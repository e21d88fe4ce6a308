/*
 * Checks when a rectangle of a texture counts as one plain colour, so that any filtered sample
 * inside it gives the same result. The tests scan rectangles of a small panel with a plain middle
 * and a border, first directly and then through the cache, which must notice changed pixels.
 */
#include "platform/sdl/GlUniformTexels.h"

#include "platform/render/Texture2D.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

constexpr Color32 kInside{200, 180, 160, 255};
constexpr Color32 kBorder{20, 30, 40, 128};

// 8 x 8 texels: a border two texels wide around a plain 4 x 4 middle (texels 2 to 5 on each axis).
std::shared_ptr<Texture2D> Panel(WrapMode wrap = WrapMode::Clamp) {
    auto texture = Texture2D::Create(8, 8);
    texture->SetWrap(wrap);
    std::vector<Color32> pixels(64, kBorder);
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) {
            pixels[static_cast<size_t>(y * 8 + x)] = kInside;
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Takes texel coordinates and divides by the panel's 8 texels to get the 0 to 1 range that Scan
// expects. It bypasses the cache.
std::optional<Color32> Uniform(const Texture2D& texture, float u0, float v0, float u1, float v1) {
    return GlUniformTexels::Scan(texture, {u0 / 8.0f, v0 / 8.0f}, {u1 / 8.0f, v1 / 8.0f});
}

TEST(GlUniformTexelsTest, ARectangleIsPlainOnlyWhenEveryTexelABilinearTapCanReachIs) {
    const auto panel = Panel();
    // Coordinates in texels: a tap at t reads the texels around t - 0.5.
    const struct {
        const char* What;
        // At 2.51 a tap reads around 2.01, so texels 2 and 3, and at 5.49 around 4.99, so 4 and 5:
        // all in the middle. At 2.0 it reads around 1.5, which brings in border texel 1.
        float U0, V0, U1, V1;
        std::optional<Color32> Expected;
    } cases[] = {
        {"the middle, over half a texel in from its edges", 2.51f, 2.51f, 5.49f, 5.49f, kInside},
        {"half a texel in, where a tap may round onto the border", 2.5f, 2.5f, 5.5f, 5.5f, std::nullopt},
        {"the middle's own edges: taps there blend in the border", 2.0f, 2.0f, 6.0f, 6.0f, std::nullopt},
        {"a thin strip down the middle", 3.8f, 2.51f, 4.2f, 5.49f, kInside},
        {"reaching the border on one side only", 2.51f, 2.51f, 5.49f, 5.9f, std::nullopt},
        {"the border's corner, clamped at the texture's edge", 0.0f, 0.0f, 1.4f, 1.4f, kBorder},
        {"a point in the middle", 4.0f, 4.0f, 4.0f, 4.0f, kInside},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Uniform(*panel, c.U0, c.V0, c.U1, c.V1), c.Expected) << c.What;
    }
}

TEST(GlUniformTexelsTest, ARepeatingTextureIsNotPlainWhereTapsWrapAroundItsEdge) {
    const auto panel = Panel(WrapMode::Repeat);
    // Taps at 0 also read texel 7 on the far side. That texel has the border's colour too, yet the
    // answer is still none: wrapping alone rules the rectangle out.
    EXPECT_EQ(Uniform(*panel, 0.0f, 0.0f, 1.4f, 1.4f), std::nullopt);
    EXPECT_EQ(Uniform(*panel, 2.51f, 2.51f, 5.49f, 5.49f), kInside);
}

TEST(GlUniformTexelsTest, TheCachedAnswerFollowsTheTexturesPixels) {
    const auto panel = Panel();
    GlUniformTexels texels;
    const Vector2 low{2.51f / 8.0f, 2.51f / 8.0f};
    const Vector2 high{5.49f / 8.0f, 5.49f / 8.0f};
    EXPECT_EQ(texels.Find(*panel, low, high), kInside);
    // Texel (4, 4) lies inside the rectangle already looked up, so the same call must now give a
    // different answer.
    panel->SetPixel(4, 4, Color::Red());
    panel->Apply();
    EXPECT_EQ(texels.Find(*panel, low, high), std::nullopt) << "a texel changed in the middle";
}

} // namespace
} // namespace platform::sdl
