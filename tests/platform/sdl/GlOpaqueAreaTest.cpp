/*
 * Scans a small texture with GlOpaqueArea::Scan and checks how far a quad's texture box can be cut
 * down without losing a visible texel. The answer has three forms: a smaller box, an empty box
 * when nothing in the part can show, and no value when the texture cannot be judged this way.
 */
#include "platform/sdl/GlOpaqueArea.h"

#include "platform/render/Texture2D.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// 8 x 8 texels: transparent but for a block of texels 2 to 5 across and 3 to 4 up.
std::shared_ptr<Texture2D> Badge(WrapMode wrap = WrapMode::Clamp) {
    auto texture = Texture2D::Create(8, 8);
    texture->SetWrap(wrap);
    // The clear texels still carry a colour, so only their alpha of 0 marks them as transparent.
    std::vector<Color32> pixels(64, Color32(90, 60, 30, 0));
    for (int y = 3; y < 5; ++y) {
        for (int x = 2; x < 6; ++x) {
            pixels[static_cast<size_t>(y * 8 + x)] = Color32(200, 180, 160, 255);
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Coordinates in texels.
UvBox Texels(float u0, float v0, float u1, float v1) {
    return {{u0 / 8.0f, v0 / 8.0f}, {u1 / 8.0f, v1 / 8.0f}};
}

TEST(GlOpaqueAreaTest, AQuadKeepsWhereTapsCanReachATexelThatIsNotTransparent) {
    const auto badge = Badge();
    // A tap at t reads the texels around t - 0.5, so the block's texels 2 to 5 reach from 1.5 to 7.5; a
    // quarter texel more is kept for rounding.
    const struct {
        // Upwards, the block's rows 3 and 4 can be reached by taps from 2.5 to 5.5; with the
        // quarter texel on either side that gives the 2.25 and 5.75 of the first case. The result
        // never grows past the box asked about, so the second case keeps its own left edge at 3
        // and top at 4.
        const char* What;
        UvBox Box;
        UvBox Kept;
    } cases[] = {
        {"the whole texture", Texels(0.0f, 0.0f, 8.0f, 8.0f), Texels(1.25f, 2.25f, 6.75f, 5.75f)},
        {"a part that cuts the block", Texels(3.0f, 0.0f, 8.0f, 4.0f), Texels(3.0f, 2.25f, 6.75f, 4.0f)},
        {"inside the block", Texels(2.5f, 3.5f, 5.5f, 4.5f), Texels(2.5f, 3.5f, 5.5f, 4.5f)},
    };
    for (const auto& c : cases) {
        const std::optional<UvBox> kept = GlOpaqueArea::Scan(*badge, c.Box);
        ASSERT_TRUE(kept.has_value()) << c.What;
        EXPECT_FLOAT_EQ(kept->Min.x, c.Kept.Min.x) << c.What;
        EXPECT_FLOAT_EQ(kept->Min.y, c.Kept.Min.y) << c.What;
        EXPECT_FLOAT_EQ(kept->Max.x, c.Kept.Max.x) << c.What;
        EXPECT_FLOAT_EQ(kept->Max.y, c.Kept.Max.y) << c.What;
    }
}

TEST(GlOpaqueAreaTest, ATransparentPartKeepsNothingAndARepeatingTextureIsLeftAlone) {
    const auto badge = Badge();
    const std::optional<UvBox> margin = GlOpaqueArea::Scan(*badge, Texels(0.0f, 0.0f, 1.0f, 8.0f));
    ASSERT_TRUE(margin.has_value());
    EXPECT_TRUE(margin->Empty()) << "taps left of texel 1.25 read only the transparent margin";
    // Just past the 1.25 where the kept area begins, so a sliver from 1.25 to 1.3 remains.
    const std::optional<UvBox> reaching = GlOpaqueArea::Scan(*badge, Texels(0.0f, 0.0f, 1.3f, 8.0f));
    ASSERT_TRUE(reaching.has_value());
    EXPECT_FALSE(reaching->Empty()) << "a tap at 1.3 may round onto the block";
    EXPECT_EQ(GlOpaqueArea::Scan(*Badge(WrapMode::Repeat), Texels(0.0f, 0.0f, 8.0f, 8.0f)), std::nullopt)
        << "a repeating texture's taps wrap around its edge";
}

} // namespace
} // namespace platform::sdl
