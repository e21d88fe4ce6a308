/*
 * Checks that small textures packed onto a shared page sample just as they would alone. Shelves
 * hand out slots, WithGutter frames a texture with copies of its edge texels, and a region says
 * which texture coordinates it covers and remaps them to the page. The first tests take these
 * parts one by one; the last runs the whole path and compares a software bilinear filter on the
 * page with the same filter on the separate texture.
 */
#include "platform/sdl/UiAtlasLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// Width of the frame on each side of a texture. The sizes in the tables below are worked out for a
// gutter of 1, so a 6 x 4 texture takes 8 x 6 on the page.
constexpr int g = UiAtlasShelves::kGutter;

// An image in row-major order. At does not check its arguments, so callers keep x and y inside the
// image.
struct Texels {
    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;
    Color32 At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// Random texels in all four channels make a swapped, shifted or missing texel show up as a
// different value. The generator is the caller's and moves on with each call, so textures drawn
// from one generator differ.
Texels Noise(int width, int height, std::mt19937& random) {
    Texels texels{width, height, std::vector<Color32>(static_cast<std::size_t>(width) * height)};
    std::uniform_int_distribution<int> channel(0, 255);
    for (Color32& pixel : texels.Pixels) {
        pixel =
            Color32(static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)),
                    static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)));
    }
    return texels;
}

// What GL's bilinear filter reads at `uv`, one channel at a time, with the taps clamped to the edge or, on
// a page, required to stay on it.
std::array<float, 4> Bilinear(const Texels& texels, Vector2 uv, bool clamp) {
    // Texel centres lie at half coordinates, hence the 0.5. At uv.x = 0 on a texture 8 wide, s is
    // -0.5, x0 is -1 and fx is 0.5, so texels -1 and 0 count half each; floor is needed because a
    // plain cast would round -0.5 to 0.
    const float s = uv.x * static_cast<float>(texels.Width) - 0.5f;
    const float t = uv.y * static_cast<float>(texels.Height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(s));
    const int y0 = static_cast<int>(std::floor(t));
    const float fx = s - static_cast<float>(x0);
    const float fy = t - static_cast<float>(y0);
    std::array<float, 4> result{};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            int x = x0 + dx;
            int y = y0 + dy;
            if (clamp) {
                x = std::clamp(x, 0, texels.Width - 1);
                y = std::clamp(y, 0, texels.Height - 1);
            }
            // EXPECT_TRUE records a failure but carries on, so the read below clamps again to keep
            // the index inside the pixels.
            EXPECT_TRUE(x >= 0 && y >= 0 && x < texels.Width && y < texels.Height) << "a tap left the page";
            const Color32 texel =
                texels.At(std::clamp(x, 0, texels.Width - 1), std::clamp(y, 0, texels.Height - 1));
            const float weight = (dx == 0 ? 1.0f - fx : fx) * (dy == 0 ? 1.0f - fy : fy);
            result[0] += weight * texel.r;
            result[1] += weight * texel.g;
            result[2] += weight * texel.b;
            result[3] += weight * texel.a;
        }
    }
    return result;
}

// Writes a tightly packed block into the page row by row, with x and y as its top-left texel in
// storage order. The block has to fit, since nothing is clipped.
void Copy(Texels& page, const std::vector<Color32>& block, int x, int y, int width, int height) {
    for (int row = 0; row < height; ++row) {
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                    page.Pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * page.Width + x);
    }
}

// The rows run in order against the same shelves, so each result depends on the slots placed
// before it. After the first two, 18 of 20 columns and 6 of 12 rows are taken, and the 4 x 5
// texture needs 6 x 7 with its gutter. A refused texture must leave the room for later ones
// untouched.
TEST(UiAtlasLayoutTest, ShelvesPlaceTexturesApartWithTheirGuttersUntilThePageIsFull) {
    UiAtlasShelves shelves(20, 12);
    const struct {
        int Width, Height;
        bool Fits;
    } cases[] = {
        {6, 4, true},   // the first shelf, 6 tall with its gutter
        {8, 3, true},   // beside it, lower than the shelf
        {4, 5, false},  // too wide for what is left of the shelf, too tall for what is left of the page
        {18, 2, true},  // a second shelf, 4 tall
        {2, 1, false},  // no room beside either shelf, one row short below them
        {19, 1, false}, // wider than the page with its gutter
        {0, 3, false},  // nothing to place
    };
    std::vector<UiAtlasSlot> placed;
    for (const auto& c : cases) {
        const std::optional<UiAtlasSlot> slot = shelves.Place(c.Width, c.Height);
        ASSERT_EQ(slot.has_value(), c.Fits) << c.Width << " x " << c.Height;
        if (!slot) {
            continue;
        }
        EXPECT_EQ(slot->Width, c.Width);
        EXPECT_EQ(slot->Height, c.Height);
        EXPECT_TRUE(slot->X >= g && slot->Y >= g && slot->X + slot->Width + g <= 20 &&
                    slot->Y + slot->Height + g <= 12)
            << "the gutter lies on the page";
        for (const UiAtlasSlot& other : placed) {
            // Two framed slots are apart when they are separated along at least one axis. Frames
            // may touch: a slot 6 wide at X 1 ends its frame at 8, and a neighbour at X 9 starts
            // its own at 8.
            const bool apart =
                slot->X - g >= other.X + other.Width + g || other.X - g >= slot->X + slot->Width + g ||
                slot->Y - g >= other.Y + other.Height + g || other.Y - g >= slot->Y + slot->Height + g;
            EXPECT_TRUE(apart) << c.Width << " x " << c.Height << " overlaps an earlier slot or its gutter";
        }
        placed.push_back(*slot);
    }
    shelves.Clear();
    // With its gutter this texture needs exactly 20 x 12, the whole page, so a single slot left
    // behind would make it fail.
    EXPECT_TRUE(shelves.Place(18, 10).has_value()) << "a cleared page has all its room again";
}

TEST(UiAtlasLayoutTest, TheGutterRepeatsTheEdgeTexelsAndTheCornerOnesDiagonally) {
    std::mt19937 random(7);
    const Texels texels = Noise(3, 2, random);
    const std::vector<Color32> out = WithGutter(texels.Pixels, 3, 2);
    const Texels framed{3 + 2 * g, 2 + 2 * g, out};
    ASSERT_EQ(out.size(), static_cast<std::size_t>(framed.Width * framed.Height));
    for (int y = 0; y < framed.Height; ++y) {
        for (int x = 0; x < framed.Width; ++x) {
            // Clamping maps a gutter texel to the nearest texel of the image: framed (0, 0) gives
            // (-1, -1), which becomes (0, 0), the corner.
            EXPECT_EQ(framed.At(x, y), texels.At(std::clamp(x - g, 0, 2), std::clamp(y - g, 0, 1)))
                << "at " << x << ", " << y;
        }
    }
}

TEST(UiAtlasLayoutTest, ARegionCoversTexCoordsWhoseTapsStayOnTheTextureOrItsGutter) {
    // The slot is 8 x 4 texels, so 1/8 across or 1/4 up is one texel. A quarter texel over the
    // left edge taps texels -1 and 0, which the gutter holds; a whole texel over taps -2 and -1,
    // and -2 lies beyond it.
    const UiAtlasRegion region(0, UiAtlasSlot{1, 1, 8, 4}, 64, 64);
    const struct {
        const char* What;
        Vector2 Min, Max;
        bool Covered;
    } cases[] = {
        {"the whole texture", {0.0f, 0.0f}, {1.0f, 1.0f}, true},
        {"a part of it", {0.25f, 0.5f}, {0.5f, 0.75f}, true},
        {"a quarter texel over the left edge", {-0.25f / 8.0f, 0.0f}, {1.0f, 1.0f}, true},
        {"a texel over the left edge", {-1.0f / 8.0f, 0.0f}, {1.0f, 1.0f}, false},
        {"a texel over the top edge", {0.0f, 0.0f}, {1.0f, 1.0f + 1.0f / 4.0f}, false},
        {"coordinates that repeat the texture", {0.0f, 0.0f}, {2.0f, 1.0f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(region.Covers(c.Min, c.Max), c.Covered) << c.What;
    }
}

TEST(UiAtlasLayoutTest, TexturesOnAPageSampleAsTheyDidClampedOnTheirOwn) {
    // Two textures side by side on a page of a foreign colour: random coordinates the regions cover,
    // edges and corners most of all, read the same through the remap as clamped on their own.
    std::mt19937 random(20261220);
    const Texels textures[] = {Noise(5, 3, random), Noise(4, 6, random)};
    Texels page{16, 16, std::vector<Color32>(16 * 16, Color32(255, 0, 255, 255))};
    UiAtlasShelves shelves(page.Width, page.Height);
    std::vector<UiAtlasRegion> regions;
    for (const Texels& texture : textures) {
        const std::optional<UiAtlasSlot> slot = shelves.Place(texture.Width, texture.Height);
        ASSERT_TRUE(slot.has_value());
        // The slot's origin is the texture's own first texel, so the framed block starts one
        // gutter before it on both axes.
        Copy(page, WithGutter(texture.Pixels, texture.Width, texture.Height), slot->X - g, slot->Y - g,
             texture.Width + 2 * g, texture.Height + 2 * g);
        regions.emplace_back(0, *slot, page.Width, page.Height);
    }
    // At most 0.03 beyond an edge is 0.18 texels on the largest side, 6, so the outer tap still
    // lands in the gutter.
    std::uniform_real_distribution<float> near(-0.03f, 0.03f);
    std::uniform_real_distribution<float> anywhere(0.0f, 1.0f);
    std::bernoulli_distribution atEdge(0.5);
    for (int i = 0; i < 2000; ++i) {
        const std::size_t which = static_cast<std::size_t>(i % 2);
        // Each coordinate is near an edge half the time, so about a quarter of the points fall
        // near a corner, where the diagonal gutter texels matter.
        const auto pick = [&] {
            return atEdge(random) ? (atEdge(random) ? 0.0f : 1.0f) + near(random) : anywhere(random);
        };
        const Vector2 uv(pick(), pick());
        if (!regions[which].Covers(uv, uv)) {
            continue;
        }
        const std::array<float, 4> own = Bilinear(textures[which], uv, true);
        // The page is read without clamping: the gutter alone has to supply what clamping gives
        // the separate texture.
        const std::array<float, 4> onPage = Bilinear(page, regions[which].Remap(uv), false);
        for (std::size_t channel = 0; channel < 4; ++channel) {
            // Channels run from 0 to 255, so the tolerance is a small part of one step and only
            // absorbs float rounding.
            ASSERT_NEAR(own[channel], onPage[channel], 0.05f)
                << "texture " << which << " at " << uv.x << ", " << uv.y;
        }
    }
}

} // namespace
} // namespace platform::sdl
